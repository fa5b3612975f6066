// Renders the program's icon into the sizes desktops look for:
//
//   dravo_iconrender ICON.svg OUT_DIR SIZE...
//
// writes OUT_DIR/<SIZE>x<SIZE>/apps/<ICON>.png for each SIZE.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // A build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application exists before the SVG renderer, the images and the painter are used.
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT_DIR SIZE...\n", argv[0]);
        // Exit code 2 means bad arguments or a bad size, and 1 means an unreadable SVG or a file
        // that could not be written.
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer svg(source);
    if (!svg.isValid()) {
        std::fprintf(stderr, "iconrender: %s is not a valid SVG\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // completeBaseName drops only the last suffix, so "icon.v2.svg" gives "icon.v2.png".
    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".png");
    // Each size is written as it is reached, so a failure leaves the sizes before it on disk.
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, and the range check then rejects it; sizes
        // from 1 to 1024 are accepted.
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "iconrender: bad size %s\n", argv[i]);
            return 2;
        }
        // Size 48 gives "48x48/apps".
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        out.mkpath(dir);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has no set contents, so it is cleared to transparent before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // The painter is ended before the image is saved, so saving sees the finished drawing.
        painter.end();
        const QString file = out.filePath(dir + QLatin1Char('/') + name);
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
