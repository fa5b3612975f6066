// Measurements kept beside a profile come back exactly, vanish with a tune
// that has none, and a damaged side file is refused without harm.
#include "MeasurementSideFile.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <string>

namespace dravo::test {
namespace {

// Three outputs exercise exact round-tripping: doubles at the edge of precision, a name with
// quotes and a non-ASCII dash, one response with phase and two without. EXPECT_EQ compares doubles
// exactly, so any rounding in the side file fails the test.
OutputMeasurements someMeasurements()
{
    OutputMeasurements m;
    OutputMeasurement withPhase;
    withPhase.response = {{20.0, 1000.0 / 3.0, 19999.999999999996},
                          {1e-300, -0.1, 95.123456789012345},
                          {-179.99999999999997, 0.0, 1.0 / 7.0},
                          true};
    withPhase.sourceName = "Left front \"near\" — sweep 1.txt";
    withPhase.smoothing = Smoothing::Twelfth;
    withPhase.offsetDb = -72.30000000000001;
    // Slots are indexed from 0, but messages and the file number outputs from 1. An entry
    // "output":2 loads into slot 1, and a fault in slot 5 is reported as "output 6".
    m[0] = withPhase;

    OutputMeasurement plain;
    plain.response = {{31.5, 63.0}, {80.0, 81.0}, {}, false};
    plain.sourceName = "sub.csv";
    plain.smoothing = Smoothing::None;
    // Assigning `plain` copies it, so slot 5 keeps Smoothing::None and its default offset while
    // `plain` is changed for slot 11.
    m[5] = plain;

    plain.smoothing = Smoothing::Third;
    plain.offsetDb = 0.0;
    m[11] = plain;
    return m;
}

TEST(MeasurementSideFile, LivesBesideTheProfile)
{
    // The side file name is the profile path with ".measurements.json" appended, so it stays in
    // the profile's folder.
    EXPECT_EQ(measurementSidePath("x/tune.spf"), "x/tune.spf.measurements.json");
}

TEST(MeasurementSideFile, SavedMeasurementsComeBackExactly)
{
    ScratchFolder folder;
    const std::string profile = folder.path("tune.spf");
    std::string error;
    ASSERT_TRUE(saveMeasurementSideFile(profile, someMeasurements(), &error)) << error;

    const std::optional<OutputMeasurements> loaded = loadMeasurementSideFile(profile, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    // A successful load leaves the error text empty.
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(*loaded, someMeasurements());
}

TEST(MeasurementSideFile, ATuneWithoutMeasurementsRemovesTheOldSideFile)
{
    ScratchFolder folder;
    const std::string profile = folder.path("tune.spf");
    std::string error;
    // A null error pointer is accepted when the caller does not want a reason.
    ASSERT_TRUE(saveMeasurementSideFile(profile, someMeasurements(), nullptr));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(measurementSidePath(profile))));

    // Saving an empty set removes the existing side file instead of writing an empty one.
    ASSERT_TRUE(saveMeasurementSideFile(profile, OutputMeasurements{}, &error)) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(measurementSidePath(profile))));
    // The error is primed with "stale" to prove that a load finding no side file clears it. A
    // missing side file means no measurements, not a failure.
    error = "stale";
    EXPECT_FALSE(loadMeasurementSideFile(profile, &error).has_value());
    EXPECT_TRUE(error.empty()) << error;
}

TEST(MeasurementSideFile, RefusesToWriteWhatCouldNotBeReadBack)
{
    ScratchFolder folder;
    const std::string profile = folder.path("tune.spf");
    ASSERT_TRUE(saveMeasurementSideFile(profile, someMeasurements(), nullptr));
    const std::string before = readText(measurementSidePath(profile));

    OutputMeasurements bad = someMeasurements();
    // Frequencies in falling order would be refused on load, so save refuses them too. The error
    // names output 6 for slot 5, and the side file already on disk stays byte for byte as it was.
    bad[5]->response.hz = {63.0, 31.5};
    std::string error;
    EXPECT_FALSE(saveMeasurementSideFile(profile, bad, &error));
    EXPECT_NE(error.find("output 6"), std::string::npos) << error;
    EXPECT_EQ(readText(measurementSidePath(profile)), before);

    // A profile path inside a folder that does not exist cannot be written, and the reason says
    // so.
    EXPECT_FALSE(saveMeasurementSideFile(folder.path("no/such/folder/tune.spf"), someMeasurements(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// Wraps entry text in the top-level object the loader expects: kind, version 1 and the outputs
// array.
std::string sideFile(const std::string& entries)
{
    return R"({"kind":"dravo-tune measurements","version":1,"outputs":[)" + entries + "]}";
}

std::string entry(const std::string& fields)
{
    return "{" + fields + "}";
}

// A complete, valid entry. Output 2 lands in slot 1, which is why the check below looks at
// (*read)[1].
constexpr const char* kGoodFields = R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1,2])";

// Each text breaks one rule. Broken ones include: a bad top level, kind or version; non-object
// entries; a repeated output; output 0 or 13, fractional or quoted; a non-string source; an
// unaccepted or missing smoothing; a quoted or overflowing offset. Others: hz and db of unequal
// length; empty, falling, repeated or zero frequencies; overflowing or quoted levels; a short or
// null phase; missing hz.
TEST(MeasurementSideFile, DamagedSideFileIsRefusedWithAReason)
{
    const std::string good = entry(kGoodFields);
    const std::string damaged[] = {
        "",
        "not json",
        "[1,2]",
        R"({"kind":"something else","version":1,"outputs":[]})",
        R"({"kind":"dravo-tune measurements","version":2,"outputs":[]})",
        R"({"kind":"dravo-tune measurements","version":1,"outputs":{}})",
        sideFile("3"),
        sideFile(good + "," + good),
        sideFile(entry(R"("output":0,"source":"a","smoothing":6,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":13,"source":"a","smoothing":6,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2.5,"source":"a","smoothing":6,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":"2","source":"a","smoothing":6,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":7,"smoothing":6,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":4,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"offsetDb":"-3","hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"offsetDb":1e999,"hz":[100],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[],"db":[])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[200,100],"db":[1,2])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,100],"db":[1,2])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[0,100],"db":[1,2])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1,1e999])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1,"2"])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1,2],"phaseDeg":[1])")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"hz":[100,200],"db":[1,2],"phaseDeg":null)")),
        sideFile(entry(R"("output":2,"source":"a","smoothing":6,"db":[1,2])")),
    };
    ScratchFolder folder;
    const std::string profile = folder.path("tune.spf");

    // The good entry is loaded first to show that the damaged texts fail only because of what each
    // one breaks.
    writeText(measurementSidePath(profile), sideFile(good));
    std::string error;
    const std::optional<OutputMeasurements> read = loadMeasurementSideFile(profile, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_TRUE((*read)[1].has_value());

    for (const std::string& text : damaged) {
        writeText(measurementSidePath(profile), text);
        // Cleared each time, so the "damaged" match can only come from this load's message.
        error.clear();
        EXPECT_FALSE(loadMeasurementSideFile(profile, &error).has_value()) << text;
        EXPECT_NE(error.find("damaged"), std::string::npos) << text << " gave: " << error;
    }
}

} // namespace
} // namespace dravo::test
