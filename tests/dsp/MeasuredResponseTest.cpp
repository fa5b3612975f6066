#include "MeasuredResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace dravo;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Smoothing kAllSmoothings[] = {Smoothing::None, Smoothing::Twelfth, Smoothing::Sixth, Smoothing::Third};

// `count` points log-spaced from lowHz to highHz, each at level(hz).
template <class Level>
MeasuredResponse logSweep(double lowHz, double highHz, int count, Level level)
{
    MeasuredResponse m;
    for (int i = 0; i < count; ++i) {
        const double hz = lowHz * std::pow(highHz / lowHz, static_cast<double>(i) / (count - 1));
        m.hz.push_back(hz);
        m.db.push_back(level(hz));
    }
    return m;
}

// The grid point nearest to hz.
int gridIndexNear(double hz)
{
    const CurveGrid& grid = standardFrequencyGrid();
    int best = 0;
    for (int i = 1; i < kCurvePointCount; ++i)
        if (std::fabs(std::log(grid[i] / hz)) < std::fabs(std::log(grid[best] / hz)))
            best = i;
    return best;
}

TEST(MeasurementOnGrid, FlatMeasurementStaysFlatAndIsNaNOutsideItsRange)
{
    const MeasuredResponse flat = logSweep(20.0, 20000.0, 2000, [](double) { return 81.5; });
    const CurveGrid& grid = standardFrequencyGrid();
    for (Smoothing s : kAllSmoothings) {
        const CurveGrid g = measurementOnGrid(flat, s);
        for (int i = 0; i < kCurvePointCount; ++i) {
            if (grid[i] < 20.0 || grid[i] > 20000.0)
                EXPECT_TRUE(std::isnan(g[i])) << static_cast<int>(s) << " at " << grid[i];
            else
                EXPECT_NEAR(g[i], 81.5, 1e-9) << static_cast<int>(s) << " at " << grid[i];
        }
    }
}

TEST(MeasurementOnGrid, RaisesExactlyTheGridPointsWhoseWindowHoldsAPeak)
{
    // Flat 0 dB with one point at +30 dB at 1 kHz: a smoothed grid point
    // rises when 1 kHz lies within half its window width of it, and no other.
    MeasuredResponse m = logSweep(20.0, 20000.0, 3001, [](double) { return 0.0; });
    m.db[1500] = 30.0;
    ASSERT_NEAR(m.hz[1500], std::sqrt(20.0 * 20000.0), 1e-6);
    const double peakHz = m.hz[1500];
    const CurveGrid& grid = standardFrequencyGrid();
    for (Smoothing s : {Smoothing::Twelfth, Smoothing::Sixth, Smoothing::Third}) {
        const double halfOctaves = 0.5 / static_cast<int>(s);
        const CurveGrid g = measurementOnGrid(m, s);
        int raised = 0;
        for (int i = 0; i < kCurvePointCount; ++i) {
            const double distance = std::fabs(std::log2(grid[i] / peakHz));
            if (std::isnan(g[i]) || std::fabs(distance - halfOctaves) < 1e-3)
                continue;
            if (distance < halfOctaves) {
                EXPECT_GT(g[i], 0.5) << static_cast<int>(s) << " at " << grid[i];
                ++raised;
            } else {
                EXPECT_NEAR(g[i], 0.0, 1e-9) << static_cast<int>(s) << " at " << grid[i];
            }
        }
        EXPECT_GE(raised, 1) << static_cast<int>(s);
    }
}

TEST(MeasurementOnGrid, AveragesPowerNotDecibels)
{
    // Three points within a 1/12-octave window of one grid point, at 0, 10
    // and 20 dB: their power average is 10 log10(111 / 3), not their mean 10.
    const double f = standardFrequencyGrid()[gridIndexNear(1000.0)];
    const MeasuredResponse m{{f * 0.99, f, f * 1.01}, {0.0, 10.0, 20.0}, {}, false};
    const CurveGrid smoothed = measurementOnGrid(m, Smoothing::Twelfth);
    EXPECT_NEAR(smoothed[gridIndexNear(1000.0)], 10.0 * std::log10(111.0 / 3.0), 1e-9);
    EXPECT_NEAR(measurementOnGrid(m, Smoothing::None)[gridIndexNear(1000.0)], 10.0, 1e-9);
}

