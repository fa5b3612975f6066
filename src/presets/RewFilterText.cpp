/*
 * Reads and writes REW filter-settings text for one output's equaliser bands. parseRewFilterText
 * splits the text into lines and hands each to a LineReader. The reader keeps only enabled PK
 * filters and records a numbered refusal for any other filter line, and a single refusal discards
 * every accepted filter. importRewFilters places the filters into free bands of a copy of the row,
 * preferring each filter's own number, and converts Fc, gain and Q to band values, noting each
 * clamp. exportRewFilters writes the enabled, non-flat peaking bands back as filter lines,
 * converting each band's Q to an RBJ Q.
 */
#include "RewFilterText.h"

#include "BandDesign.h"
#include "PeakingConversion.h"
#include "ValueRanges.h"
#include "ValueSteps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace dravo {

namespace {

// REW's filter types other than peaking, named for the refusal.
struct FilterTypeName {
    std::string_view code;
    std::string_view description;
};

// Used only to describe a refused type; a type not listed here is refused with its bare code.
constexpr FilterTypeName kOtherFilterTypes[] = {
    {"LP", "low pass"},
    {"HP", "high pass"},
    {"LPQ", "low pass with Q"},
    {"HPQ", "high pass with Q"},
    {"LP1", "first-order low pass"},
    {"HP1", "first-order high pass"},
    {"LS", "low shelf"},
    {"HS", "high shelf"},
    {"LSC", "low shelf"},
    {"HSC", "high shelf"},
    {"LSQ", "low shelf with Q"},
    {"HSQ", "high shelf with Q"},
    {"NO", "notch"},
    {"AP", "all pass"},
    {"BP", "band pass"},
    {"Modal", "modal"},
};

// Lengths must match, then each pair of characters is compared with bit 0x20 set, so "on", "On"
// and "ON" all match.
bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (true) {
        // Space, tab and carriage return separate words, so CRLF text splits the same as LF text.
        pos = line.find_first_not_of(" \t\r", pos);
        if (pos == std::string_view::npos)
            return out;
        // When no separator follows, find_first_of returns npos and min turns it into the end of
        // the line.
        const std::size_t end = std::min(line.size(), line.find_first_of(" \t\r", pos));
        out.push_back(line.substr(pos, end - pos));
        pos = end;
    }
}

