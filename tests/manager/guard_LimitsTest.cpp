// The speaker guard's judgement of one high-pass, of a change and of a
// record, its texts, and its limits in the settings file.
#include "IniFile.h"
#include "SpeakerGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dravo::test {
namespace {

// Builds a high-pass section from a frequency and a slope code, with everything else at its
// defaults.
FilterSection highPass(int hz, int slope)
{
    FilterSection s;
    s.setFrequency(hz);
    s.setSlope(slope);
    return s;
}

// One role and high-pass with the expected verdict under the default limits, and which of the
// three reasons applies when there is a breach.
struct BreachCase {
    const char* name;
    int role;
    int hz;
    int slope;
    bool breach;
    bool off;
    bool tooLow;
    bool tooShallow;
};

class OneHighPass : public testing::TestWithParam<BreachCase> {};

TEST_P(OneHighPass, IsJudgedByItsRolesFamily)
{
    const BreachCase& tc = GetParam();
    const auto breach = highPassBreach(tc.role, highPass(tc.hz, tc.slope), SpeakerGuardLimits{});
    ASSERT_EQ(breach.has_value(), tc.breach);
    // With no breach there are no flags to compare.
    if (!breach)
        return;
    EXPECT_EQ(breach->off, tc.off);
    EXPECT_EQ(breach->tooLow, tc.tooLow);
    EXPECT_EQ(breach->tooShallow, tc.tooShallow);
}

// Under the default limits a tweeter needs at least 1200 Hz and 12 dB/oct: 1200 passes and 1199
// breaches. A midrange or mid-tweeter is judged only on frequency and being off, so 6 dB/oct at
// 150 Hz passes. A woofer, mid-woofer, subwoofer, full range output, an empty output and an
// unknown role never breach, even when switched off.
INSTANTIATE_TEST_SUITE_P(Roles, OneHighPass,
                         testing::Values(BreachCase{"TweeterAtItsDefault", 1, 3500, 2, false, false, false, false},
                                         BreachCase{"TweeterAtTheLimit", 7, 1200, 2, false, false, false, false},
                                         BreachCase{"TweeterTooLow", 13, 1199, 2, true, false, true, false},
                                         BreachCase{"TweeterTooShallow", 19, 3500, 1, true, false, false, true},
                                         BreachCase{"TweeterBoth", 16, 800, 1, true, false, true, true},
                                         BreachCase{"TweeterOff", 1, 3500, 0, true, true, false, false},
                                         BreachCase{"MidrangeAnySlope", 2, 150, 1, false, false, false, false},
                                         BreachCase{"MidrangeTooLow", 8, 100, 4, true, false, true, false},
                                         BreachCase{"MidrangeOff", 2, 500, 0, true, true, false, false},
                                         BreachCase{"MidTweeterTooLow", 10, 100, 2, true, false, true, false},
                                         BreachCase{"WooferOff", 3, 20, 0, false, false, false, false},
                                         BreachCase{"MidWooferOff", 5, 20, 0, false, false, false, false},
                                         BreachCase{"SubwooferOff", 22, 20, 0, false, false, false, false},
                                         BreachCase{"FullRangeOff", 6, 20, 0, false, false, false, false},
                                         BreachCase{"Empty", 0, 20, 0, false, false, false, false},
                                         BreachCase{"UnknownRole", 99, 20, 0, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change asks when it creates a breach or makes an existing one worse: lower, shallower or
// switched off. Raising a high-pass that is still under, or switching one on from off, counts as
// an improvement and does not ask.
TEST(SpeakerGuard, AChangeAsksOnlyWhenItTakesAnOutputUnderOrFurtherUnder)
{
    const SpeakerGuardLimits limits;
    const struct {
        const char* name;
        int roleBefore, hzBefore, slopeBefore;
        int roleAfter, hzAfter, slopeAfter;
        bool asks;
    } cases[] = {
        {"safe to under", 1, 3500, 2, 1, 800, 2, true},
        {"under, raised but still under", 1, 800, 2, 1, 900, 2, false},
        {"under, lowered further", 1, 800, 2, 1, 700, 2, true},
        {"under, made shallower", 1, 800, 2, 1, 800, 1, true},
        {"under, switched off", 1, 800, 2, 1, 800, 0, true},
        {"off, switched on under the limit", 1, 3500, 0, 1, 800, 2, false},
        {"off, moved while off", 1, 3500, 0, 1, 800, 0, false},
        {"safe to safe", 1, 3500, 2, 1, 1200, 4, false},
        {"woofer becomes a tweeter at its low high-pass", 3, 80, 4, 1, 80, 4, true},
        {"tweeter becomes a woofer", 1, 800, 2, 3, 80, 4, false},
        {"woofer lowered", 3, 80, 4, 3, 20, 0, false},
    };
    for (const auto& c : cases) {
        // Both the role and the high-pass may change at once, so the judgement uses the role after
        // the change: a woofer's 80 Hz becomes a breach as soon as the output turns into a
        // tweeter.
        const auto breach = breachOfChange(c.roleBefore, highPass(c.hzBefore, c.slopeBefore), c.roleAfter,
                                           highPass(c.hzAfter, c.slopeAfter), limits);
        EXPECT_EQ(breach.has_value(), c.asks) << c.name;
    }
}

TEST(SpeakerGuard, ARecordListsEveryOutputUnderItsLimitWithItsLine)
{
    SenceConfig record;
    record.outputs = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};
    for (int c = 0; c < kOutputCount; ++c)
        record.channels[c].crossover = defaultCrossoverForRole(record.outputs[c]);
    // Every role at its default crossover is within the default limits.
    EXPECT_TRUE(highPassBreaches(record, SpeakerGuardLimits{}).empty());

    record.channels[2].crossover.hp = highPass(800, 2);  // CH3 a midrange: safe
    record.channels[6].crossover.hp = highPass(800, 2);  // CH7 a tweeter
    record.channels[7].crossover.hp = highPass(3500, 1); // CH8 a tweeter
    record.channels[3].crossover.hp.setSlope(0);         // CH4 a midrange
    // The crossover stays the subwoofer's while the role becomes a mid-tweeter, and the
    // subwoofer's default high-pass is off, which is why CH11 is listed as off.
    record.outputs[10] = 4;                              // CH11 a mid-tweeter at the subwoofer's crossover
    // The third argument puts "scene 2: " in front of each line. The expected list shows the
    // breaches ordered by output, with safe outputs such as CH3 left out.
    const auto breaches = highPassBreaches(record, SpeakerGuardLimits{}, 2);
    std::vector<std::string> lines;
    for (const HighPassBreach& b : breaches)
        lines.push_back(breachLine(b, plainRoleName(b.role)));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "scene 2: CH4 (midrange): high-pass off",
                         "scene 2: CH7 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz",
                         "scene 2: CH8 (tweeter): high-pass 3500 Hz 6 dB/oct, below the safe 12 dB/oct",
                         "scene 2: CH11 (midrange tweeter): high-pass off",
                     }));

