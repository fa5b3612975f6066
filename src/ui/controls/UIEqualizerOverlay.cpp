// A measurement over the graph: what the microphone heard at the selected
// output, and the result it predicts with the output's present filters. The
// prediction is traced again whenever the curve changes, so it follows a
// drag as closely as the curve itself does.
#include "UIEqualizer.h"

#include "CurveGeometry.h"
#include "CurveTrace.h"
#include "Languages.h"

#include <QPainter>

#include <cmath>

namespace dravo {
namespace {

// Pixel size of the legend text at scale 100, scaled by S()/100 and kept at 1 or more: S() = 150
// gives 15 px.
constexpr int kLegendPixels = 10;
constexpr QRgb kLegendTextColor = 0xFF9A9A9A;

// Straight pieces through the points that have data; a gap in the data is a
// gap in the line.
std::vector<QLineF> linesThrough(const PlotAxes& axes, const double* frequency, const double* db, int points)
{
    std::vector<QLineF> lines;
    lines.reserve(std::size_t(points));
    bool havePrevious = false;
    QPointF previous;
    for (int i = 0; i < points; ++i) {
        const double hz = frequency[i];
        // A point is skipped if its level is not finite or its frequency is below half the axis
        // minimum or more than 5% above its maximum. Clearing havePrevious means the next good
        // point starts a new piece instead of bridging the gap. Points just past the axis ends are
        // kept so the line reaches the edges, where the clip in paintOverlay trims it.
        if (!std::isfinite(db[i]) || hz < kAxisMinHz / 2.0 || hz > kAxisMaxHz * 1.05) {
            havePrevious = false;
            continue;
        }
        const QPointF point(axes.xOf(hz), axes.yOf(db[i]));
        // Two points on the same position would give a zero-length piece, so none is added.
        if (havePrevious && point != previous)
            lines.emplace_back(previous, point);
        previous = point;
        havePrevious = true;
    }
    return lines;
}

} // namespace

void UIEqualizer::setMeasurement(int output, std::vector<double> dbOnGrid)
{
    // An out-of-range output is ignored; any valid output clears the cached trace, even one that
    // is not shown.
    if (output < 0 || output >= kChannels)
        return;
    mMeasured[std::size_t(output)] = std::move(dbOnGrid);
    mOverlayTraced = false;
    update();
}

bool UIEqualizer::hasMeasurement(int output) const
{
    return output >= 0 && output < kChannels && !mMeasured[std::size_t(output)].empty();
}

// Traces first, so the result follows the current curve; it is empty when the selected output has
// no measurement.
const std::vector<double>& UIEqualizer::predicted()
{
    traceOverlay();
    return mPredicted;
}

void UIEqualizer::traceOverlay()
{
    if (mOverlayTraced)
        return;
    // Set before the early returns, so an output without data also counts as traced until
    // setMeasurement clears the flag.
    mOverlayTraced = true;
    mPredicted.clear();
    mMeasuredLines.clear();
    mPredictedLines.clear();
    if (!hasMeasurement(mCurrentChannel))
        return;
    const CurveSlot& slot = mCurves[std::size_t(mCurrentChannel)];
    const std::vector<double>& measured = mMeasured[std::size_t(mCurrentChannel)];
    // The measurement and the curve are read index by index over the same frequency array, and
    // only the shorter length is used: 200 measured points against a 256-point curve give 200.
    const int points = std::min(int(measured.size()), slot.points);
    if (points <= 0)
        return;
    mPredicted.resize(std::size_t(points));
    for (int i = 0; i < points; ++i)
        mPredicted[std::size_t(i)] = measured[std::size_t(i)] + slot.magnitude[std::size_t(i)];
    mMeasuredLines = linesThrough(mAxes, slot.frequency.data(), measured.data(), points);
    mPredictedLines = linesThrough(mAxes, slot.frequency.data(), mPredicted.data(), points);
    // Pieces up to 3% of S() outside the widget (3 px at S() = 100) are kept so their ends still
    // show.
    const double reach = S() * 3 / 100.0;
    const QRectF area = QRectF(rect()).adjusted(-reach, -reach, reach, reach);
    cullOutside(mMeasuredLines, area);
    cullOutside(mPredictedLines, area);
}

void UIEqualizer::paintOverlay(QPainter& painter)
{
    if (!hasMeasurement(mCurrentChannel))
        return;
    traceOverlay();
    painter.save();
    // Clipped to the plot so overshooting pieces do not cover the axis labels around it.
    painter.setClipRect(fromEdges(mAxes.left, mAxes.top, mAxes.right, mAxes.bottom));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The measured line is thinner than the prediction and at least 1 px wide.
    const double thin = std::max(1.0, S() * 1.5 / 100.0);
    painter.setPen(QPen(QColor::fromRgba(curve_colors::kMeasured), thin, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(mMeasuredLines.data(), int(mMeasuredLines.size()));
    painter.setPen(QPen(QColor::fromRgba(curve_colors::kPredicted), S() * 2 / 100.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(mPredictedLines.data(), int(mPredictedLines.size()));
    painter.restore();
}

QRect UIEqualizer::paintOverlayLegend(QPainter& painter, int top)
{
    const int s = S();
    QFont legendFont = font();
    legendFont.setPixelSize(std::max(1, kLegendPixels * s / 100));
    const QFontMetrics metrics(legendFont);
    const QString measured = GetText(QStringLiteral("${curve_measured}"));
    const QString predicted = GetText(QStringLiteral("${curve_predicted}"));
    const int pad = std::max(1, s * 4 / 100);
    const int sample = s * 18 / 100;
    const int gap = s * 4 / 100;
    const int textWidth = std::max(metrics.horizontalAdvance(measured), metrics.horizontalAdvance(predicted));
    const int width = sample + gap + textWidth + pad;
    const int line = metrics.height();
    // Two text lines tall, set in by pad from the plot's right edge and below `top`.
    const QRect rect(mAxes.right - pad - width, top + pad, width, 2 * line);
    painter.save();
    painter.setFont(legendFont);
    const struct {
        QRgb color;
        const QString& text;
    } rows[] = {{curve_colors::kMeasured, measured}, {curve_colors::kPredicted, predicted}};
    int y = rect.top();
    for (const auto& row : rows) {
        painter.setPen(QPen(QColor::fromRgba(row.color), std::max(1.0, s * 2 / 100.0)));
        // The +0.5 puts the sample stroke on a pixel centre.
        const double mid = y + line / 2.0 + 0.5;
        painter.drawLine(QPointF(rect.left(), mid), QPointF(rect.left() + sample, mid));
        painter.setPen(QColor::fromRgba(kLegendTextColor));
        painter.drawText(QRect(rect.left() + sample + gap, y, textWidth + pad, line), Qt::AlignLeft | Qt::AlignVCenter,
                         row.text);
        y += line;
    }
    painter.restore();
    // Returned so paintLabels keeps band numbers clear of the legend.
    return rect;
}

} // namespace dravo
