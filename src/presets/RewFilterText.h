#pragma once
// Equaliser filters moved between Room EQ Wizard and an output's bands, in
// REW's filter settings text:
//   Filter  1: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  Q  2.00
// REW's Q is the cookbook peaking Q; the bands' Q is converted on the way
// in and out (see PeakingConversion.h), so the curve stays the same.
#include "EqBand.h"

#include <string>
#include <string_view>
#include <vector>

namespace dravo {

// One peaking filter as REW numbers and describes it.
struct RewFilter {
    int number = 0;
    double fcHz = 0.0;
    double gainDb = 0.0;
    double q = 0.0; // REW's (cookbook) Q

    friend bool operator==(const RewFilter&, const RewFilter&) = default;
};

// The peaking filters of a text, and one sentence per filter that cannot be
// brought over ("line 7: filter 3 is LS (low shelf); only PK (peaking)
// filters can be imported"). Filters switched off and of type None are
// skipped, as are lines that are no filter at all (REW's header lines).
// Nothing is half imported: when anything is refused, `peaking` is empty.
struct RewFilterParse {
    std::vector<RewFilter> peaking;
    std::vector<std::string> refused;
};

RewFilterParse parseRewFilterText(std::string_view text);

// The output's bands with the filters put in, or why they do not fit.
// `changedBands` are band indexes, ascending; `notes` name every value that
// had to be clamped to what the amplifier takes. Not ok: `row` is the
// current row unchanged and `error` says why.
struct BandImport {
    bool ok = false;
    BandRow row{};
    std::vector<int> changedBands;
    std::vector<std::string> notes;
    std::string error;
};

// Each filter takes a free band of the first eqSize (a peaking band at
// 0 dB): filter N its own band N-1 when that one is free, otherwise the first
// free band left. The band becomes an enabled peaking band at the filter's
// frequency (whole Hz), gain (0.1 dB steps) and converted Q (0.001 steps).
BandImport importRewFilters(const BandRow& current, int eqSize, const std::vector<RewFilter>& filters);

// The enabled peaking bands with a gain among the first eqSize, as filter
// settings text REW reads, each numbered by its band (index + 1), after a
// few header lines REW passes over. Read back with importRewFilters into a
// flat row, it gives exactly these bands.
std::string exportRewFilters(const BandRow& row, int eqSize);

} // namespace dravo