    // One breach with both reasons gives a line naming both limits. The output field is zero-based
    // (2 prints CH3), and the role name passed in is printed exactly as given.
    HighPassBreach both = *highPassBreach(1, highPass(800, 1), SpeakerGuardLimits{});
    both.output = 2;
    EXPECT_EQ(breachLine(both, "Tweeter"),
              "CH3 (Tweeter): high-pass 800 Hz 6 dB/oct, below the safe 1200 Hz 12 dB/oct");
}

class GuardSettings : public testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test's name keep each test's directory apart. It is removed
        // first, in case an earlier run left one behind.
        mDir = std::filesystem::temp_directory_path() /
               ("guard-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        mFile = mDir / "tavrel.ini";
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::filesystem::path mDir;
    std::filesystem::path mFile;
};

TEST_F(GuardSettings, LimitsComeBackFromTheSettingsFileBesideTheOtherSettings)
{
    // When the file does not exist, the default limits are returned rather than an error.
    EXPECT_EQ(LoadSpeakerGuardLimits(mFile), SpeakerGuardLimits{}) << "no file: the table's defaults";
    IniFile other;
    other.set(kConfigSection, "lan", "1");
    // An unrelated setting is written first, to show that storing the limits keeps it (checked
    // below).
    ASSERT_TRUE(other.save(mFile));

    SpeakerGuardLimits changed;
    *changed.of(GuardFamily::Tweeter) = {2000, 4};
    *changed.of(GuardFamily::Midrange) = {250, 2};
    ASSERT_TRUE(StoreSpeakerGuardLimits(mFile, changed));
    EXPECT_EQ(LoadSpeakerGuardLimits(mFile), changed);
    const IniFile ini = IniFile::load(mFile);
    EXPECT_EQ(ini.get(kSpeakerGuardSection, "tweeterMinHz"), "2000");
    EXPECT_EQ(ini.get(kSpeakerGuardSection, "tweeterMinDbPerOct"), "24");
    EXPECT_EQ(ini.get(kConfigSection, "lan"), "1");
}

TEST_F(GuardSettings, AValueThatIsNoLimitKeepsItsDefault)
{
    IniFile ini;
    ini.set(kSpeakerGuardSection, "tweeterMinHz", "1k");
    ini.set(kSpeakerGuardSection, "tweeterMinDbPerOct", "0");
    ini.set(kSpeakerGuardSection, "midrangeMinHz", "19");
    ini.set(kSpeakerGuardSection, "midrangeMinDbPerOct", "15");
    ASSERT_TRUE(ini.save(mFile));
    // "1k" is not a number, 0 dB/oct sets no slope, and 19 Hz and 15 dB/oct are refused. Each
    // value falls back to its default, leaving the whole table at the defaults.
    EXPECT_EQ(LoadSpeakerGuardLimits(mFile), SpeakerGuardLimits{});

    ini.set(kSpeakerGuardSection, "midrangeMinDbPerOct", "54");
    ini.set(kSpeakerGuardSection, "tweeterMinHz", "20001");
    ASSERT_TRUE(ini.save(mFile));
    // A slope of 54 dB/oct and a frequency of 20001 Hz are refused in the same way.
    EXPECT_EQ(LoadSpeakerGuardLimits(mFile), SpeakerGuardLimits{});
}

} // namespace
} // namespace dravo::test
