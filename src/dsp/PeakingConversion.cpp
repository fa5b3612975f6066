#include "PeakingConversion.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace dravo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool usable(double freqHz, double gainDb, double q, double sampleRate)
{
    return std::isfinite(gainDb) && std::isfinite(q) && q > 0.0 && freqHz > 0.0 && freqHz < sampleRate / 2.0;
}

double centreAngle(double freqHz, double sampleRate)
{
    return 2.0 * std::numbers::pi * freqHz / sampleRate;
}

double gainFactor(double gainDb)
{
    return std::pow(10.0, std::fabs(gainDb) / 40.0);
}

// The t of PeakingCoefficients for a band of Q at w0. The difference of the
// cosines is taken as a product, so that a narrow band low down keeps its
// digits (the two cosines there agree in their first eight or so).
double bandwidthTerm(double w0, double q)
{
    const double wl = 2.0 * q / (std::sqrt(4.0 * q * q + 1.0) + 1.0) * w0;
    return std::sin(wl) * std::sin(w0) / (4.0 * std::sin((w0 + wl) / 2.0) * std::sin((w0 - wl) / 2.0));
}

// Inverts bandwidthTerm: the lower band edge wl in (0, w0) solves
// 2t (cos wl - cos w0) = sin w0 sin wl, i.e. R cos(wl + phi) = 2t cos w0 with
// R = sqrt(4t^2 + sin^2 w0) and phi = atan2(sin w0, 2t). Written as one atan2
// of the angle difference, no acos near 1 throws digits away; then
// Q = r / (1 - r^2) with r = wl / w0 undoes wl = (sqrt(4Q^2 + 1) - 1) w0 / 2Q.
double qFromBandwidthTerm(double w0, double t)
{
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double root = std::sqrt(4.0 * t * t + 1.0);
    const double halfSine = std::sin(w0 / 2.0);
    // root - cos w0, summed from two positive parts instead of subtracted.
    const double rootMinusCos = 4.0 * t * t / (root + 1.0) + 2.0 * halfSine * halfSine;
    const double wl = std::atan2(2.0 * t * s * rootMinusCos, 4.0 * t * t * c + s * s * root);
    const double r = wl / w0;
    return r / ((1.0 - r) * (1.0 + r));
}

} // namespace

double deviceQFromRbjQ(double freqHz, double gainDb, double rbjQ, double sampleRate)
{
    if (!usable(freqHz, gainDb, rbjQ, sampleRate))
        return kNaN;
    return qFromBandwidthTerm(centreAngle(freqHz, sampleRate), rbjQ * gainFactor(gainDb));
}

double rbjQFromDeviceQ(double freqHz, double gainDb, double deviceQ, double sampleRate)
{
    if (!usable(freqHz, gainDb, deviceQ, sampleRate))
        return kNaN;
    return bandwidthTerm(centreAngle(freqHz, sampleRate), deviceQ) / gainFactor(gainDb);
}

} // namespace dravo
