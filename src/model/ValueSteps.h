#pragma once
// The finest step the amplifier takes for each kind of value. An edit is
// rounded to it (to the nearest step) the moment it is made, so the page
// shows, the amplifier plays and a saved profile holds one and the same
// number: a band dragged to 3.957 dB becomes 4.0 dB everywhere, not 4.0 on
// the page, 3.9 on the wire and 3.957 in the file.
#include <cmath>

namespace dravo {

inline constexpr float kBandGainStepsPerDb = 10.0f; // 0.1 dB
inline constexpr float kQStepsPerUnit = 1000.0f;    // 0.001
inline constexpr float kLevelStepsPerDb = 100.0f;   // 0.01 dB
inline constexpr float kDelayStepsPerMs = 1000.0f;  // 0.001 ms

// The nearest multiple of 1 / stepsPerUnit, as the float nearest to that
// decimal. Non-finite values pass unchanged (the range clamps deal with them).
inline float roundToStep(float value, float stepsPerUnit)
{
    if (!std::isfinite(value))
        return value;
    return static_cast<float>(std::round(static_cast<double>(value) * stepsPerUnit) / stepsPerUnit);
}

inline float quantizeBandGain(float db) { return roundToStep(db, kBandGainStepsPerDb); }
inline float quantizeQ(float q) { return roundToStep(q, kQStepsPerUnit); }
inline float quantizeLevel(float db) { return roundToStep(db, kLevelStepsPerDb); }
inline float quantizeDelayMs(float ms) { return roundToStep(ms, kDelayStepsPerMs); }

} // namespace dravo
