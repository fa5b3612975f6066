/*
 * Checks the field walk over SenceConfig and the helpers built on it. tuneDifferences lists
 * changed fields by path, with old and new text and a kind. sameTuning compares Tuning fields
 * only. applyTuningChanges carries one edit's changes onto a record that has moved on since. View
 * fields are listed only when the third argument is true, and Identity fields never. The
 * ForEachTuneField tests show that the walk reaches every field and that each path names exactly
 * one, so expectations built on the walk cover the whole record.
 */
#include "TuneFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <type_traits>

namespace dravo {
// Lets gtest print a difference in failure messages as its path, both texts and the kind's number.
void PrintTo(const FieldDifference& d, std::ostream* os)
{
    *os << d.path << " " << d.a << " -> " << d.b << " (kind " << static_cast<int>(d.kind) << ")";
}
} // namespace dravo

using namespace dravo;

namespace {

// before and after are texts in the format of tuneDifferences. A float prints with enough digits
// to read back the same value, so 0.1f shows as "0.100000001".
struct SingleChange {
    void (*edit)(SenceConfig&);
    const char* path; // nullptr: an Identity value, never listed
    const char* before;
    const char* after;
    FieldKind kind;
};

// Paths count from one where indices count from zero: channels[2] is ch3, bands[2][11] is
// ch3.band12 and inputMixVolume[1][0][4] is source2.input1.ch5.
const SingleChange kSingleChanges[] = {
    {[](SenceConfig& s) { s.mainVolume = 20; }, "main.volume", "-5", "20", FieldKind::Tuning},
    {[](SenceConfig& s) { s.channels[2].gain = -7.5f; }, "ch3.level", "0", "-7.5", FieldKind::Tuning},
    {[](SenceConfig& s) { s.channels[2].crossover.hp.fs = 80; }, "ch3.crossover.hp.freq", "500", "80",
     FieldKind::Tuning},
    {[](SenceConfig& s) { s.channels[11].crossover.lp.slope = 2; }, "ch12.crossover.lp.slope", "4", "2",
     FieldKind::Tuning},
    {[](SenceConfig& s) { s.bands[2][11].eqGain = -4.5f; }, "ch3.band12.gain", "0", "-4.5", FieldKind::Tuning},
    {[](SenceConfig& s) { s.bands[0][30].enable = 0; }, "ch1.band31.enable", "1", "0", FieldKind::Tuning},
    {[](SenceConfig& s) { s.inputMixVolume[1][0][4] = 40; }, "source2.input1.ch5.mix", "75", "40", FieldKind::Tuning},
    {[](SenceConfig& s) { s.inputs[8][11] = 3; }, "source9.ch12.inputs", "2", "3", FieldKind::Tuning},
    {[](SenceConfig& s) { s.csmViceGain[5][7] = -3; }, "source6.input8.vice.gain", "0", "-3", FieldKind::Tuning},
    {[](SenceConfig& s) { s.compressor[0].ratio = 4.0f; }, "ch1.compressor.ratio", "100", "4", FieldKind::Tuning},
    {[](SenceConfig& s) { s.karaoke[1] = 45; }, "karaoke.micVolume", "60", "45", FieldKind::Tuning},
    {[](SenceConfig& s) { s.linkOutputs[6] = 7; }, "ch7.link", "-1", "7", FieldKind::Tuning},
    {[](SenceConfig& s) { s.bridgeOutputs[2] = 1; }, "bridge3", "0", "1", FieldKind::Tuning},
    {[](SenceConfig& s) { s.noiseGateThreshold = 0.1f; }, "noiseGate.threshold", "-30", "0.100000001",
     FieldKind::Tuning},
    {[](SenceConfig& s) { s.currOutChannel = 4; }, "view.output", "0", "4", FieldKind::View},
    {[](SenceConfig& s) { s.showOutChEqualizer[11] = 1; }, "ch12.showCurve", "0", "1", FieldKind::View},
    {[](SenceConfig& s) { s.monitorIndex[17][0] = 2; }, "monitor18.ch1", "-1", "2", FieldKind::View},
    {[](SenceConfig& s) { s.customEq.bands[0].freq = 100; }, "customEq.band1.freq", "20", "100", FieldKind::View},
    {[](SenceConfig& s) { s.model = 96; }, nullptr, "", "", FieldKind::Identity},
    {[](SenceConfig& s) { s.flashVer[3] = 2; }, nullptr, "", "", FieldKind::Identity},
};

TEST(TuneDifferences, OneChangedValueIsOneNamedDifference)
{
    const SenceConfig a;
    for (const SingleChange& c : kSingleChanges) {
        SenceConfig b = a;
        c.edit(b);
        ASSERT_FALSE(a == b) << (c.path ? c.path : "identity");

        std::vector<FieldDifference> expected;
        if (c.path != nullptr)
            expected.push_back({c.path, c.before, c.after, c.kind});
        // With View fields included, each edit lists exactly its own entry and an Identity edit
        // lists none.
        EXPECT_EQ(tuneDifferences(a, b, true), expected);

        const auto tuningOnly = tuneDifferences(a, b);
        // Without View fields only Tuning edits are listed, and sameTuning holds exactly when the
        // edit is not Tuning.
        EXPECT_EQ(tuningOnly, c.kind == FieldKind::Tuning ? expected : std::vector<FieldDifference>{});
        EXPECT_EQ(sameTuning(a, b), c.kind != FieldKind::Tuning) << (c.path ? c.path : "identity");
    }
}

TEST(TuneDifferences, ListsInDeclarationOrderAndBothWays)
{
    SenceConfig a;
    SenceConfig b;
    b.bands[0][0].freq = 40;
    b.mainVolume = 10;
    b.channels[1].delay = 1.25f;

    const std::vector<FieldDifference> expected = {
        {"main.volume", "-5", "10", FieldKind::Tuning},
        {"ch2.delay", "0", "1.25", FieldKind::Tuning},
        {"ch1.band1.freq", "20", "40", FieldKind::Tuning},
    };
    // The order follows the walk, not the order of assignment: main volume, then channel 2's
    // delay, then the band.
    EXPECT_EQ(tuneDifferences(a, b), expected);
    // Swapping the records swaps each entry's a and b texts.
    const auto reversed = tuneDifferences(b, a);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[1].a, "1.25");
    EXPECT_EQ(reversed[1].b, "0");
    EXPECT_TRUE(tuneDifferences(a, a, true).empty());
}

