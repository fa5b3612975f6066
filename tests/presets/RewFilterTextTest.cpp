// Filters moved between REW and an output's bands: what is read, what is
// refused, where each filter lands, and that the way out and back in again
// gives the very same bands.
#include "RewFilterText.h"
#include "PeakingConversion.h"
#include "ValueSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dravo::test {
namespace {

// Only PK lines that are ON are kept. Header lines, an OFF filter, "None" and an OFF shelf (filter
// 13) pass without refusal; tabs, CR-LF, "Filter 12 :" and decimal commas (15000,5 as 15000.5) are
// all read.
TEST(RewFilterText, ReadsPeakingFiltersAndPassesOverEverythingElse)
{
    const std::string text = "Filter Settings file\n"
                             "\n"
                             "Room EQ V5.20\n"
                             "Dated: 3 Mar 2024, 10:41:07\n"
                             "\n"
                             "Notes:front left, 3 seats averaged\n"
                             "\n"
                             "Equaliser: Generic\n"
                             "Averages 1\n"
                             "Filter  1: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  Q  2.00\n"
                             "Filter  2: OFF PK       Fc   200.0 Hz  Gain  -5.0 dB  Q  4.00\n"
                             "Filter  3: ON  None\n"
                             "Filter\t4:\tON\tPK\tFc\t1250\tHz\tGain\t+4.5\tdB\tQ\t0.707\r\n"
                             "Filter 12 : ON PK Fc 15000,5 Hz Gain -12,2 dB Q 10\n"
                             "Filter 13: OFF LS Fc 80 Hz Gain 6.0 dB\n";
    const RewFilterParse parsed = parseRewFilterText(text);
    EXPECT_TRUE(parsed.refused.empty()) << parsed.refused.front();
    const std::vector<RewFilter> expected = {
        {1, 100.0, -3.0, 2.0}, {4, 1250.0, 4.5, 0.707}, {12, 15000.5, -12.2, 10.0}};
    EXPECT_EQ(parsed.peaking, expected);
}

// A bad filter line and a part its refusal message must contain.
struct RefusedLine {
    const char* line;
    const char* reason;
};

TEST(RewFilterText, AnyFilterThatIsNotPeakingRefusesTheWholeText)
{
    const RefusedLine cases[] = {
        {"Filter  3: ON  LS       Fc   100.0 Hz  Gain   5.0 dB",
         "line 2: filter 3 is LS (low shelf); only PK (peaking) filters can be imported"},
        {"Filter  3: ON  HPQ      Fc    40.0 Hz  Q  0.71", "filter 3 is HPQ (high pass with Q); only PK"},
        {"Filter  3: ON  Modal    Fc    45.0 Hz  Gain  -6.0 dB  T60 target  300 ms", "filter 3 is Modal (modal)"},
        {"Filter  3: ON  XYZ      Fc    45.0 Hz", "filter 3 is XYZ; only PK (peaking) filters can be imported"},
        {"Filter  3: ON  PK       Fc   100.0 Hz  Gain  -3.0 dB  BW/60  0.5", "line 2: filter 3 has no Q"},
        {"Filter  3: ON  PK       Fc   1OO Hz  Gain  -3.0 dB  Q  2", "filter 3 has no number for Fc"},
        {"Filter  3: ON  PK       Fc   100 Hz  Gain  -3.0 dB  Q  0", "filter 3 needs Fc and Q above 0"},
        {"Filter  3: AUTO PK      Fc   100 Hz  Gain  -3.0 dB  Q  2", "filter 3 has the state 'AUTO'"},
        {"Filter  3:", "filter 3 has no state"},
    };
    for (const RefusedLine& c : cases) {
        const RewFilterParse parsed =
            parseRewFilterText("Filter  1: ON  PK  Fc 100 Hz  Gain -3.0 dB  Q 2.00\n" + std::string(c.line) + "\n");
        // One refused filter discards the whole text, the good filter 1 too.
        EXPECT_TRUE(parsed.peaking.empty()) << c.line;
        ASSERT_EQ(parsed.refused.size(), 1u) << c.line;
        EXPECT_NE(parsed.refused[0].find(c.reason), std::string::npos) << c.line << " gave: " << parsed.refused[0];
    }

    const RewFilterParse two = parseRewFilterText("Filter 1: ON LS Fc 80 Hz Gain 6 dB\n\nFilter 2: ON PK Fc 100 Hz "
                                                  "Gain -3 dB Q 2\nFilter 3: ON HS Fc 8000 Hz Gain -2 dB\n");
    ASSERT_EQ(two.refused.size(), 2u);
    EXPECT_EQ(two.refused[0], "line 1: filter 1 is LS (low shelf); only PK (peaking) filters can be imported");
    EXPECT_EQ(two.refused[1], "line 4: filter 3 is HS (high shelf); only PK (peaking) filters can be imported");
}

// A row as resetBands leaves it for eqSize bands; the tests treat these bands as free.
BandRow flatRow(int eqSize)
{
    BandRow row{};
    resetBands(row, eqSize);
    return row;
}

// Only frequency, gain and Q are set; every other field keeps EqBand's default.
EqBand band(int freq, float gain, float q)
{
    EqBand b;
    b.freq = freq;
    b.eqGain = gain;
    b.eqFactor = q;
    return b;
}

struct RowCase {
    const char* what;
    int eqSize;
    // Pairs of band index and the band placed there.
    std::vector<std::pair<int, EqBand>> bands; // set on a flat row
};

TEST(RewFilterText, ExportedBandsImportIntoAFlatRowUnchanged)
{
    RowCase everyBand{"all 31 bands in use", 31, {}};
    // Gain and Q go through the quantizers so each lies on the device's steps; the last band (i =
    // 30) is 19850 Hz, +11.1 dB and Q 28.304 before quantizing.
    for (int i = 0; i < 31; ++i) {
        const auto k = static_cast<float>(i);
        everyBand.bands.push_back(
            {i, band(20 + i * 661, quantizeBandGain(-18.0f + 0.97f * k), quantizeQ(0.404f + 0.93f * k))});
    }

    const RowCase cases[] = {
        {"a few bands at the range's ends",
         10,
         {{0, band(20, -18.0f, 0.404f)}, {4, band(20000, 12.0f, 28.852f)}, {9, band(1000, 0.1f, 5.8f)}}},
        {"narrow cuts low down, wide boosts high up",
         31,
         {{2, band(31, -9.5f, 17.321f)},
          {7, band(45, -0.3f, 28.0f)},
          {25, band(12500, 7.7f, 0.5f)},
          {30, band(19000, 3.3f, 1.234f)}}},
        everyBand,
    };
    for (const RowCase& c : cases) {
        BandRow original = flatRow(c.eqSize);
        for (const auto& [index, b] : c.bands)
            original[index] = b;
        // Out to text, read back, then placed in a fresh flat row: every band must come back
        // unchanged, Q included after its conversion both ways.
        const std::string text = exportRewFilters(original, c.eqSize);
        const RewFilterParse parsed = parseRewFilterText(text);
        ASSERT_TRUE(parsed.refused.empty()) << c.what << "\n" << text;
        // One filter per band set, so the flat bands are not exported.
        ASSERT_EQ(parsed.peaking.size(), c.bands.size()) << c.what << "\n" << text;

        const BandImport imported = importRewFilters(flatRow(c.eqSize), c.eqSize, parsed.peaking);
        ASSERT_TRUE(imported.ok) << c.what << ": " << imported.error;
        // No notes: nothing was clamped on the way back.
        EXPECT_TRUE(imported.notes.empty()) << c.what << ": " << imported.notes.front();
        for (int i = 0; i < c.eqSize; ++i) {
            EXPECT_EQ(imported.row[i].freq, original[i].freq) << c.what << " band " << i;
            EXPECT_EQ(imported.row[i].eqGain, original[i].eqGain) << c.what << " band " << i;
            EXPECT_EQ(imported.row[i].eqFactor, original[i].eqFactor) << c.what << " band " << i;
        }
        // The whole-row comparison also covers fields beyond frequency, gain and Q.
        EXPECT_EQ(imported.row, original) << c.what;
    }
}

TEST(RewFilterText, ExportLeavesOutFlatDisabledAllpassAndUnusedBands)
{
    BandRow row = flatRow(31);
    row[0] = band(100, -3.0f, 2.0f);
    row[1] = band(200, -3.0f, 2.0f);
    row[1].enable = 0;
    row[2] = band(300, 0.0f, 2.0f);
    row[3] = band(400, 0.0f, 2.0f);
    row[3].type = 1;
    row[5] = band(600, 4.0f, 1.0f);
    row[12] = band(1300, 4.0f, 1.0f);
    // Band 1 is disabled, band 2 is at 0 dB, band 3 is type 1 and band 12 lies past eqSize 12, so
    // only bands 0 and 5 are exported, as filters 1 and 6: a filter's number is its band index
    // plus 1.
    const RewFilterParse parsed = parseRewFilterText(exportRewFilters(row, 12));
    ASSERT_EQ(parsed.peaking.size(), 2u);
    EXPECT_EQ(parsed.peaking[0].number, 1);
    EXPECT_EQ(parsed.peaking[1].number, 6);
}

TEST(RewFilterText, ImportedBandTakesTheConvertedQ)
{
    const BandImport imported = importRewFilters(flatRow(31), 31, {{1, 1000.0, 6.0, 2.0}});
    ASSERT_TRUE(imported.ok) << imported.error;
    const EqBand& b = imported.row[0];
    EXPECT_EQ(b.freq, 1000);
    EXPECT_EQ(b.eqGain, 6.0f);
    // REW's Q is not the band's Q: it is converted through deviceQFromRbjQ and quantized, and the
    // next line checks that this changed it.
    EXPECT_EQ(b.eqFactor, quantizeQ(static_cast<float>(deviceQFromRbjQ(1000.0, 6.0, 2.0))));
    EXPECT_NE(b.eqFactor, 2.0f);
    EXPECT_EQ(b.enable, 1);
    EXPECT_EQ(b.type, 0);
}

TEST(RewFilterText, EachFilterTakesItsOwnBandWhenFreeOtherwiseTheFirstFreeOne)
{
    struct Case {
        const char* what;
        std::vector<int> taken;   // bands already in use
        std::vector<int> numbers; // filter numbers, in order
        std::vector<int> bands;   // where each one lands
    };
    // Filter n wants band n-1. Filter 3 finds band 2 taken and takes the first free band, 0.
    // Filter 40 is past the row and filter 0 has no own band, so they take bands 0 and 1. Filter 5
    // skips band 0, the own band of filter 1. A repeated 2 takes band 1 first, then band 0.
    const Case cases[] = {
        {"own bands", {}, {3, 1, 7}, {2, 0, 6}},
        {"own band taken", {2}, {3}, {0}},
        {"a number beyond the row", {}, {40, 0}, {0, 1}},
        {"a filter moving aside leaves the numbered band to its filter", {4}, {5, 1}, {1, 0}},
        {"the same number twice", {}, {2, 2}, {1, 0}},
    };
    for (const Case& c : cases) {
        BandRow row = flatRow(10);
        for (int t : c.taken)
            row[t] = band(500, 2.0f, 1.0f);
        std::vector<RewFilter> filters;
        for (int n : c.numbers)
            filters.push_back({n, 100.0 * n + 50.0, -2.0, 1.0});
        const BandImport imported = importRewFilters(row, 10, filters);
        ASSERT_TRUE(imported.ok) << c.what << ": " << imported.error;
        for (std::size_t i = 0; i < filters.size(); ++i)
            EXPECT_EQ(imported.row[c.bands[i]].freq, static_cast<int>(filters[i].fcHz)) << c.what << " filter " << i;
        std::vector<int> changed = c.bands;
        std::sort(changed.begin(), changed.end());
        // changedBands is expected in ascending band order.
        EXPECT_EQ(imported.changedBands, changed) << c.what;
        for (int t : c.taken)
            EXPECT_EQ(imported.row[t], row[t]) << c.what;
    }
}

TEST(RewFilterText, MoreFiltersThanFreeBandsChangeNothing)
{
    // Six used bands and an all-pass band leave one of eight free, so two filters do not fit and
    // the row is returned unchanged.
    BandRow row = flatRow(8);
    for (int i = 0; i < 6; ++i)
        row[i] = band(100 * (i + 1), -1.0f, 1.0f);
    row[6].type = 1; // an all-pass band is not free either
    const std::vector<RewFilter> filters = {{1, 100.0, -3.0, 2.0}, {2, 200.0, -3.0, 2.0}};
    const BandImport imported = importRewFilters(row, 8, filters);
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.row, row);
    EXPECT_TRUE(imported.changedBands.empty());
    EXPECT_EQ(imported.error, "2 filters do not fit into the 1 free bands of this output (a free band is a "
                              "peaking band at 0 dB)");
}

