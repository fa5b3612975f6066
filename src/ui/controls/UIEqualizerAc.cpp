/*
 * Draws the calibration graph from two sets of up to sixteen slots: computed correction responses
 * and measured spectra. Slots::set copies each set into fixed arrays. Setting data or resizing
 * clears the set's traced flag, and the next paintEvent calls retrace, which rebuilds the line
 * segments of stale sets on the axes of the current size. Painting then lays down the background,
 * the grid, the solid spectra and the dashed corrections on top. Colours come from per-slot tables
 * indexed by slot number.
 */
#include "UIEqualizerAc.h"

#include "CurveAxes.h"
#include "CurveTrace.h"
#include "DisplayScale.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

constexpr QRgb kGridColor = 0xFF444444;

// One entry per slot, sized by kSlots so every slot index in range has a colour.
constexpr QRgb kEqColors[UIEqualizerAc::kSlots] = {
    0xFFFF0000, 0xFFFF8040, 0xFFFFFF37, 0xFFB7FF4A, 0xFF00AEAE, 0xFF0000E3, 0xFF8600FF, 0xFFF00078,
    0xFFFF6600, 0xFFFFFF00, 0xFFAAFF00, 0xFF00FF22, 0xFF00FFFF, 0xFF0088FF, 0xFF0000FF, 0xFF8F00FF,
};
constexpr QRgb kSpectrumColors[UIEqualizerAc::kSlots] = {
    0xFFEF0000, 0xFFEF7030, 0xFFEFEF27, 0xFFA7EF3A, 0xFF009E9E, 0xFF0000D3, 0xFF7600EF, 0xFFE00068,
    0xFFFF6600, 0xFFFFFF00, 0xFFAAFF00, 0xFF00FF22, 0xFF00FFFF, 0xFF0088FF, 0xFF0000FF, 0xFF8F00FF,
};

// Width at 100 percent scale; paintEvent scales it and never lets it fall below 1.
constexpr int kCurvePenPixels = 2;

// A smooth line through every point: a cardinal spline of tension 0.5, as
// cubic segments whose handles follow the neighbours of each point.
QPainterPath cardinalSpline(const std::vector<QPointF>& p)
{
    QPainterPath path;
    // No points gives an empty path; a single point gives only a moveTo.
    if (p.empty())
        return path;
    path.moveTo(p[0]);
    const std::size_t n = p.size();
    // With tension 0.5 the tangent at a point is half the span between its neighbours, and a
    // cubic's handle sits a third of the tangent away. Example: neighbours at x 0 and 20 give a
    // handle offset of about 3.33.
    constexpr double k = 0.5 / 3.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // At the ends a point stands in for its missing neighbour, so the end tangents are taken
        // from the single adjacent span.
        const QPointF& before = p[i == 0 ? 0 : i - 1];
        const QPointF& after = p[std::min(i + 2, n - 1)];
        path.cubicTo(p[i] + (p[i + 1] - before) * k, p[i + 1] - (after - p[i]) * k, p[i + 1]);
    }
    return path;
}

// A chain of cubic segments over all points but the last, each one taking
// the next three points as two handles and an end.
QPainterPath correctionChain(const std::vector<QPointF>& p)
{
    QPainterPath path;
    const int segments = bezierSegments(static_cast<int>(p.size()));
    // Too few points for a segment yields an empty path.
    if (segments == 0)
        return path;
    path.moveTo(p[0]);
    for (int s = 0; s < segments; ++s) {
        const std::size_t at = static_cast<std::size_t>(3 * s);
        // Segment s reads points 3s+1 to 3s+3; for example, two segments read p[1] through p[6].
        path.cubicTo(p[at + 1], p[at + 2], p[at + 3]);
    }
    return path;
}

} // namespace

template <int N>
void UIEqualizerAc::Slots<N>::set(const double* const* f, const double* const* l, int count, const bool* show)
{
    // Every slot is cleared first, so a smaller count leaves no curves from an earlier call.
    for (int i = 0; i < kSlots; ++i) {
        frequency[std::size_t(i)].fill(0.0);
        level[std::size_t(i)].fill(0.0);
        shown[std::size_t(i)] = false;
    }
    count = std::min(count, int(kSlots));
    for (int i = 0; i < count; ++i) {
        // Exactly N values are read from each pointer, so each given array must hold at least N.
        std::copy_n(f[i], N, frequency[std::size_t(i)].begin());
        std::copy_n(l[i], N, level[std::size_t(i)].begin());
        // A null shown array makes every filled slot shown.
        shown[std::size_t(i)] = show ? show[i] : true;
    }
    inUse = count;
    traced = false;
}

