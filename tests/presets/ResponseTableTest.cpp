/*
 * Tests text tables of the drawn response curves: responsesCsv with a gain and phase column pair
 * for every output, and formatOutputCurve for one output as CSV, TSV or a titled, rounded table.
 * Each table is parsed back and compared with the curve computeChannelCurve draws for the same
 * record, bit for bit for CSV and TSV and within rounding for the rounded table. Outputs are
 * indexed from 0 in calls and from 1 in column names.
 */
#include "ResponseTable.h"
#include "SenceCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace dravo;

namespace {

using Rows = std::vector<std::vector<double>>;

// The header line, then every row's numbers as strtod reads them; a field
// strtod does not take whole fails the test.
Rows parseTable(const std::string& text, char separator, std::string& header)
{
    std::istringstream in(text);
    std::getline(in, header);
    Rows rows;
    // getline yields no extra empty line after a final newline, so the row count is the number of
    // lines after the header.
    for (std::string line; std::getline(in, line);) {
        std::vector<double> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, separator);) {
            char* end = nullptr;
            row.push_back(std::strtod(field.c_str(), &end));
            EXPECT_EQ(*end, '\0') << "field '" << field << "'";
        }
        rows.push_back(row);
    }
    return rows;
}

bool bitEqual(double a, double b)
{
    // Compares bit patterns, so 0.0 and -0.0 differ and a NaN equals itself, which == would not
    // give; this proves the text round-trips exactly.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Outputs 1 and 2 with the same +6 dB band at 1 kHz and no crossover; only
// output 1 has its equaliser on. Output 3 has a band and a crossover, so
// its phase is far from flat.
SenceConfig tunedRecord()
{
    SenceConfig r;
    for (int c : {0, 1}) {
        r.channels[c].crossover = Crossover{};
        r.bands[c][5] = EqBand{6.0f, 2.0f, 1000, 1, 0};
    }
    r.channels[0].bypass = 0;
    // Output 2 is drawn bypassed, which the second test relies on.
    r.channels[1].bypass = 1;
    r.channels[2].crossover = Crossover::build(80, 4, 3000, 2, kFilterLinkwitzRiley);
    r.bands[2][3] = EqBand{-9.5f, 4.3f, 250, 1, 0};
    r.channels[2].bypass = 0;
    return r;
}

std::unique_ptr<ChannelCurve> drawn(const SenceConfig& r, int c)
{
    auto curve = std::make_unique<ChannelCurve>();
    // The bypass flag is taken from the record, the rule the export must follow for each output.
    computeChannelCurve(r, c, r.channels[c].bypass == 1, *curve);
    return curve;
}

TEST(ResponsesCsv, ReadsBackToTheVeryDoublesOfEveryOutput)
{
    const SenceConfig r = tunedRecord();
    std::string header;
    const Rows rows = parseTable(responsesCsv(r), ',', header);

    std::string expectedHeader = "frequency_hz";
    for (int c = 1; c <= kOutputCount; ++c)
        expectedHeader += ",ch" + std::to_string(c) + "_gain_db,ch" + std::to_string(c) + "_phase_deg";
    EXPECT_EQ(header, expectedHeader);
    ASSERT_EQ(rows.size(), std::size_t(kCurvePointCount));

    for (int c = 0; c < kOutputCount; ++c) {
        const auto curve = drawn(r, c);
        for (std::size_t i = 0; i < kCurvePointCount; ++i) {
            const std::vector<double>& row = rows[i];
            // 1 + 2 × 12 = 25 columns; output index c sits in columns 1 + 2c and 2 + 2c, so CH3 (c
            // = 2) is columns 5 and 6.
            ASSERT_EQ(row.size(), std::size_t(1 + 2 * kOutputCount)) << "row " << i;
            ASSERT_TRUE(bitEqual(row[0], curve->frequency[i])) << "row " << i;
            ASSERT_TRUE(bitEqual(row[std::size_t(1 + 2 * c)], curve->magnitude[i])) << "ch" << c + 1 << " row " << i;
            // Phase is compared in degrees, computed the same way here, so the product must match
            // to the bit.
            ASSERT_TRUE(bitEqual(row[std::size_t(2 + 2 * c)], curve->phase[i] * kDegreesPerPhaseUnit))
                << "ch" << c + 1 << " row " << i;
        }
    }
}

TEST(ResponsesCsv, EachOutputIsDrawnWithItsOwnEqualiserBypass)
{
    std::string header;
    const Rows rows = parseTable(responsesCsv(tunedRecord()), ',', header);
    double peakOn = -100.0;
    double peakBypassed = -100.0;
    for (const auto& row : rows) {
        // row[1] is CH1's gain and row[3] CH2's; both peaks start at -100 dB, below any gain the
        // curve reaches.
        peakOn = std::max(peakOn, row[1]);
        peakBypassed = std::max(peakBypassed, std::abs(row[3]));
    }
    EXPECT_NEAR(peakOn, 6.0, 0.1);
    // Output 2 has the same band as output 1, so a flat curve shows the bypass was honoured.
    EXPECT_LT(peakBypassed, 1e-9);
}

TEST(FormatOutputCurve, TsvAndCsvReadBackToTheVeryDoubles)
{
    const SenceConfig r = tunedRecord();
    const auto curve = drawn(r, 2);
    // The same check runs once for each format with its separator.
    for (const auto& [format, separator] : {std::pair{TableFormat::Csv, ','}, std::pair{TableFormat::Tsv, '\t'}}) {
        std::string header;
        const Rows rows = parseTable(formatOutputCurve(r, 2, format, "CH3 of x.spf"), separator, header);
        EXPECT_EQ(header, std::string("frequency_hz") + separator + "gain_db" + separator + "phase_deg");
        ASSERT_EQ(rows.size(), std::size_t(kCurvePointCount));
        for (std::size_t i = 0; i < kCurvePointCount; ++i) {
            ASSERT_EQ(rows[i].size(), 3u);
            ASSERT_TRUE(bitEqual(rows[i][0], curve->frequency[i]));
            ASSERT_TRUE(bitEqual(rows[i][1], curve->magnitude[i]));
            ASSERT_TRUE(bitEqual(rows[i][2], curve->phase[i] * kDegreesPerPhaseUnit));
        }
    }
}

// The rounded table a person reads shows the same curve.
TEST(FormatOutputCurve, HumanIsTheTitledRoundedCurve)
{
    const SenceConfig r = tunedRecord();
    std::string title;
    std::string header;
    // The rounded table's first line is a '#' title; parseTable takes it as the header, and the
    // rows are tab separated.
    const Rows human = parseTable(formatOutputCurve(r, 2, TableFormat::Human, "CH3 of x.spf"), '\t', title);
    const Rows exact = parseTable(formatOutputCurve(r, 2, TableFormat::Csv, ""), ',', header);
    EXPECT_EQ(title, "# CH3 of x.spf: frequency_hz gain_db phase_deg");
    ASSERT_EQ(human.size(), exact.size());
    for (std::size_t i = 0; i < human.size(); ++i) {
        ASSERT_EQ(human[i].size(), 3u);
        // The tolerances bound the rounding per column: 0.0005 Hz, 0.00005 dB and 0.005 degrees.
        EXPECT_NEAR(human[i][0], exact[i][0], 0.0005);
        EXPECT_NEAR(human[i][1], exact[i][1], 0.00005);
        EXPECT_NEAR(human[i][2], exact[i][2], 0.005);
    }
}

TEST(FormatOutputCurve, NothingForAnOutputOutside1To12)
{
    const SenceConfig r;
    // -1 and kOutputCount (12) lie just outside the 0-based range, and each gives an empty string
    // whatever the format.
    EXPECT_EQ(formatOutputCurve(r, -1, TableFormat::Csv, "x"), "");
    EXPECT_EQ(formatOutputCurve(r, kOutputCount, TableFormat::Human, "x"), "");
}

} // namespace
