/*
 * Places the curve graph's handles and labels at display scale S in percent, using integer lengths
 * written for 100 %. keptInside shifts a span so it stays inside the plot, and belowOrAbove
 * chooses a vertical band that flips near the plot edges. The label helpers offer candidate places
 * and pick ones that don't overlap. qHandleRects and qFromDistance convert between Q and handle
 * distance.
 */
#include "CurveGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravo {
namespace {

int scaled(int S, int n)
{
    // Integer division truncates: S 150 and n 5 give 7, not 7.5.
    return S * n / 100;
}

struct Span {
    int lo;
    int hi;
};

// `size` wide around c (c - half .. c + half), moved inside [lo, hi] when it
// would stick out.
Span keptInside(int c, int half, int size, int lo, int hi)
{
    // Example: lo 0, c 3, half 8, size 16 gives {0, 16} rather than {-5, 11}.
    if (c < lo + half)
        return {lo, lo + size};
    if (c > hi - half)
        return {hi - size, hi};
    return {c - half, c + half};
}

// The vertical place of what belongs to a band point at y: below the point,
// but above it near the bottom edge, and pushed down near the top edge.
// `near` and `far` are its distances from the point at 100 %, `topNear` and
// `topFar` its place under the top edge.
Span belowOrAbove(const PlotAxes& a, int y, int S, int topNear, int topFar, int near, int far)
{
    // At 100 %: a point within 14 px of the top gets a fixed place under the top edge. Within 10
    // px of the bottom it mirrors that place above the bottom edge, and within 29 px it goes above
    // the point.
    if (y < a.top + scaled(S, 14))
        return {a.top + scaled(S, topNear), a.top + scaled(S, topFar)};
    if (y >= a.bottom - scaled(S, 10))
        return {a.bottom - scaled(S, topFar), a.bottom - scaled(S, topNear)};
    if (y > a.bottom - scaled(S, 29))
        return {y - scaled(S, far), y - scaled(S, near)};
    return {y + scaled(S, near), y + scaled(S, far)};
}

QRect crossoverHandle(const PlotAxes& a, int hz, int S, double levelDb, int extraHeight)
{
    // A frequency off the axis gets an empty rectangle, so nothing is drawn or hit.
    if (!onAxis(hz))
        return {};
    const int size = scaled(S, 14);
    const Span h = keptInside(a.xOf(hz), size / 2, size, a.left, a.right);
    const int top = a.yOf(levelDb);
    return fromEdges(h.lo, top, h.hi, top + scaled(S, 10) + extraHeight);
}

} // namespace

double clampQ(double q)
{
    // A NaN fails the comparison and becomes kMinQ.
    if (!(q >= kMinQ)) // NaN too
        return kMinQ;
    return std::min(q, kMaxQ);
}

QRect fromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

QRect bandHandleRect(const PlotAxes& a, int x, int y, int S)
{
    const int size = scaled(S, 16);
    const int half = scaled(S, 8);
    const Span h = keptInside(x, half, size, a.left, a.right);
    const Span v = keptInside(y, half, size, a.top, a.bottom);
    return fromEdges(h.lo, v.lo, h.hi, v.hi);
}

QRect infoLabelRect(const PlotAxes& a, int x, int y, int S, bool parametric)
{
    const int width = parametric ? 150 : 50;
    const Span h = keptInside(x, scaled(S, width / 2), scaled(S, width), a.left, a.right);
    const Span v = belowOrAbove(a, y, S, 22, 37, 14, 29);
    return fromEdges(h.lo, v.lo, h.hi, v.hi);
}

