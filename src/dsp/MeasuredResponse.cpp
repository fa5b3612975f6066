#include "MeasuredResponse.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace dravo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kOffsetLowHz = 200.0;
constexpr double kOffsetHighHz = 2000.0;

// Below this share of everything summed before it, a window's power taken as
// a difference of two running sums has lost too many digits to cancellation
// (a quiet stretch behind a loud one); such a window is summed point by point.
constexpr double kTrustedShare = 1e-9;

// 10^(dB/10) as one exponential, which is several times cheaper than pow
// over a hundred thousand points.
constexpr double kLnPowerPerDb = 0.23025850929940458; // ln(10) / 10

// Linear in log frequency between the raw points around f, which lies
// within the measured range.
double interpolatedDb(std::span<const double> hz, std::span<const double> db, double f)
{
    const auto above = std::lower_bound(hz.begin(), hz.end(), f);
    const auto k = static_cast<std::size_t>(above - hz.begin());
    if (hz[k] == f || k == 0)
        return db[k];
    const double x0 = std::log(hz[k - 1]);
    const double t = (std::log(f) - x0) / (std::log(hz[k]) - x0);
    return db[k - 1] + t * (db[k] - db[k - 1]);
}

// A raw point's power relative to the loudest point, so that no level
// overflows.
double relativePower(double db, double referenceDb)
{
    return std::exp((db - referenceDb) * kLnPowerPerDb);
}

// The running sum of the points' powers up to an index that only moves
// forward, as the windows of ascending grid points do. Compensated, so that
// each running sum is within one rounding of the exact one however many
// points came before. Summing as it goes, it needs no table of a hundred
// thousand sums, whose fresh pages alone would cost more than the sums.
class RunningPower {
public:
    RunningPower(std::span<const double> db, double referenceDb) : mDb(db), mReferenceDb(referenceDb) {}

    double upTo(std::size_t end)
    {
        for (; mEnd < end; ++mEnd) {
            const double y = relativePower(mDb[mEnd], mReferenceDb) - mCarry;
            const double t = mSum + y;
            mCarry = (t - mSum) - y;
            mSum = t;
        }
        return mSum;
    }

private:
    std::span<const double> mDb;
    double mReferenceDb;
    std::size_t mEnd = 0;
    double mSum = 0.0;
    double mCarry = 0.0;
};

// The power average over windows [first, last) that move up the points, as
// the difference of two running sums: O(1) per window once the sums have
// passed it.
class WindowPower {
public:
    explicit WindowPower(std::span<const double> db)
        : mDb(db), mReferenceDb(*std::max_element(db.begin(), db.end())), mBelow(db, mReferenceDb),
          mUpTo(db, mReferenceDb)
    {}

    // In dB; NaN when every power in the window underflowed.
    double averageDb(std::size_t first, std::size_t last)
    {
        const double total = mUpTo.upTo(last);
        double sum = total - mBelow.upTo(first);
        if (!(sum > total * kTrustedShare)) {
            sum = 0.0;
            for (std::size_t i = first; i < last; ++i)
                sum += relativePower(mDb[i], mReferenceDb);
        }
        if (!(sum > 0.0))
            return kNaN;
        return 10.0 * std::log10(sum / static_cast<double>(last - first)) + mReferenceDb;
    }

private:
    std::span<const double> mDb;
    double mReferenceDb;
    RunningPower mBelow;
    RunningPower mUpTo;
};

// Every grid point within the measured range, by interpolation.
void interpolateOnto(std::span<const double> hz, std::span<const double> db, CurveGrid& out)
{
    const CurveGrid& grid = standardFrequencyGrid();
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i] >= hz.front() && grid[i] <= hz.back())
            out[i] = interpolatedDb(hz, db, grid[i]);
}

// Every grid point within the measured range, by the power average over its
// window, or by interpolation where the window holds no point.
void smoothOnto(std::span<const double> hz, std::span<const double> db, int perOctave, CurveGrid& out)
{
    const CurveGrid& grid = standardFrequencyGrid();
    const double halfWidth = std::exp2(0.5 / perOctave);
    WindowPower power(db);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double f = grid[i];
        if (f < hz.front() || f > hz.back())
            continue;
        const auto first = std::lower_bound(hz.begin(), hz.end(), f / halfWidth);
        const auto last = std::upper_bound(first, hz.end(), f * halfWidth);
        const double value = first == last ? kNaN
                                           : power.averageDb(static_cast<std::size_t>(first - hz.begin()),
                                                             static_cast<std::size_t>(last - hz.begin()));
        out[i] = std::isnan(value) ? interpolatedDb(hz, db, f) : value;
    }
}

} // namespace

CurveGrid measurementOnGrid(const MeasuredResponse& m, Smoothing s)
{
    CurveGrid out;
    out.fill(kNaN);
    const std::size_t n = std::min(m.hz.size(), m.db.size());
    if (n == 0)
        return out;
    const std::span<const double> hz(m.hz.data(), n);
    const std::span<const double> db(m.db.data(), n);
    const int perOctave = static_cast<int>(s);
    if (perOctave > 0)
        smoothOnto(hz, db, perOctave, out);
    else
        interpolateOnto(hz, db, out);
    return out;
}

double automaticOffsetDb(const CurveGrid& onGrid)
{
    const CurveGrid& grid = standardFrequencyGrid();
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] >= kOffsetLowHz && grid[i] <= kOffsetHighHz && !std::isnan(onGrid[i])) {
            sum += onGrid[i];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

void predictedResponse(const CurveGrid& measuredOnGrid, double offsetDb, const CurveGrid& filterMagnitudeDb,
                       CurveGrid& out)
{
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = measuredOnGrid[i] - offsetDb + filterMagnitudeDb[i];
}

} // namespace dravo
