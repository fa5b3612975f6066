// Drawing the graph: grid, curves of the shown outputs with the selected one
// on top, then the handles and labels of the selected output.
#include "UIEqualizer.h"

#include "CurveGeometry.h"
#include "CurveTrace.h"
#include "Languages.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace dravo {
namespace {

constexpr int kLabelPixels = 12;      // band numbers, H/L and the information label
constexpr int kBypassPixels = 20;     // the all-bypass text
constexpr int kBypassTextOffset = 40; // below the top edge, not scaled

QFont pixelFont(QFont font, int pixels, int S)
{
    font.setPixelSize(std::max(1, pixels * S / 100));
    return font;
}

QFont scaledFont(QFont font, int S)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * S / 100));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * S / 100.0);
    return font;
}

void drawLabel(QPainter& painter, const QRect& rect, const CurveLook& look, const QString& text)
{
    if (look.endEllipsis) {
        painter.drawText(rect, look.textFlags, painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
        return;
    }
    painter.drawText(rect, look.textFlags, text);
}

// A short one-line text placed in `rect` by the style's alignment, as
// drawText would place it.
void drawAligned(QPainter& painter, const QRect& rect, int flags, const QStaticText& text)
{
    const QSizeF size = text.size();
    double x = rect.left() + (rect.width() - size.width()) / 2;
    if (flags & Qt::AlignLeft)
        x = rect.left();
    else if (flags & Qt::AlignRight)
        x = rect.left() + rect.width() - size.width();
    double y = rect.top() + (rect.height() - size.height()) / 2;
    if (flags & Qt::AlignTop)
        y = rect.top();
    else if (flags & Qt::AlignBottom)
        y = rect.top() + rect.height() - size.height();
    painter.drawStaticText(QPointF(x, y), text);
}

// Where a text of `size` lands in `box` by the style's alignment.
QRect alignedRect(const QRect& box, int flags, const QSizeF& size)
{
    double x = box.left() + (box.width() - size.width()) / 2;
    if (flags & Qt::AlignLeft)
        x = box.left();
    else if (flags & Qt::AlignRight)
        x = box.left() + box.width() - size.width();
    double y = box.top() + (box.height() - size.height()) / 2;
    if (flags & Qt::AlignTop)
        y = box.top();
    else if (flags & Qt::AlignBottom)
        y = box.top() + box.height() - size.height();
    return QRectF(QPointF(x, y), size).toAlignedRect();
}

// Axis labels: small, dim, inside the plot along its bottom and left edges,
// so the plot keeps its size and the handles their places.
constexpr int kAxisLabelPixels = 10;
constexpr QRgb kAxisLabelColor = 0xFF9A9A9A;
constexpr int kLabelledFrequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr int kLabelledLevels[] = {10, 5, 0, -5, -10, -15};

struct AxisLabel {
    QRect rect;
    QString text;
    bool level = false; // a level label gives way to band numbers
};

std::vector<AxisLabel> axisLabels(const PlotAxes& a, const QFontMetrics& metrics, int S)
{
    std::vector<AxisLabel> labels;
    const int pad = std::max(1, S * 3 / 100);
    const int height = metrics.height();
    for (const int hz : kLabelledFrequencies) {
        const QString text = hz >= 1000 ? QString::number(hz / 1000) + QLatin1Char('k') : QString::number(hz);
        const int width = metrics.horizontalAdvance(text);
        const int x = std::clamp(a.xOf(hz) - width / 2, a.left + pad, std::max(a.left + pad, a.right - pad - width));
        labels.push_back({QRect(x, a.bottom - pad - height, width, height), text, false});
    }
    const std::size_t frequencyLabels = labels.size();
    for (const int db : kLabelledLevels) {
        const QString text = db == 0 ? QStringLiteral("0 dB") : QString::asprintf("%+d", db);
        const QRect rect(a.left + pad, a.yOf(db) - height / 2, metrics.horizontalAdvance(text), height);
        // A level label that would sit on the frequency labels is left out.
        bool clear = true;
        for (std::size_t i = 0; i < frequencyLabels; ++i)
            clear = clear && !rect.intersects(labels[i].rect);
        if (clear)
            labels.push_back({rect, text, true});
    }
    return labels;
}

} // namespace

