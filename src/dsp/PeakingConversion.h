#pragma once
// The amplifier's peaking band and the "Audio EQ Cookbook" peaking filter
// that Room EQ Wizard and most measurement tools use have the same shape but
// count their Q differently: the cookbook's Q_rbj equals t * 10^(-|gain|/40),
// where t is the bandwidth term the amplifier derives from its own Q and the
// centre frequency (see PeakingCoefficients). These convert one Q into the
// other so that a filter moved between the two draws the same curve.
#include "FrequencyGrid.h"

namespace dravo {

// The band Q that gives the cookbook filter of `rbjQ` at this centre and
// gain. freqHz must lie strictly between 0 and the Nyquist frequency and the
// Q be positive; anything else gives NaN. At gain 0 both shapes are flat and
// the same formula holds with the gain factor 1.
double deviceQFromRbjQ(double freqHz, double gainDb, double rbjQ, double sampleRate = kDspSampleRate);

// The inverse: the cookbook Q of a band of `deviceQ`.
double rbjQFromDeviceQ(double freqHz, double gainDb, double deviceQ, double sampleRate = kDspSampleRate);

} // namespace dravo