// A decimal number, with a point or (as REW writes it in some locales) a comma.
std::optional<double> numberOf(std::string_view word)
{
    std::string text(word);
    // A comma becomes the decimal point only when there is no point: "1,5" reads as 1.5, while
    // "1.234,5" keeps its comma and fails.
    if (text.find('.') == std::string::npos)
        std::replace(text.begin(), text.end(), ',', '.');
    // from_chars takes no leading '+', so one is stripped: "+3.0" reads as 3.0, while a lone "+"
    // stays and fails.
    if (text.size() > 1 && text.front() == '+')
        text.erase(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be a number, and infinity or NaN is refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "3:" or "3" then ":" after "Filter": the filter's number and the words
// after it; nullopt for a line that is no filter.
std::optional<int> filterNumber(const std::vector<std::string_view>& w, std::size_t& next)
{
    if (w.size() < 2 || !sameWord(w[0], "Filter"))
        return std::nullopt;
    std::string_view number = w[1];
    next = 2;
    // Both "Filter 3:" and "Filter 3 :" are accepted. "Filter 3" with no colon is no filter line
    // at all, and is skipped without a refusal.
    if (number.ends_with(':'))
        number.remove_suffix(1);
    else if (w.size() > 2 && w[2] == ":")
        next = 3;
    else
        return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The number must be the whole word, so "3a:" is no filter line.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return n;
}

std::string formatted(const char* format, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One reader per line; it keeps the line number and the filter number for its refusals and appends
// to the shared parse result.
class LineReader {
public:
    LineReader(int line, RewFilterParse& out) : mLine(line), mOut(out) {}

    void read(std::string_view text)
    {
        const std::vector<std::string_view> w = words(text);
        std::size_t next = 0;
        const std::optional<int> number = filterNumber(w, next);
        // Headers, notes and blank lines are skipped silently.
        if (!number)
            return;
        mNumber = *number;
        if (next >= w.size())
            return refuse("has no state (ON or OFF)");
        // OFF filters and type None are skipped without a refusal.
        if (sameWord(w[next], "OFF"))
            return;
        if (!sameWord(w[next], "ON"))
            return refuse("has the state '" + std::string(w[next]) + "'; expected ON or OFF");
        if (++next >= w.size())
            return refuse("has no type");
        const std::string_view type = w[next];
        if (sameWord(type, "None"))
            return;
        if (!sameWord(type, "PK"))
            return refuseType(type);

        RewFilter f{mNumber, 0.0, 0.0, 0.0};
        // The first value that is missing or unreadable records its own refusal and ends the line,
        // so a line yields at most one refusal.
        if (!value(w, next, "Fc", f.fcHz) || !value(w, next, "Gain", f.gainDb) || !value(w, next, "Q", f.q))
            return;
        // Gain may be any finite number, but an Fc or Q of 0 or below is refused.
        if (!(f.fcHz > 0.0) || !(f.q > 0.0))
            return refuse("needs Fc and Q above 0");
        mOut.peaking.push_back(f);
    }

private:
    void refuse(const std::string& why)
    {
        mOut.refused.push_back("line " + std::to_string(mLine) + ": filter " + std::to_string(mNumber) + " " + why);
    }

    void refuseType(std::string_view type)
    {
        const auto known = std::find_if(std::begin(kOtherFilterTypes), std::end(kOtherFilterTypes),
                                        [&](const FilterTypeName& t) { return sameWord(t.code, type); });
        std::string name(type);
        if (known != std::end(kOtherFilterTypes))
            name += " (" + std::string(known->description) + ")";
        refuse("is " + name + "; only PK (peaking) filters can be imported");
    }

    // The number after `key` somewhere past the type.
    bool value(const std::vector<std::string_view>& w, std::size_t from, std::string_view key, double& out)
    {
        // The search starts after the type word, and the first matching key wins. A key followed
        // by something other than a number, as in "Gain dB", is refused without looking further.
        for (std::size_t i = from + 1; i < w.size(); ++i) {
            if (!sameWord(w[i], key))
                continue;
            const std::optional<double> v = i + 1 < w.size() ? numberOf(w[i + 1]) : std::nullopt;
            if (!v) {
                refuse("has no number for " + std::string(key));
                return false;
            }
            out = *v;
            return true;
        }
        refuse("has no " + std::string(key));
        return false;
    }

    int mLine;
    int mNumber = 0;
    RewFilterParse& mOut;
};

// One filter turned into a band, with a note for every value clamped.
EqBand bandOf(const RewFilter& f, std::vector<std::string>& notes)
{
    const std::string who = "filter " + std::to_string(f.number) + ": ";
    EqBand band;
    band.enable = 1;
    band.type = 0;

    // Rounding and clamping to ±1e9 keep the int cast in range before the range clamp. Fc 1000.4
    // becomes 1000 with no note, because only the range clamp adds one.
    const double hz = std::clamp(std::round(f.fcHz), -1e9, 1e9);
    band.freq = ranges::kFrequencyHz.clamp(static_cast<int>(hz));
    if (band.freq != static_cast<int>(hz))
        notes.push_back(who + "Fc " + formatted("%g", f.fcHz) + " Hz clamped to " + std::to_string(band.freq) + " Hz");

    // Gain is bounded before the float cast, quantized, then range-clamped. The note compares
    // against the quantized gain, so quantizing alone adds no note.
    const float gain = quantizeBandGain(static_cast<float>(std::clamp(f.gainDb, -1e6, 1e6)));
    // Adding 0.0f turns a clamped -0 into +0.
    band.eqGain = ranges::kBandGainDb.clamp(gain) + 0.0f; // no -0 dB
    if (band.eqGain != gain)
        notes.push_back(who + "gain " + formatted("%+.1f", f.gainDb) + " dB clamped to " +
                        formatted("%+.1f", band.eqGain) + " dB");

    // The band Q is derived from the band's final, clamped frequency and gain, not the filter's
    // raw ones.
    const double wanted = deviceQFromRbjQ(band.freq, band.eqGain, f.q);
    const float q = quantizeQ(static_cast<float>(std::clamp(wanted, 0.0, 1e6)));
    band.eqFactor = ranges::kBandQ.clamp(q);
    if (band.eqFactor != q)
        notes.push_back(who + "Q " + formatted("%g", f.q) + " needs a band Q of " + formatted("%.3f", wanted) +
                        ", clamped to " + formatted("%.3f", band.eqFactor));
    return band;
}

// The enable flag is not checked: any peaking band at 0 dB counts as free.
bool isFree(const EqBand& b)
{
    return b.type == kBandPeaking && b.eqGain == 0.0f;
}

} // namespace

RewFilterParse parseRewFilterText(std::string_view text)
{
    RewFilterParse out;
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.size(), text.find('\n', pos));
        // Lines are numbered from 1. After a trailing newline pos passes the end, so no empty last
        // line is read.
        LineReader(++line, out).read(text.substr(pos, end - pos));
        pos = end + 1;
    }
    // One refused line drops every accepted filter, so nothing is imported from a partly usable
    // file.
    if (!out.refused.empty())
        out.peaking.clear();
    return out;
}

