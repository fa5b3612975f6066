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

// The raw points' powers relative to the loudest one, so that no level
// overflows, with their running sums for the sum over any window in O(1).
class WindowPower {
public:
    explicit WindowPower(std::span<const double> db)
        : mReferenceDb(*std::max_element(db.begin(), db.end())), mPower(db.size()), mPrefix(db.size() + 1)
    {
        // Compensated, so that each running sum is within one rounding of
        // the exact one however many points came before.
        double sum = 0.0;
        double carry = 0.0;
        for (std::size_t i = 0; i < db.size(); ++i) {
            mPower[i] = std::exp((db[i] - mReferenceDb) * kLnPowerPerDb);
            const double y = mPower[i] - carry;
            const double t = sum + y;
            carry = (t - sum) - y;
            sum = t;
            mPrefix[i + 1] = sum;
        }
    }

    // The power average of points [first, last) in dB; NaN when every
    // power underflowed.
    double averageDb(std::size_t first, std::size_t last) const
    {
        double sum = mPrefix[last] - mPrefix[first];
        if (!(sum > mPrefix[last] * kTrustedShare)) {
            sum = 0.0;
            for (std::size_t i = first; i < last; ++i)
                sum += mPower[i];
        }
        if (!(sum > 0.0))
            return kNaN;
        return 10.0 * std::log10(sum / static_cast<double>(last - first)) + mReferenceDb;
    }

private:
    double mReferenceDb;
    std::vector<double> mPower;
    std::vector<double> mPrefix;
};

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
    const CurveGrid& grid = standardFrequencyGrid();

    const int perOctave = static_cast<int>(s);
    const double halfWidth = perOctave > 0 ? std::exp2(0.5 / perOctave) : 1.0;
    const WindowPower power(db);

    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double f = grid[i];
        if (f < hz.front() || f > hz.back())
            continue;
        double value = kNaN;
        if (perOctave > 0) {
            const auto first = std::lower_bound(hz.begin(), hz.end(), f / halfWidth);
            const auto last = std::upper_bound(first, hz.end(), f * halfWidth);
            if (first != last)
                value = power.averageDb(static_cast<std::size_t>(first - hz.begin()),
                                        static_cast<std::size_t>(last - hz.begin()));
        }
        out[i] = std::isnan(value) ? interpolatedDb(hz, db, f) : value;
    }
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