TEST(RewFilterText, ValuesBeyondTheAmplifiersRangesAreClampedAndReported)
{
    // Each of the first six filters breaks one limit: frequency low and high, gain low and high, Q
    // low and high.
    const std::vector<RewFilter> filters = {
        {1, 10.0, -3.0, 2.0},    {2, 25000.0, -3.0, 2.0}, {3, 1000.0, -25.0, 2.0}, {4, 1000.0, 15.0, 2.0},
        {5, 1000.0, -3.0, 0.05}, {6, 1000.0, -3.0, 60.0}, {7, 99.6, 12.04, 2.0},
    };
    const BandImport imported = importRewFilters(flatRow(31), 31, filters);
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.row[0].freq, 20);
    EXPECT_EQ(imported.row[1].freq, 20000);
    EXPECT_EQ(imported.row[2].eqGain, -18.0f);
    EXPECT_EQ(imported.row[3].eqGain, 12.0f);
    EXPECT_EQ(imported.row[4].eqFactor, 0.404f);
    EXPECT_EQ(imported.row[5].eqFactor, 28.852f);
    EXPECT_EQ(imported.row[6].freq, 100);
    EXPECT_EQ(imported.row[6].eqGain, 12.0f);

    const std::vector<std::string> expectedStart = {
        "filter 1: Fc 10 Hz clamped to 20 Hz",         "filter 2: Fc 25000 Hz clamped to 20000 Hz",
        "filter 3: gain -25.0 dB clamped to -18.0 dB", "filter 4: gain +15.0 dB clamped to +12.0 dB",
        "filter 5: Q 0.05 needs a band Q of ",         "filter 6: Q 60 needs a band Q of ",
    };
    ASSERT_EQ(imported.notes.size(), expectedStart.size()); // rounding 99.6 Hz and 12.04 dB is no clamp
    for (std::size_t i = 0; i < expectedStart.size(); ++i)
        EXPECT_EQ(imported.notes[i].rfind(expectedStart[i], 0), 0u) << imported.notes[i];
    // A Q note starts with the band Q the conversion asks for, so only its start and the clamped
    // value are checked.
    EXPECT_NE(imported.notes[4].find("clamped to 0.404"), std::string::npos) << imported.notes[4];
    EXPECT_NE(imported.notes[5].find("clamped to 28.852"), std::string::npos) << imported.notes[5];
}

} // namespace
} // namespace dravo::test
