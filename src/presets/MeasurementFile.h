#pragma once
// Reading a microphone measurement: Room EQ Wizard's text export ("*" comment
// lines, then frequency, SPL and optionally phase per line) or a plain CSV
// with one header line. Numbers are separated by spaces, tabs or commas in
// any mix; the points may come in any order and are sorted on reading.
#include "MeasuredResponse.h"

#include <optional>
#include <string>
#include <string_view>

namespace dravo {

// A real sweep has a few thousand points, a fine one some tens of
// thousands; anything beyond this is refused rather than read.
inline constexpr int kMaxMeasurementPoints = 100000;

// Either a response or why not: `error` is one sentence for the user
// ("line 12: 'abc' is not a number") and `line` the 1-based line of the
// file it names, 0 when the fault is not on one line.
struct MeasurementRead {
    std::optional<MeasuredResponse> response;
    int line = 0;
    std::string error;
};

MeasurementRead parseMeasurementText(std::string_view text);

// The same for a file, which can also fail to open or be no text at all.
MeasurementRead readMeasurementFile(const std::string& path);

} // namespace dravo