void UIEqualizer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        invalidateUnderlay();
    QWidget::changeEvent(event);
}

void UIEqualizer::paintEvent(QPaintEvent*)
{
    // The program's display scale may have changed under a control that follows it.
    if (!mLayoutValid || mLaidOutScale != S())
        layoutAll();
    else
        layoutMoving();

    QPainter painter(this);
    paintUnderlay(painter);
    paintOverlay(painter);
    // The selected output's curve is drawn whether or not it is marked
    // shown: it is the one being edited.
    if (mCurrentChannel >= 0 && mCurrentChannel < kChannels)
        paintCurve(painter, mCurrentChannel, S() * 2 / 100.0);
    paintLabels(painter);
}

void UIEqualizer::paintUnderlay(QPainter& painter)
{
    // A language switch repaints without telling the control.
    const QString bypassText = mAllBypass && mLogo.isNull() ? GetText(QStringLiteral("${all_bypass}")) : QString();
    // A drawing (an SVG export) keeps its lines as lines, not as a picture.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) {
        mUnderlayBypassText = bypassText;
        paintUnder(painter);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!mUnderlayValid || bypassText != mUnderlayBypassText || mUnderlay.size() != pixels ||
        mUnderlay.devicePixelRatioF() != ratio) {
        mUnderlayBypassText = bypassText;
        // An opaque background makes an opaque image, which draws faster.
        const bool opaque = qAlpha(mLook.background.value_or(curve_colors::kBackground)) == 255;
        const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        if (mUnderlay.size() != pixels || mUnderlay.format() != format)
            mUnderlay = QImage(pixels, format);
        if (!opaque)
            mUnderlay.fill(Qt::transparent);
        mUnderlay.setDevicePixelRatio(ratio);
        QPainter under(&mUnderlay);
        under.setFont(font());
        paintUnder(under);
        mUnderlayValid = true;
    }
    painter.drawImage(QPointF(0, 0), mUnderlay);
}

void UIEqualizer::paintUnder(QPainter& painter)
{
    paintGrid(painter);
    const double width = otherCurveWidth();
    for (int c = 0; c < kChannels; ++c)
        if (c != mCurrentChannel && mShown[std::size_t(c)])
            paintCurve(painter, c, width);
}

double UIEqualizer::otherCurveWidth() const
{
    // Thinner beside a selected curve that has a colour of its own.
    return S() * (mLook.hasCurveColor(mCurrentChannel) ? 2 : 3) / 100.0;
}