UIEqualizerAc::UIEqualizerAc(QWidget* parent) : QWidget(parent)
{
    setProperty("className", QLatin1String(kClassName));
    setProperty("interfaceName", QLatin1String(kInterfaceName));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void UIEqualizerAc::SetEqCurves(const double* const* frequencies, const double* const* levels, int count, int,
                                const bool* shown)
{
    // A count of 0 or less keeps the previous curves, so this call cannot clear the graph.
    if (count <= 0)
        return;
    mEq.set(frequencies, levels, count, shown);
    update();
}

void UIEqualizerAc::SetSpectrumCurves(const double* const* frequencies, const double* const* gains, int count, int,
                                      const bool* shown)
{
    if (count <= 0)
        return;
    mSpectrum.set(frequencies, gains, count, shown);
    update();
}

bool UIEqualizerAc::eqShown(int slot) const
{
    return slot >= 0 && slot < mEq.inUse && mEq.shown[std::size_t(slot)];
}

bool UIEqualizerAc::spectrumShown(int slot) const
{
    return slot >= 0 && slot < mSpectrum.inUse && mSpectrum.shown[std::size_t(slot)];
}

QColor UIEqualizerAc::eqColor(int slot)
{
    // An out-of-range slot takes the nearest end's colour; for example, -3 gives slot 0 and 20
    // gives slot 15.
    return QColor::fromRgba(kEqColors[std::clamp(slot, 0, kSlots - 1)]);
}

QColor UIEqualizerAc::spectrumColor(int slot)
{
    return QColor::fromRgba(kSpectrumColors[std::clamp(slot, 0, kSlots - 1)]);
}

QColor UIEqualizerAc::gridColor()
{
    return QColor::fromRgba(kGridColor);
}

int UIEqualizerAc::scalePercent() const
{
    return mScalePercent > 0 ? mScalePercent : CurrentDisplayScale().imagePercent();
}

void UIEqualizerAc::retrace()
{
    const AcAxes a = axes();
    if (!mSpectrum.traced) {
        // Slots beyond inUse get empty lists, dropping lines left from a larger earlier count.
        for (int i = 0; i < kSlots; ++i)
            mSpectrum.paths[std::size_t(i)] =
                i < mSpectrum.inUse
                    ? flattened(cardinalSpline(spectrumPoints(a, mSpectrum.frequency[std::size_t(i)].data(),
                                                              mSpectrum.level[std::size_t(i)].data(), kSpectrumPoints)))
                    : std::vector<QLineF>();
        mSpectrum.traced = true;
    }
    if (!mEq.traced) {
        for (int i = 0; i < kSlots; ++i)
            mEq.paths[std::size_t(i)] =
                i < mEq.inUse
                    ? flattened(correctionChain(correctionPoints(a, mEq.frequency[std::size_t(i)].data(),
                                                                 mEq.level[std::size_t(i)].data(), kEqPoints)))
                    : std::vector<QLineF>();
        mEq.traced = true;
    }
}

void UIEqualizerAc::resizeEvent(QResizeEvent* event)
{
    // Traces are in pixel coordinates, so a new size makes both sets stale.
    mEq.traced = false;
    mSpectrum.traced = false;
    QWidget::resizeEvent(event);
}

void UIEqualizerAc::paintEvent(QPaintEvent*)
{
    // Runs before painting so the lines match the current size.
    retrace();
    const AcAxes a = axes();
    const int S = scalePercent();
    QPainter painter(this);
    const QVariant bk = property("bkcolor");
    // A "bkcolor" string overrides mBackground; an unparsable one gives an invalid colour, and the
    // next line falls back to mBackground.
    const QColor background = bk.isValid() ? QColor(bk.toString()) : mBackground;
    painter.fillRect(rect(), background.isValid() ? background : mBackground);

    // Grid: crisp one-pixel lines.
    QPen grid(gridColor(), 1);
    painter.setPen(grid);
    // The -1 keeps the one-pixel border inside the widget's width and height.
    painter.drawRect(QRect(a.left, a.top, a.width - 1, a.height - 1));
    painter.drawLine(a.left, a.y0, a.right() - 1, a.y0);
    for (int hz : kGridFrequencies) {
        // Frequencies at or above the axis maximum are skipped; the border already draws the right
        // edge.
        if (hz >= kAxisMaxHz)
            continue;
        const int x = static_cast<int>(std::lround(a.xOf(hz)));
        // Rounding to whole pixels keeps the vertical lines crisp.
        painter.drawLine(x, a.top, x, a.bottom() - 1);
    }
    grid.setStyle(Qt::DotLine);
    painter.setPen(grid);
    for (int db : kAcGridLevels) {
        const int y = static_cast<int>(std::lround(a.yOf(db)));
        painter.drawLine(a.left, y, a.right() - 1, y);
    }

    // Antialiasing is switched on only after the grid, so the grid stays sharp and only the curves
    // are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Integer arithmetic: S 150 gives 3, while S 40 gives 0, which is raised to 1.
    const double penWidth = std::max(1, kCurvePenPixels * S / 100);
    // Spectra are drawn first so the dashed corrections lie over them.
    for (int i = 0; i < mSpectrum.inUse; ++i) {
        if (!mSpectrum.shown[std::size_t(i)])
            continue;
        painter.setPen(QPen(spectrumColor(i), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const std::vector<QLineF>& lines = mSpectrum.paths[std::size_t(i)];
        painter.drawLines(lines.data(), int(lines.size()));
    }
    for (int i = 0; i < mEq.inUse; ++i) {
        if (!mEq.shown[std::size_t(i)])
            continue;
        // Dashes of three pen widths, gaps of three, the pattern running on
        // across the short pieces.
        painter.setPen(QPen(eqColor(i), penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The flat cap set above keeps each dash exactly three pen widths long. Example: a pen of
        // 2 gives 6-pixel dashes and 6-pixel gaps.
        const std::vector<QLineF> dashes = dashed(mEq.paths[std::size_t(i)], 3 * penWidth, 3 * penWidth);
        painter.drawLines(dashes.data(), int(dashes.size()));
    }
}

void UIEqualizerAc::focusInEvent(QFocusEvent* event)
{
    mFocused = true;
    QWidget::focusInEvent(event);
}

void UIEqualizerAc::focusOutEvent(QFocusEvent* event)
{
    mFocused = false;
    QWidget::focusOutEvent(event);
}

} // namespace dravo