BandImport importRewFilters(const BandRow& current, int eqSize, const std::vector<RewFilter>& filters)
{
    BandImport result;
    // The row starts as the current one, so each early return hands back an unchanged row with ok
    // still false.
    result.row = current;
    for (const RewFilter& f : filters) {
        // Every filter is checked before any band is touched.
        if (!std::isfinite(f.fcHz) || !std::isfinite(f.gainDb) || !std::isfinite(f.q) || !(f.q > 0.0)) {
            result.error = "filter " + std::to_string(f.number) + " has no usable Fc, gain or Q";
            return result;
        }
    }

    const int size = std::clamp(eqSize, 0, kBandsPerOutput);
    std::array<bool, kBandsPerOutput> open{};
    int freeCount = 0;
    for (int b = 0; b < size; ++b) {
        open[b] = isFree(current[b]);
        freeCount += open[b] ? 1 : 0;
    }
    // This count check guarantees that the second pass below always finds an open band.
    if (static_cast<int>(filters.size()) > freeCount) {
        result.error = std::to_string(filters.size()) + " filters do not fit into the " + std::to_string(freeCount) +
                       " free bands of this output (a free band is a peaking band at 0 dB)";
        return result;
    }

    // Each filter into its own band first, so that a filter placed further
    // down never takes the band another one is numbered for.
    std::vector<int> bandFor(filters.size(), -1);
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // Filter numbers are 1-based, so filter 3 goes to band index 2. With a duplicate number,
        // the first filter gets the band and the next waits for the second pass.
        const int own = filters[i].number - 1;
        if (own >= 0 && own < size && open[own]) {
            bandFor[i] = own;
            open[own] = false;
        }
    }
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (bandFor[i] >= 0)
            continue;
        // Takes the lowest open band. With bands 0 to 3 free and two filters numbered 2, the first
        // gets band 1 and the second gets band 0.
        bandFor[i] = static_cast<int>(std::find(open.begin(), open.begin() + size, true) - open.begin());
        open[bandFor[i]] = false;
    }

    for (std::size_t i = 0; i < filters.size(); ++i) {
        result.row[bandFor[i]] = bandOf(filters[i], result.notes);
        result.changedBands.push_back(bandFor[i]);
    }
    // changedBands is sorted ascending, whatever order the filters came in.
    std::sort(result.changedBands.begin(), result.changedBands.end());
    result.ok = true;
    return result;
}

std::string exportRewFilters(const BandRow& row, int eqSize)
{
    std::string text = "Filter Settings file\n"
                       "\n"
                       "Notes: equaliser bands of one output, from dravo-tune\n"
                       "\n"
                       "Equaliser: Generic\n"
                       "\n";
    const int size = std::clamp(eqSize, 0, kBandsPerOutput);
    for (int b = 0; b < size; ++b) {
        const EqBand& band = row[b];
        // Disabled, non-peaking and flat bands are left out; flat peaking bands are exactly the
        // ones import treats as free.
        if (band.enable != 1 || band.type != kBandPeaking || band.eqGain == 0.0f)
            continue;
        const double q = rbjQFromDeviceQ(band.freq, band.eqGain, band.eqFactor);
        // Six decimals of Q bring the band's Q back to its 0.001 step.
        char line[160];
        // Each filter is numbered by its band index plus one, so importing the text places it back
        // into the same band when that band is free.
        std::snprintf(line, sizeof line, "Filter %2d: ON  PK       Fc %7d Hz  Gain %5.1f dB  Q %9.6f\n", b + 1,
                      band.freq, static_cast<double>(band.eqGain), q);
        text += line;
    }
    return text;
}

} // namespace dravo