TEST(ApplyTuningChanges, PutsBackOneEditAndLeavesLaterChangesAlone)
{
    const SenceConfig beforeEdit;
    SenceConfig afterEdit = beforeEdit;
    afterEdit.channels[2].gain = -6.0f;
    afterEdit.bands[2][4].eqGain = 3.5f;
    afterEdit.currOutChannel = 2; // the view followed the edit

    // Since then: another output's level, the same output's delay, the view.
    SenceConfig live = afterEdit;
    live.channels[5].gain = -12.0f;
    live.channels[2].delay = 2.0f;
    live.currOutChannel = 5;

    SenceConfig expected = live;
    expected.channels[2].gain = 0.0f;
    expected.bands[2][4].eqGain = 0.0f;

    // Undo applies, for each Tuning field where afterEdit and beforeEdit differ, beforeEdit's
    // value to live. The level and band gain go back to 0, while channel 5's level, channel 2's
    // delay and the view (a View field) keep their later values.
    applyTuningChanges(live, afterEdit, beforeEdit);
    // The listing is checked first so that a failure names the field; operator== then catches
    // anything the walk would not list.
    EXPECT_EQ(tuneDifferences(live, expected, true), std::vector<FieldDifference>{});
    EXPECT_TRUE(live == expected);
}

TEST(ApplyTuningChanges, RedoOverwritesAValueChangedSinceOnlyWhereTheEditChangedIt)
{
    const SenceConfig beforeEdit;
    SenceConfig afterEdit = beforeEdit;
    afterEdit.mainVolume = 30;
    afterEdit.model = 96; // heard from the amplifier meanwhile, not an edit

    SenceConfig live = beforeEdit;
    live.mainVolume = 12; // set again since the undo

    // Redo: mainVolume differs between the two records, so afterEdit's 30 replaces live's 12.
    // model differs too but is Identity, so live keeps its default -1.
    applyTuningChanges(live, beforeEdit, afterEdit);
    EXPECT_EQ(live.mainVolume, 30);
    EXPECT_EQ(live.model, -1);
}

// Changes a value so that it surely differs.
void bump(std::int32_t& v)
{
    v += 1;
}
void bump(std::uint8_t& v)
{
    v ^= 1;
}
void bump(float& v)
{
    v += 1.0f;
}

int fieldCount()
{
    const SenceConfig s;
    int n = 0;
    // Counts the walk's visits over a default record. The one-record form passes path, kind and a
    // reference to the value.
    forEachTuneField([&](const FieldPath&, FieldKind, const auto&) { ++n; }, s);
    return n;
}

// A field of SenceConfig that the walk misses keeps the scribbled bytes
// after the walk copied every value it knows: operator== then tells. Two
// patterns, so that no field's value can match both by chance.
TEST(ForEachTuneField, ReachesEveryFieldOfTheRecord)
{
    static_assert(std::is_trivially_copyable_v<SenceConfig>, "the record is scribbled over byte by byte");
    SenceConfig reference;
    reference.model = 96;
    for (const int pattern : {0x01, 0x02}) {
        SenceConfig scribbled;
        // Every byte, floats included, gets the pattern. The two-record walk then copies each
        // value it knows from reference.
        std::memset(static_cast<void*>(&scribbled), pattern, sizeof scribbled);
        forEachTuneField([](const FieldPath&, FieldKind, auto& to, const auto& from) { to = from; }, scribbled,
                         reference);
        EXPECT_TRUE(scribbled == reference) << "a field of SenceConfig has no name; pattern " << pattern;
    }
}

// Each name stands for one field of its own: changing the value the walk
// reaches under it changes the record and is listed under that name only.
TEST(ForEachTuneField, EachNameIsOneFieldOfItsOwn)
{
    const SenceConfig a;
    const int count = fieldCount();
    std::set<std::string> names;
    // Only the i-th visit is bumped, and its path and kind are recorded. The test fails on an
    // empty or repeated path, on a bump that leaves the record equal, or on a listing under any
    // other name.
    for (int i = 0; i < count; ++i) {
        SenceConfig b = a;
        std::string name;
        FieldKind kind{};
        int at = 0;
        forEachTuneField(
            [&](const FieldPath& path, FieldKind k, auto& value) {
                if (at++ == i) {
                    bump(value);
                    name = path.text();
                    kind = k;
                }
            },
            b);
        ASSERT_FALSE(name.empty()) << i;
        ASSERT_TRUE(names.insert(name).second) << name << " names two fields";
        ASSERT_FALSE(a == b) << name;
        const auto listed = tuneDifferences(a, b, true);
        if (kind == FieldKind::Identity) {
            EXPECT_TRUE(listed.empty()) << name;
        } else {
            ASSERT_EQ(listed.size(), 1u) << name;
            EXPECT_EQ(listed[0].path, name);
        }
    }
}

} // namespace
