#pragma once
// The calibration graph's axes: frequency 20 Hz (left edge) to 20000 Hz
// (right edge) on a log scale, level +20 dB (top edge) to -20 dB (bottom
// edge) with 0 dB in the middle, and the point lists its two kinds of curve
// are drawn through. Fractional positions: these curves are only drawn.
#include <QPointF>

#include <vector>

namespace dravo {

inline constexpr double kAcTopDb = 20.0;
inline constexpr double kAcBottomDb = -20.0;
// Level lines besides the 0 dB line, dotted.
inline constexpr int kAcGridLevels[] = {-15, -10, -5, 5, 10, 15};

struct AcAxes {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int y0 = 0; // the 0 dB line, in whole pixels

    static AcAxes over(int left, int top, int width, int height);
    int right() const { return left + width; }
    int bottom() const { return top + height; }

    double xOf(double hz) const;
    double yOf(double db) const;
};

// The measured spectrum's points from the last to the first, dropping the
// ones outside 20..20000 Hz (a point not yet received has frequency 0),
// rounded to whole pixels.
std::vector<QPointF> spectrumPoints(const AcAxes& axes, const double* hz, const double* db, int count);

// The correction's points from the last to the first inside 20..20000 Hz,
// each averaged half-and-half with the smoothed point before it; a point
// left of the plot repeats the one before. Rounded to whole pixels.
std::vector<QPointF> correctionPoints(const AcAxes& axes, const double* hz, const double* db, int count);

// How many whole cubic segments a chain over `points` (the last one left
// out) holds.
int bezierSegments(int points);

} // namespace dravo
