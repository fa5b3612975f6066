#pragma once
// The measurements an installer loaded for the outputs, remembered next to
// the profile they were tuned with, in a file of their own beside it
// ("tune.spf" -> "tune.spf.measurements.json"). The profile formats stay as
// the amplifier's other tools know them; a profile without its side file
// simply has no measurements.
#include "MeasuredResponse.h"
#include "ModelSizes.h"

#include <array>
#include <optional>
#include <string>

namespace dravo {

// One output's measurement as the user set it up: the points, the file they
// came from, how it is smoothed and the level it is lined up by
// (nullopt = automaticOffsetDb of the smoothed curve).
struct OutputMeasurement {
    MeasuredResponse response;
    std::string sourceName;
    Smoothing smoothing = kDefaultSmoothing;
    std::optional<double> offsetDb;

    friend bool operator==(const OutputMeasurement&, const OutputMeasurement&) = default;
};

// Indexed by output 0..11.
using OutputMeasurements = std::array<std::optional<OutputMeasurement>, kOutputCount>;

std::string measurementSidePath(const std::string& profilePath);

// Writes the side file of `profilePath` through a temporary file, so a
// failed save leaves the old one whole. Without any measurement it removes
// the side file instead: a measurement of an earlier tune must not come back
// with this one. False with the reason in `error` (if given) on failure.
bool saveMeasurementSideFile(const std::string& profilePath, const OutputMeasurements& m, std::string* error);

// The measurements saved with `profilePath`: nullopt with `error` cleared
// when there is no side file, nullopt with the reason in `error` when it
// cannot be read or is damaged in any way.
std::optional<OutputMeasurements> loadMeasurementSideFile(const std::string& profilePath, std::string* error);

} // namespace dravo