std::vector<QRect> infoLabelPlaces(const PlotAxes& a, int x, int y, int S, bool parametric)
{
    const QRect usual = infoLabelRect(a, x, y, S, parametric);
    // Mirrored about the point: below becomes above and the other way round.
    const int mirroredTop = 2 * y - usual.bottom() - 1;
    const int height = usual.height();
    // The std::max keeps the upper limit at or above a.top when the label is taller than the plot,
    // as std::clamp requires.
    const int top = std::clamp(mirroredTop, a.top, std::max(a.top, a.bottom - height));
    const QRect otherSide(usual.left(), top, usual.width(), height);
    const int inset = scaled(S, 4);
    const QRect topLeft(a.left + inset, a.top + inset, usual.width(), height);
    const QRect topRight(a.right - inset - usual.width(), a.top + inset, usual.width(), height);
    return {usual, otherSide, topLeft, topRight};
}

std::vector<bool> labelsWithoutOverlap(const std::vector<QRect>& rects, std::initializer_list<int> always,
                                       const std::vector<QRect>& keepClear)
{
    std::vector<bool> drawn(rects.size(), false);
    std::vector<QRect> taken;
    for (const int i : always)
        if (i >= 0 && static_cast<std::size_t>(i) < rects.size() && !drawn[static_cast<std::size_t>(i)]) {
            drawn[static_cast<std::size_t>(i)] = true;
            taken.push_back(rects[static_cast<std::size_t>(i)]);
        }
    const auto overlapsAny = [](const QRect& r, const std::vector<QRect>& others) {
        return std::any_of(others.begin(), others.end(), [&r](const QRect& o) { return r.intersects(o); });
    };
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // An empty rectangle is drawn only when listed in always.
        if (drawn[i] || rects[i].isEmpty() || overlapsAny(rects[i], taken) || overlapsAny(rects[i], keepClear))
            continue;
        drawn[i] = true;
        taken.push_back(rects[i]);
    }
    return drawn;
}

QRect firstClearPlace(const std::vector<QRect>& places, const std::vector<QRect>& taken)
{
    for (const QRect& place : places)
        if (std::none_of(taken.begin(), taken.end(), [&place](const QRect& t) { return place.intersects(t); }))
            return place;
    // When every place is taken, the usual place is used anyway.
    return places.empty() ? QRect() : places.front();
}

QString infoLabelText(int hz, double q, double db, bool parametric)
{
    if (!parametric)
        return QString::asprintf("%.1f dB", db);
    // Q is formatted on its own with two decimals, then inserted as text.
    return QString::asprintf("%d Hz %s Q %.1f dB", hz, qPrintable(QString::asprintf("%0.2f", q)), db);
}

std::pair<QRect, QRect> qHandleRects(const PlotAxes& a, int x, int y, double q, int S)
{
    // Example: Q 1 gives 81 px at 100 % and 81 * 150 / 100 = 121 px at 150 %.
    const int g = static_cast<int>(std::lround(81.0 / clampQ(q))) * S / 100;
    const int w = scaled(S, 4);
    const Span v = belowOrAbove(a, y, S, 12, 20, 4, 12);
    return {fromEdges(x - g - w, v.lo, x - g + w, v.hi), fromEdges(x + g - w, v.lo, x + g + w, v.hi)};
}

double qFromDistance(int distance, int S)
{
    // At 100 % the distance is held to 3..162, so Q = 81 / d runs from 0.5 upward, and 81 px gives
    // Q 1.
    const int d = std::clamp(std::abs(distance), scaled(S, 3), std::max(scaled(S, 3), scaled(S, 162)));
    // Below about 34 % the lower limit scales to 0, so a zero distance returns kMaxQ instead of
    // dividing by zero.
    if (d <= 0)
        return kMaxQ;
    return clampQ(double(scaled(S, 81)) / d);
}

QRect hpHandleRect(const PlotAxes& a, int hz, int S)
{
    return crossoverHandle(a, hz, S, -8.0, 0);
}

QRect lpHandleRect(const PlotAxes& a, int hz, int S)
{
    return crossoverHandle(a, hz, S, -11.0, 2);
}

bool onAxis(int hz)
{
    return hz >= kAxisMinHz && hz <= kAxisMaxHz;
}

} // namespace dravo