void UIEqualizer::paintGrid(QPainter& painter) const
{
    const PlotAxes& a = mAxes;
    const QRect plot = fromEdges(a.left, a.top, a.right, a.bottom);
    painter.fillRect(plot, QColor::fromRgba(mLook.background.value_or(curve_colors::kBackground)));

    // Grid lines sit on whole pixels; smoothing would only blur them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int lineWidth = S() / 100;
    const QColor grid = QColor::fromRgba(curve_colors::kGrid);
    const QPen solid(grid, lineWidth);
    painter.setPen(solid);
    painter.setBrush(Qt::NoBrush);
    const int inset = std::max(1, lineWidth);
    painter.drawRect(QRectF(a.left + inset / 2.0, a.top + inset / 2.0, a.width() - inset, a.height() - inset));

    const int y0 = static_cast<int>(a.y0);
    painter.drawLine(a.left, y0, a.right, y0);

    painter.setPen(QPen(grid, lineWidth, Qt::DotLine));
    for (int db : kGridLevels) {
        const int y = a.yOf(db);
        painter.drawLine(a.left, y, a.right, y);
    }

    painter.setPen(solid);
    for (int hz : kGridFrequencies) {
        if (hz == kAxisMaxHz)
            continue;
        const int x = a.xOf(hz);
        painter.drawLine(x, a.top, x, a.bottom);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont axisFont = pixelFont(font(), kAxisLabelPixels, S());
    painter.setFont(axisFont);
    painter.setPen(QColor::fromRgba(kAxisLabelColor));
    for (const AxisLabel& label : axisLabels(a, QFontMetrics(axisFont), S()))
        if (!label.level)
            painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (!mLogo.isNull()) {
        QRect target(QPoint(0, 0), mLogo.deviceIndependentSize().toSize());
        target.moveCenter(plot.center());
        painter.drawPixmap(target, mLogo);
    } else if (mAllBypass) {
        QFont bypassFont = pixelFont(font(), kBypassPixels, S());
        bypassFont.setBold(true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor::fromRgba(curve_colors::kBypassText));
        painter.setFont(mLook.bypassFont ? scaledFont(*mLook.bypassFont, S()) : bypassFont);
        drawLabel(painter, fromEdges(a.left, a.top + kBypassTextOffset, a.right, a.bottom), mLook, mUnderlayBypassText);
    }
}

void UIEqualizer::paintCurve(QPainter& painter, int c, double width)
{
    CurveSlot& slot = mCurves[std::size_t(c)];
    if (!slot.traced) {
        const CurveTrace trace =
            traceCurve(mAxes, slot.frequency.data(), slot.magnitude.data(), slot.phase.data(), slot.points);
        slot.magnitudeLines = flattened(bezierChain(trace.magnitude));
        slot.phaseLines = flattened(bezierChain(trace.phase));
        slot.traced = true;
    }
    // Anything within a pen width of the plot may still touch it.
    const QRectF area = QRectF(rect()).adjusted(-width, -width, width, width);
    if (slot.magnitudeLines.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Square caps close the joints between the short pieces.
    const QPen pen(mLook.curveColor(c, c == mCurrentChannel), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    std::vector<QLineF> magnitude = slot.magnitudeLines;
    cullOutside(magnitude, area);
    painter.drawLines(magnitude.data(), int(magnitude.size()));
    if (mPhaseShown) {
        // Dashes of four pen widths and gaps of two, once the caps are counted.
        const double w = std::max(width, 1.0);
        std::vector<QLineF> dashes = dashed(slot.phaseLines, 3 * w, 3 * w);
        cullOutside(dashes, area);
        painter.drawLines(dashes.data(), int(dashes.size()));
    }
}

QRect UIEqualizer::paintPhaseLegend(QPainter& painter)
{
    // Says what the dashed curve is, in the plot's top right corner: a piece
    // of dashed line in the selected curve's colour, then the words.
    const int s = S();
    const QFont legendFont = pixelFont(font(), kAxisLabelPixels, s);
    const QFontMetrics metrics(legendFont);
    const QString text = GetText(QStringLiteral("${curve_phase}"));
    const int pad = std::max(1, s * 4 / 100);
    const int sample = s * 18 / 100;
    const int gap = s * 4 / 100;
    const int width = sample + gap + metrics.horizontalAdvance(text) + pad;
    const QRect rect(mAxes.right - pad - width, mAxes.top + pad, width, metrics.height());
    const double w = std::max(s * 2 / 100.0, 1.0);
    painter.setPen(QPen(mLook.curveColor(mCurrentChannel, true), w, Qt::SolidLine, Qt::FlatCap));
    const double y = rect.center().y() + 0.5;
    for (double x = rect.left(); x < rect.left() + sample; x += 6 * w)
        painter.drawLine(QPointF(x, y), QPointF(std::min(x + 3 * w, double(rect.left() + sample)), y));
    painter.setFont(legendFont);
    painter.setPen(QColor::fromRgba(kAxisLabelColor));
    painter.drawText(QRect(rect.left() + sample + gap, rect.top(), width - sample - gap, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    return rect;
}

void UIEqualizer::paintLabels(QPainter& painter)
{
    const int s = S();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QFont labelFont = testAttribute(Qt::WA_SetFont) ? font() : pixelFont(font(), kLabelPixels, s);
    painter.setFont(labelFont);
    if (mNumberTexts.empty() || mNumberFont != labelFont) {
        // 1 … 31, then "H" and "L".
        mNumberTexts.clear();
        for (int i = 1; i <= kMaxBands + 2; ++i) {
            QStaticText text(i <= kMaxBands ? QString::number(i) : QString::fromLatin1(i == kMaxBands + 1 ? "H" : "L"));
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), labelFont);
            mNumberTexts.push_back(text);
        }
        mNumberFont = labelFont;
    }
    const QColor selected = QColor::fromRgba(curve_colors::kSelected);
    const QColor plain = QColor::fromRgba(curve_colors::kLabel);

    // What the band numbers must leave readable: the axis labels and the
    // legend of the dashed curve.
    const QFont axisFont = pixelFont(font(), kAxisLabelPixels, s);
    const std::vector<AxisLabel> axis = axisLabels(mAxes, QFontMetrics(axisFont), s);
    std::vector<QRect> keepClear;
    for (const AxisLabel& label : axis)
        if (!label.level)
            keepClear.push_back(label.rect);
    if (mPhaseShown && mCurrentChannel >= 0 && mCurrentChannel < kChannels)
        keepClear.push_back(paintPhaseLegend(painter));
    if (hasMeasurement(mCurrentChannel)) {
        const int below = keepClear.empty() || !mPhaseShown ? mAxes.top : keepClear.back().bottom();
        keepClear.push_back(paintOverlayLegend(painter, below));
    }
    painter.setFont(labelFont);

    // Numbers of bands close together would run into each other: each is
    // drawn only where it is clear of those drawn before it, the selected
    // (and so the dragged) band's always.
    // With a little room around each, so neighbours never touch ("1213").
    const int room = std::max(1, s * 3 / 100);
    std::vector<QRect> numberRects;
    for (int i = 0; i < bandCount(); ++i)
        numberRects.push_back(
            alignedRect(mBands[std::size_t(i)].rect, mLook.textFlags, mNumberTexts[std::size_t(i)].size())
                .adjusted(-room, 0, room, 0));
    const int pinned = validSelection() ? mCurrentControlIndex : -1;
    std::vector<bool> shown = labelsWithoutOverlap(numberRects, {pinned}, keepClear);

    // The read-out goes where it covers no number, the selected one's included.
    QRect infoRect = mInfoRect;
    if (validSelection()) {
        std::vector<QRect> taken = keepClear;
        for (std::size_t i = 0; i < numberRects.size(); ++i)
            if (shown[i])
                taken.push_back(numberRects[i]);
        const BandHandle& h = mBands[std::size_t(mCurrentControlIndex)];
        std::vector<QRect> places = infoLabelPlaces(mAxes, h.x, h.y, s, mDragAllDirection);
        places.front() = mInfoRect;
        infoRect = firstClearPlace(places, taken);
        keepClear.push_back(infoRect);
        shown = labelsWithoutOverlap(numberRects, {pinned}, keepClear);
    }

    for (int i = 0; i < bandCount(); ++i) {
        if (!shown[std::size_t(i)])
            continue;
        painter.setPen(i == mCurrentControlIndex ? selected : plain);
        drawAligned(painter, mBands[std::size_t(i)].rect, mLook.textFlags, mNumberTexts[std::size_t(i)]);
    }

    // Level labels where no band number or read-out is.
    painter.setFont(axisFont);
    painter.setPen(QColor::fromRgba(kAxisLabelColor));
    for (const AxisLabel& label : axis) {
        if (!label.level || (validSelection() && label.rect.intersects(infoRect)))
            continue;
        bool clear = true;
        for (std::size_t i = 0; i < numberRects.size() && clear; ++i)
            clear = !(shown[i] && numberRects[i].intersects(label.rect));
        if (clear)
            painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
    painter.setFont(labelFont);

    if (validSelection()) {
        painter.setPen(selected);
        drawLabel(painter, infoRect, mLook, mInfoText);
        if (mDragAllDirection) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(selected, s / 100));
            painter.drawRect(mQLeft.adjusted(0, 0, -1, -1));
            painter.drawRect(mQRight.adjusted(0, 0, -1, -1));
            painter.setRenderHint(QPainter::Antialiasing, true);
        }
    }

    if (mHpFreq != -1) {
        painter.setPen(mCapture == HpCaptured ? selected : plain);
        drawAligned(painter, mHpRect, mLook.textFlags, mNumberTexts[kMaxBands]);
    }
    if (mLpFreq != -1) {
        painter.setPen(mCapture == LpCaptured ? selected : plain);
        drawAligned(painter, mLpRect, mLook.textFlags, mNumberTexts[kMaxBands + 1]);
    }
}

} // namespace dravo
