#pragma once
// What each kind of value may be, and the fixed-point form it travels in.
// The model's clamps, the intake of device reports, the curve's axes, the
// page's slider ranges and the profile reader all take their bounds from
// here, so a bound is changed in one line. Header only, no dependencies:
// every library may include it.
#include <cstdint>

namespace dravo::ranges {

// An inclusive range.
template <class T>
struct Range {
    T low;
    T high;

    constexpr bool contains(T v) const { return v >= low && v <= high; }
    // NaN is not ordered: it comes back unchanged, as std::clamp would give it.
    constexpr T clamp(T v) const { return v < low ? low : (v > high ? high : v); }
};

// ---- Value ranges --------------------------------------------------------

// Crossover corners, band centres and the graph's frequency axis.
inline constexpr Range<int> kFrequencyHz{20, 20000};

// Quality factor of a parametric band.
inline constexpr Range<float> kBandQ{0.404f, 28.852f};

// Band gain: what the user can set, in tenths of a dB and in dB. The top
// of the wire form (kEqGainWireTopDb) lies above it.
inline constexpr Range<int> kBandGainTenths{-180, 120};
inline constexpr Range<float> kBandGainDb{kBandGainTenths.low / 10.0f, kBandGainTenths.high / 10.0f};

// Output level in dB; the bottom is shown as "off". The slider counts tenths.
inline constexpr Range<float> kOutputLevelDb{-60.0f, 0.0f};
inline constexpr Range<int> kOutputLevelTenths{-600, 0};

// Output delay in milliseconds.
inline constexpr Range<float> kDelayMs{0.0f, 15.0f};

// Main volume: the user's step (0 shown as "off"), the level in dB the steps
// span, and the attenuation the device takes.
inline constexpr Range<int> kMainVolumeStep{0, 40};
inline constexpr Range<double> kMainVolumeDb{-60.0, 6.0};
inline constexpr Range<int> kMainVolumeAttenuationDb{0, 66};

// Noise-gate values travel as indexes.
inline constexpr Range<int> kNoiseGateThresholdIndex{0, 31};
inline constexpr Range<int> kNoiseGateDrcGainIndex{0, 48};

// ---- Wire scalings --------------------------------------------------------

// Equaliser gain travels offset by +18 dB, its whole part in 5 bits: the
// wire reaches from -18 dB to +13.9 dB.
inline constexpr float kEqGainOffsetDb = 18.0f;
inline constexpr float kEqGainWireTopDb = 13.9f;

// Decimal units of the split forms: whole byte, then the fraction in these.
inline constexpr int kOutputLevelWireScale = 100; // hundredths of a dB
inline constexpr int kDelayWireScale = 1000;      // thousandths of a ms
inline constexpr int kBandQWireScale = 1000;      // thousandths
inline constexpr int kInputBandQWireScale = 100;  // hundredths

// The compressor threshold is counted from -100 dB so that it is never negative.
inline constexpr float kCompressorThresholdOffsetDb = 100.0f;
// The input noise level is counted from -100 dB(u).
inline constexpr int kInputNoiseOffsetDb = 100;
// The vice channel's gain step that means 0 dB.
inline constexpr int kViceGainZeroStep = 32;
// The noise gate's DRC gain index that means 0 dB.
inline constexpr int kNoiseGateDrcGainZeroIndex = 32;

} // namespace dravo::ranges