TEST(MeasurementOnGrid, EmptyWindowsAndNoSmoothingInterpolateInLogFrequency)
{
    // Two points two decades apart: 0 dB at 100 Hz, 20 dB at 10 kHz.
    const MeasuredResponse m{{100.0, 10000.0}, {0.0, 20.0}, {}, false};
    const CurveGrid& grid = standardFrequencyGrid();
    for (Smoothing s : kAllSmoothings) {
        const CurveGrid g = measurementOnGrid(m, s);
        for (int i = gridIndexNear(200.0); i <= gridIndexNear(5000.0); ++i)
            EXPECT_NEAR(g[i], 10.0 * std::log10(grid[i] / 100.0), 1e-9) << static_cast<int>(s) << " at " << grid[i];
    }
}

TEST(MeasurementOnGrid, QuietStretchAfterALoudOneKeepsItsLevel)
{
    // 140 dB up to 1 kHz, then points alternating between -20 and -10 dB:
    // past 1 kHz the running power sums are 16 orders of magnitude above a
    // window's own power, which is still the average of the two levels.
    MeasuredResponse m = logSweep(10.0, 24000.0, 100000, [](double hz) { return hz < 1000.0 ? 140.0 : -20.0; });
    for (std::size_t i = 0; i < m.hz.size(); i += 2)
        if (m.hz[i] >= 1000.0)
            m.db[i] = -10.0;
    const double average = 10.0 * std::log10((0.01 + 0.1) / 2.0);
    const CurveGrid& grid = standardFrequencyGrid();
    for (Smoothing s : {Smoothing::Twelfth, Smoothing::Sixth, Smoothing::Third}) {
        const CurveGrid g = measurementOnGrid(m, s);
        for (int i = gridIndexNear(1500.0); i <= gridIndexNear(20000.0); ++i)
            EXPECT_NEAR(g[i], average, 0.01) << static_cast<int>(s) << " at " << grid[i];
    }
}

TEST(MeasurementOnGrid, OnePointOrNoneDrawsNothingBetweenGridPoints)
{
    for (const MeasuredResponse& m : {MeasuredResponse{}, MeasuredResponse{{1000.0}, {70.0}, {}, false}})
        for (Smoothing s : kAllSmoothings)
            for (double v : measurementOnGrid(m, s))
                EXPECT_TRUE(std::isnan(v));
}

TEST(AutomaticOffset, MeanOfTheGridFrom200HzTo2kHzWithoutNaN)
{
    // 70 dB from 200 Hz, 80 dB from 1 kHz to 2 kHz, a few points of each
    // missing, and far off levels outside the band that must not count.
    const CurveGrid& grid = standardFrequencyGrid();
    CurveGrid g;
    int low = 0, high = 0;
    for (int i = 0; i < kCurvePointCount; ++i) {
        if (grid[i] < 200.0 || grid[i] > 2000.0) {
            g[i] = 500.0;
        } else if (i % 7 == 0) {
            g[i] = kNaN;
        } else {
            g[i] = grid[i] < 1000.0 ? 70.0 : 80.0;
            ++(grid[i] < 1000.0 ? low : high);
        }
    }
    EXPECT_NEAR(automaticOffsetDb(g), (70.0 * low + 80.0 * high) / (low + high), 1e-12);

    CurveGrid none;
    none.fill(kNaN);
    EXPECT_EQ(automaticOffsetDb(none), 0.0);
}

TEST(PredictedResponse, AddsTheFilterToTheAlignedMeasurementAndKeepsGaps)
{
    CurveGrid measured, filter, out;
    for (int i = 0; i < kCurvePointCount; ++i) {
        measured[i] = i < 10 ? kNaN : 80.0 + i * 0.01;
        filter[i] = -0.02 * i;
    }
    predictedResponse(measured, 80.0, filter, out);
    for (int i = 0; i < kCurvePointCount; ++i) {
        if (i < 10)
            EXPECT_TRUE(std::isnan(out[i])) << i;
        else
            EXPECT_NEAR(out[i], -0.01 * i, 1e-9) << i;
    }
}

} // namespace
