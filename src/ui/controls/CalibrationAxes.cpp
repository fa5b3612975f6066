/*
 * Maps frequency on a log scale and level in dB to positions in the calibration plot. It then
 * turns measured and correction arrays into point lists, last entry first, keeping only points
 * with frequencies inside the axis range.
 */
#include "CalibrationAxes.h"

#include "CurveAxes.h"

#include <cmath>

namespace dravo {
namespace {

bool onAxis(double hz)
{
    return hz >= kAxisMinHz && hz <= kAxisMaxHz;
}

} // namespace

AcAxes AcAxes::over(int left, int top, int width, int height)
{
    AcAxes a;
    a.left = left;
    a.top = top;
    a.width = width;
    a.height = height;
    // With +20 and -20 dB this puts y0 at half the height, truncated: top 0 and height 101 give y0
    // = 50.
    a.y0 = top + height * static_cast<int>(kAcTopDb) / static_cast<int>(kAcTopDb - kAcBottomDb);
    return a;
}

double AcAxes::xOf(double hz) const
{
    // Function statics, so each logarithm is computed once.
    static const double lo = std::log10(double(kAxisMinHz));
    static const double hi = std::log10(double(kAxisMaxHz));
    return left + width * (std::log10(hz) - lo) / (hi - lo);
}

// Each side of 0 dB is scaled separately so that +20 dB lands on top and -20 dB on bottom() even
// when y0 is rounded; -10 dB lies halfway from y0 to bottom().
double AcAxes::yOf(double db) const
{
    if (db > 0)
        return y0 - (y0 - top) * db / kAcTopDb;
    if (db < 0)
        return y0 + (bottom() - y0) * db / kAcBottomDb;
    return y0;
}

std::vector<QPointF> spectrumPoints(const AcAxes& axes, const double* hz, const double* db, int count)
{
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = count - 1; i >= 0; --i) {
        if (!onAxis(hz[i]))
            continue;
        points.emplace_back(std::round(axes.xOf(hz[i])), std::round(axes.yOf(db[i])));
    }
    return points;
}

std::vector<QPointF> correctionPoints(const AcAxes& axes, const double* hz, const double* db, int count)
{
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    bool first = true;
    double sx = 0;
    double sy = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (!onAxis(hz[i]))
            continue;
        const double x = axes.xOf(hz[i]);
        const double y = axes.yOf(db[i]);
        if (first) {
            sx = x;
            sy = y;
            first = false;
        } else if (x >= axes.left) {
            // Each kept point moves halfway toward the new one, a running smoothing over the
            // reversed order.
            sx = (sx + x) * 0.5;
            sy = (sy + y) * 0.5;
        }
        points.emplace_back(std::round(sx), std::round(sy));
    }
    return points;
}

int bezierSegments(int points)
{
    // Example: 8 points leave 7, which hold (7 - 1) / 3 = 2 segments; 4 or fewer points give 0.
    const int handed = points - 1;
    return handed >= 4 ? (handed - 1) / 3 : 0;
}

} // namespace dravo
