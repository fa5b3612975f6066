/*
 * Checks the conversion between rbjQ, the Q of the cookbook peaking filter, and the deviceQ that
 * BandResponse takes for a peaking band. The main test converts each filter's Q, draws the band
 * with BandResponse on the standard grid at kDspSampleRate, and requires every point to match a
 * direct evaluation of the cookbook transfer function within 0.01 dB. Other tests check that the
 * two conversions undo each other, how gain enters the conversion, and that unusable arguments
 * give NaN.
 */
#include "PeakingConversion.h"
#include "BandDesign.h"
#include "FrequencyGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace dravo;

namespace {

struct Filter {
    double fcHz;
    double gainDb;
    double rbjQ;
};

// Boosts and cuts, narrow and wide, from the bottom to the top of the band.
constexpr Filter kFilters[] = {
    {30.0, 6.0, 4.0},      {30.0, -12.0, 0.7},    {20.0, -18.0, 20.0}, {1000.0, 3.0, 1.41},
    {1000.0, -6.0, 8.0},   {1000.0, 12.0, 0.3},   {1000.0, 0.5, 2.0},  {12000.0, 9.0, 2.5},
    {12000.0, -15.0, 0.5}, {19000.0, -3.0, 12.0}, {250.0, -0.1, 28.0},
};

// The cookbook peaking filter evaluated directly: A = 10^(gain/40),
// alpha = sin(w0) / 2Q, H(z) = (1 + alpha A, -2 cos w0, 1 - alpha A) /
// (1 + alpha / A, -2 cos w0, 1 - alpha / A).
double cookbookPeakingDb(const Filter& f, double hz)
{
    const double fs = kDspSampleRate;
    const double A = std::pow(10.0, f.gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * f.fcHz / fs;
    const double alpha = std::sin(w0) / (2.0 * f.rbjQ);
    // z1 is e^(-jw) at the evaluated frequency, so num and den are the two quadratics in z^-1 and
    // the magnitude of their ratio, in dB, is the filter's response there.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / fs);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = (1.0 + alpha * A) - 2.0 * std::cos(w0) * z1 + (1.0 - alpha * A) * z2;
    const std::complex<double> den = (1.0 + alpha / A) - 2.0 * std::cos(w0) * z1 + (1.0 - alpha / A) * z2;
    return 20.0 * std::log10(std::abs(num / den));
}

TEST(PeakingConversion, BandWithConvertedQDrawsTheCookbookFilter)
{
    const CurveGrid& grid = standardFrequencyGrid();
    std::vector<double> mag(kCurvePointCount), phase(kCurvePointCount);
    for (const Filter& f : kFilters) {
        // Every filter in the table must convert to a finite positive deviceQ before its curve is
        // compared.
        const double deviceQ = deviceQFromRbjQ(f.fcHz, f.gainDb, f.rbjQ);
        ASSERT_TRUE(std::isfinite(deviceQ) && deviceQ > 0.0) << f.fcHz << " " << f.gainDb << " " << f.rbjQ;
        BandResponse(kDspSampleRate, f.fcHz, f.gainDb, deviceQ, grid.data(), mag.data(), phase.data(), kCurvePointCount,
                     kBandPeaking);
        // ASSERT stops at the first point off by more than 0.01 dB, so one bad filter does not
        // flood the output.
        for (int i = 0; i < kCurvePointCount; ++i)
            ASSERT_NEAR(mag[i], cookbookPeakingDb(f, grid[i]), 0.01)
                << f.fcHz << " Hz " << f.gainDb << " dB Q " << f.rbjQ << " at " << grid[i] << " Hz";
    }
}

TEST(PeakingConversion, TheTwoDirectionsUndoEachOther)
{
    for (const Filter& f : kFilters) {
        const double deviceQ = deviceQFromRbjQ(f.fcHz, f.gainDb, f.rbjQ);
        EXPECT_NEAR(rbjQFromDeviceQ(f.fcHz, f.gainDb, deviceQ), f.rbjQ, f.rbjQ * 1e-12) << f.fcHz << " " << f.rbjQ;
        // The reverse order is checked too, by treating rbjQ as if it were a deviceQ and
        // converting back.
        const double rbjQ = rbjQFromDeviceQ(f.fcHz, f.gainDb, f.rbjQ);
        EXPECT_NEAR(deviceQFromRbjQ(f.fcHz, f.gainDb, rbjQ), f.rbjQ, f.rbjQ * 1e-12) << f.fcHz << " " << f.rbjQ;
    }
}

TEST(PeakingConversion, AtZeroGainTheBandwidthTermIsTheCookbookQ)
{
    // Flat either way, so no curve tells: the gain factor is simply 1 there.
    const double q = deviceQFromRbjQ(500.0, 0.0, 3.0);
    // Trace: at 6 dB, A = 10^(6/40), about 1.41; passing 3 / A there gives the same deviceQ as 3
    // at 0 dB, where A is 1.
    EXPECT_NEAR(q, deviceQFromRbjQ(500.0, 6.0, 3.0 * std::pow(10.0, -6.0 / 40.0)), 1e-12);
    EXPECT_NEAR(rbjQFromDeviceQ(500.0, 0.0, q), 3.0, 1e-12);
}

TEST(PeakingConversion, UnusableArgumentsGiveNaN)
{
    // Each row breaks one argument: a centre frequency of 0, -100 or 24000 Hz, a Q of zero,
    // negative or infinite, or a NaN gain.
    const Filter bad[] = {
        {0.0, 3.0, 1.0},     {-100.0, 3.0, 1.0}, {24000.0, 3.0, 1.0},     {1000.0, 3.0, 0.0},
        {1000.0, 3.0, -2.0}, {1000.0, NAN, 1.0}, {1000.0, 3.0, INFINITY},
    };
    for (const Filter& f : bad) {
        EXPECT_TRUE(std::isnan(deviceQFromRbjQ(f.fcHz, f.gainDb, f.rbjQ)))
            << f.fcHz << " " << f.gainDb << " " << f.rbjQ;
        EXPECT_TRUE(std::isnan(rbjQFromDeviceQ(f.fcHz, f.gainDb, f.rbjQ)))
            << f.fcHz << " " << f.gainDb << " " << f.rbjQ;
    }
}

} // namespace
