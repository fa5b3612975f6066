/*
 * A progress ring painted by hand: a background disc, a clockwise pie for the value, and a white
 * inner disc that leaves a ring.
 */
#include "CircleProgress.h"

#include "DisplayScale.h"

#include <QPainter>

namespace dravo {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent)
{
    setProperty("className", QLatin1String(kClassName));
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

int CCircleProgressUI::sweepDegrees(int minimum, int maximum, int value)
{
    const int span = maximum - minimum;
    if (span <= 0)
        return 0;
    // Truncated toward zero: range 0..100 with value 25 gives 90, and value 33 gives 118.
    return static_cast<int>(static_cast<double>(value) / span * 360.0);
}

int CCircleProgressUI::scalePercent() const
{
    // A set percent wins; 0 or less falls back to the current display scale.
    return mScalePercent > 0 ? mScalePercent : CurrentDisplayScale().imagePercent();
}

void CCircleProgressUI::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QRectF r = QRectF(rect());
    const QVariant bk = property("bkcolor");
    const QVariant fore = property("forecolor");
    // The bkcolor and forecolor properties, when set, override the member colours on every paint.
    painter.setBrush(bk.isValid() ? QColor(bk.toString()) : mBackground);
    painter.drawEllipse(r);
    // Qt counts angles anticlockwise in sixteenths; the ring runs clockwise
    // from straight down.
    const int sweep = sweepDegrees(minimum(), maximum(), value());
    if (sweep != 0) {
        painter.setBrush(fore.isValid() ? QColor(fore.toString()) : mFore);
        painter.drawPie(r, -90 * 16, -sweep * 16);
    }
    // Integer product before the division: kRingPixels 10 at 150 % gives an inset of 15.
    const double inset = kRingPixels * scalePercent() / 100;
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
}

} // namespace dravo
