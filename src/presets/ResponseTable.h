#pragma once
// The response curves of a record as text: rounded for a person at a
// terminal, or at full precision for scripts and spreadsheets.
#include "SenceConfig.h"

#include <string>

namespace dravo {

enum class TableFormat { Human, Tsv, Csv };

// The curve's phase shares the dB scale: 12 units are 180 degrees.
inline constexpr double kDegreesPerPhaseUnit = 180.0 / 12.0;

// One output's curve (0..11), drawn with the output's own equaliser bypass:
// frequency_hz, gain_db, phase_deg per point. Human is a "# TITLE: ..." line
// and rounded rows; Tsv and Csv are a header line and every number with
// %.17g, so they read back to the very doubles (the title is not written).
// Empty for an output outside 0..11.
std::string formatOutputCurve(const SenceConfig& record, int output, TableFormat format, const std::string& title);

// All twelve outputs at full precision, one row per point:
// "frequency_hz,ch1_gain_db,ch1_phase_deg,...,ch12_phase_deg" then the rows.
std::string responsesCsv(const SenceConfig& record);

} // namespace dravo
