// Measurement files as REW and spreadsheets write them, and every way one
// can be wrong, each named by the line the user has to look at.
#include "MeasurementFile.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravo::test {
namespace {

// One input text and the exact response it must parse to; `what` labels the case in failure
// messages, since the loop runs every case in one test.
struct GoodCase {
    const char* what;
    std::string text;
    MeasuredResponse expected;
};

// Each expected response lists frequencies, levels, phases and a flag that is true exactly when
// the text has a phase column. The unsorted case shows that level and phase travel with their
// frequency: "300 3 30" ends up third, as 300, 3, 30.
const GoodCase kGood[] = {
    {"REW text export with phase",
     "* Measurement data measured by REW V5.20\n* Source: Umik-1\n* Freq(Hz) SPL(dB) Phase(degrees)\n"
     "20.000 75.250 -12.5\n20.5 75.1 -13\n",
     {{20.0, 20.5}, {75.25, 75.1}, {-12.5, -13.0}, true}},
    {"spaces, tabs and commas in any mix",
     "100\t80.5\n200, 81\n300 ,\t82\n400,83\n",
     {{100, 200, 300, 400}, {80.5, 81, 82, 83}, {}, false}},
    {"CSV with a header, a byte order mark and CRLF",
     "\xEF\xBB\xBF"
     "Frequency,SPL\r\n100,80\r\n200,81\r\n",
     {{100, 200}, {80, 81}, {}, false}},
    {"unsorted points are sorted", "300 3 30\n100 1 10\n200 2 20\n", {{100, 200, 300}, {1, 2, 3}, {10, 20, 30}, true}},
    {"blank and comment lines anywhere, signs and exponents",
     "\n* a\n1e2 +80\n\n* b\n2.5E2 -3.5\n  \n",
     {{100, 250}, {80, -3.5}, {}, false}},
    {"last line without a newline", "Hz dB\n50 60", {{50}, {60}, {}, false}},
};

TEST(MeasurementFile, ReadsWhatREWAndSpreadsheetsWrite)
{
    // ASSERT_TRUE returns from the whole test, so the first text that fails to parse stops the
    // loop; EXPECT failures let later cases still run.
    for (const GoodCase& c : kGood) {
        const MeasurementRead read = parseMeasurementText(c.text);
        ASSERT_TRUE(read.response.has_value()) << c.what << ": " << read.error;
        EXPECT_EQ(*read.response, c.expected) << c.what;
        // A successful read must also leave no error text behind, not just produce a response.
        EXPECT_TRUE(read.error.empty()) << c.what;
    }
}

// `line` is the line the error names, counted from 1. Blank and comment lines are counted too. It
// is 0 when the fault is the file as a whole, such as no points at all.
struct BadCase {
    const char* text;
    int line;
    const char* error; // the whole sentence, or the part that matters
};

const BadCase kBad[] = {
    {"", 0, "the file holds no measurement points"},
    {"* only comments\n\n", 0, "no measurement points"},
    {"Freq,SPL\n", 0, "no measurement points"},
    {"100 80\nabc 81\n", 2, "line 2: 'abc' is not a number"},
    {"Freq SPL\nHz dB\n100 80\n", 2, "line 2: 'Hz' is not a number"},
    {"100 80\nFreq SPL\n", 2, "line 2: 'Freq' is not a number"},
    {"100 80\n\n\n150 8o\n", 4, "line 4: '8o' is not a number"},
    {"100 80\n200\n", 2, "line 2: expected frequency, level and optionally phase, found 1 value"},
    {"100 80 1 2\n", 1, "found 4 values"},
    {"0 80\n", 1, "line 1: frequency '0' is not above 0 Hz"},
    {"100 80\n-5 80\n", 2, "frequency '-5' is not above 0 Hz"},
    {"100 nan\n", 1, "line 1: 'nan' is not a finite number"},
    {"inf 80\n", 1, "'inf' is not a finite number"},
    {"100 80\n200 1e999\n", 2, "'1e999' is not a finite number"},
    {"100 80 5\n200 81\n", 2, "line 2: has no phase, but line 1 has one"},
    {"* c\n100 80\n200 81 5\n", 3, "line 3: has a phase, but line 2 has none"},
    {"* c\n100 80\n200 81\n100 82\n", 4, "line 4: frequency 100 Hz is already on line 2"},
    {"300 1\n100 80\n300 2\n", 3, "line 3: frequency 300 Hz is already on line 1"},
    {"100,,80\n", 1, "line 1: empty field between commas"},
    {"100,80,\n", 1, "line 1: empty field after the last comma"},
};

TEST(MeasurementFile, RefusesBadInputNamingTheLine)
{
    for (const BadCase& c : kBad) {
        const MeasurementRead read = parseMeasurementText(c.text);
        EXPECT_FALSE(read.response.has_value()) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text;
        // The expected text is matched as a substring, so a case may give only the part of the
        // message that matters.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.text << " gave: " << read.error;
    }
}

std::string points(int count)
{
    std::string text = "Freq,SPL,Phase\n";
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + ".5, 80.25, -" + std::to_string(i % 360) + "\n";
    return text;
}

TEST(MeasurementFile, TakesAHundredThousandPointsAndNotOneMore)
{
    const MeasurementRead most = parseMeasurementText(points(kMaxMeasurementPoints));
    ASSERT_TRUE(most.response.has_value()) << most.error;
    EXPECT_EQ(most.response->hz.size(), static_cast<std::size_t>(kMaxMeasurementPoints));
    // A last frequency of count + 0.5 shows every point was read and the result is in rising
    // order.
    EXPECT_EQ(most.response->hz.back(), kMaxMeasurementPoints + 0.5);

    const MeasurementRead tooMany = parseMeasurementText(points(kMaxMeasurementPoints + 1));
    EXPECT_FALSE(tooMany.response.has_value());
    EXPECT_EQ(tooMany.line, kMaxMeasurementPoints + 2); // after the header
    // The limit is also checked through the message, which must spell it as 100000.
    EXPECT_NE(tooMany.error.find("more than 100000 points"), std::string::npos) << tooMany.error;
}

TEST(MeasurementFile, FileThatCannotBeOpenedOrIsNoTextIsRefused)
{
    ScratchFolder folder;
    // A fresh scratch folder holds no missing.txt, so the read has to fail at opening, not at
    // parsing.
    const MeasurementRead missing = readMeasurementFile(folder.path("missing.txt"));
    EXPECT_FALSE(missing.response.has_value());
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos) << missing.error;

    // The explicit count of 18 keeps the string from stopping at the first zero byte. The trailing
    // "100 80" must not rescue a file that is not text.
    writeText(folder.path("junk.txt"), std::string("\x7F"
                                                   "ELF\x02\x01\x01\0\0\0 100 80\n",
                                                   18));
    const MeasurementRead junk = readMeasurementFile(folder.path("junk.txt"));
    EXPECT_FALSE(junk.response.has_value());
    EXPECT_NE(junk.error.find("is not a text file"), std::string::npos) << junk.error;

    writeText(folder.path("good.txt"), "* REW\n1000 90.5\n20 70\n");
    const MeasurementRead good = readMeasurementFile(folder.path("good.txt"));
    ASSERT_TRUE(good.response.has_value()) << good.error;
    // The two lines come back as 20 then 1000, so a file read from disk is sorted just as text is.
    EXPECT_EQ(good.response->hz, (std::vector<double>{20, 1000}));
}

} // namespace
} // namespace dravo::test
