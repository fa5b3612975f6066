#pragma once
// A microphone measurement of an output (from Room EQ Wizard or a CSV file)
// as the curve display draws it: smoothed onto the standard grid, lifted to
// 0 dB, and with the output's filters added the response the car is
// expected to have after the tune.
#include "FrequencyGrid.h"

#include <vector>

namespace dravo {

// The points as measured: hz ascending without duplicates, db and (when
// hasPhase) phaseDeg of the same length; phaseDeg is empty otherwise.
struct MeasuredResponse {
    std::vector<double> hz;
    std::vector<double> db;
    std::vector<double> phaseDeg;
    bool hasPhase = false;

    friend bool operator==(const MeasuredResponse&, const MeasuredResponse&) = default;
};

// The width of the smoothing window as 1/N octave; None draws the raw points.
enum class Smoothing : int { None = 0, Twelfth = 12, Sixth = 6, Third = 3 };

inline constexpr Smoothing kDefaultSmoothing = Smoothing::Sixth;

// The measurement on the standard grid. Smoothed, a grid point is the power
// average of the raw points within 1/N octave centred on it; a window that
// holds no raw point, and Smoothing::None, interpolate linearly in log
// frequency between the neighbouring raw points. Grid points below the first
// or above the last measured frequency are NaN, which the display leaves out.
CurveGrid measurementOnGrid(const MeasuredResponse& m, Smoothing s);

// The level that lines a measurement up with the 0 dB line: the mean of the
// grid values from 200 Hz to 2 kHz, NaN left out; 0 when there are none.
double automaticOffsetDb(const CurveGrid& onGrid);

// What the car should measure with the output's filters in place:
// measured - offset + filter, point by point; NaN where nothing was measured.
void predictedResponse(const CurveGrid& measuredOnGrid, double offsetDb, const CurveGrid& filterMagnitudeDb,
                       CurveGrid& out);

} // namespace dravo
