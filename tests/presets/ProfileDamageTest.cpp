// Values the amplifier cannot take, and files no profile can be: refused
// with the item named, the record left as it was, nothing read whole that
// is too large to be a profile.
#include "Log.h"
#include "ProfileFile.h"
#include "ProfileTestSupport.h"
#include "SceneProfile.h"
#include "TestHost.h"
#include "WholeProfile.h"

#include <fcntl.h>
#include <unistd.h>

namespace dravo::test {
namespace {

struct DamageCase {
    const char* key;   // the first number after this key is replaced
    const char* value; // by this text
    const char* item;  // and this is the item named
};

// The first "gain" is output 1's level, the first "fs" its high-pass corner,
// the first "freq" its band 1, and so on through the file's order.
const DamageCase kSceneDamage[] = {
    {"gain", "-300", "channels[0].gain"},
    {"gain", "0.5", "channels[0].gain"},
    {"gain", "30000000", "channels[0].gain"},
    {"gain", "1e999", "channels[0].gain"},
    {"gain", "-1e300", "channels[0].gain"},
    {"delay", "-3", "channels[0].delay"},
    {"delay", "15.01", "channels[0].delay"},
    {"bpType", "4", "channels[0].crossover.bpType"},
    {"fs", "19", "channels[0].crossover.hp.fs"},
    {"fs", "20001", "channels[0].crossover.hp.fs"},
    {"freq", "70000", "channels[0].eqArray[0].freq"},
    {"freq", "0", "channels[0].eqArray[0].freq"},
    {"eqFactor", "0.4", "channels[0].eqArray[0].eqFactor"},
    {"eqFactor", "28.9", "channels[0].eqArray[0].eqFactor"},
    {"eqGain", "12.1", "channels[0].eqArray[0].eqGain"},
    {"eqGain", "-1e999", "channels[0].eqArray[0].eqGain"},
    {"mainVolume", "41", "mainVolume"},
    {"mainVolume", "-6", "mainVolume"},
};

class SceneProfileDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(SceneProfileDamage, NamesTheItemInTheLogAndKeepsTheRecord)
{
    const DamageCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.path("damaged.spf");
    writeText(path, withFirstValue(SceneProfileText(tunedRecord(3)), c.key, c.value));

    const ProfileResult result = loadSceneProfile(path, *std::make_unique<SenceConfig>());
    EXPECT_EQ(result.status, ProfileStatus::InvalidItem);
    EXPECT_EQ(result.detail, c.item);
    EXPECT_NE(describe(result).find(std::string("\"") + c.item + "\""), std::string::npos);

    const std::string log = folder.path("profile.log");
    LogOpen(log);
    TestHost host;
    SenceConfig live = tunedRecord();
    EXPECT_FALSE(ReadSceneProfile(path, live, host, true));
    LogShutdown();
    EXPECT_EQ(live, tunedRecord());
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "${profile_load_error}");
    EXPECT_NE(readText(log).find(std::string("damaged profile: item ") + c.item + " "), std::string::npos)
        << readText(log);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneProfileDamage, testing::ValuesIn(kSceneDamage),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// The same checks guard every record of a whole configuration.
TEST(WholeProfileDamage, AValueOutOfRangeInAnySceneIsNamedAndNothingChanges)
{
    ScratchFolder folder;
    const std::string path = folder.path("damaged.wpf");
    auto fileScenes = std::make_unique<SceneRecords>();
    (*fileScenes)[3].channels[2].delay = 7.0f;
    const std::string good = WholeProfileText(tunedRecord(9), *fileScenes, SceneNameTable{});
    writeText(path, editJson(good, [](cJSON* r) {
                  cJSON_ReplaceItemInObject(at(r, {"sceneArray", 3, "channels", 2}), "delay", cJSON_CreateNumber(-3));
              }));

    SenceConfig live = tunedRecord();
    auto scenes = std::make_unique<SceneRecords>();
    SceneNameTable names;
    const ProfileResult result = loadWholeProfile(path, live, *scenes, names);
    EXPECT_EQ(result.detail, "sceneArray[3].channels[2].delay");
    EXPECT_EQ(live, tunedRecord());
    EXPECT_EQ((*scenes)[3], SenceConfig{});
}

// The ends of every range are values the amplifier takes.
TEST(ProfileRanges, TheEndsOfEveryRangeReadBack)
{
    SenceConfig edge = tunedRecord();
    edge.mainVolume = 40;
    ChannelConfig& low = edge.channels[0];
    ChannelConfig& high = edge.channels[1];
    low.gain = -60.0f;
    high.gain = 0.0f;
    low.delay = 0.0f;
    high.delay = 15.0f;
    low.crossover.bpType = 0;
    high.crossover.bpType = 3;
    low.crossover.hp.fs = 20;
    high.crossover.lp.fs = 20000;
    EqBand& lowBand = edge.bands[0][0];
    EqBand& highBand = edge.bands[1][0];
    lowBand = {-18.0f, 0.404f, 20, 1, 0};
    highBand = {12.0f, 28.852f, 20000, 1, 0};

    ScratchFolder folder;
    for (const int volume : {-5, 0, 40}) {
        edge.mainVolume = volume;
        const std::string path = folder.path("edge.spf");
        ASSERT_TRUE(saveSceneProfile(edge, path).ok());
        SenceConfig read;
        EXPECT_TRUE(loadSceneProfile(path, read).ok()) << describe(loadSceneProfile(path, read));
        EXPECT_EQ(read, edge);
    }
}

// A good profile padded with spaces to exactly the limit still loads; one
// byte more and the file is refused without being read, however large.
TEST(ProfileSize, FilesPastSixteenMebibytesAreRefusedBeforeTheyAreRead)
{
    ScratchFolder folder;
    const std::string good = SceneProfileText(tunedRecord());
    const std::string atLimit = folder.path("limit.spf");
    writeText(atLimit, good + std::string(static_cast<std::size_t>(kMaxProfileFileBytes) - good.size(), ' '));
    SenceConfig read;
    EXPECT_TRUE(loadSceneProfile(atLimit, read).ok());
    EXPECT_EQ(read, tunedRecord());

    for (const std::int64_t size : {kMaxProfileFileBytes + 1, std::int64_t{100} << 30}) {
        const std::string path = folder.path("huge.wpf");
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0); // sparse: no disk is used
        ::close(fd);

        SenceConfig live = tunedRecord();
        auto scenes = std::make_unique<SceneRecords>();
        SceneNameTable names;
        EXPECT_EQ(loadWholeProfile(path, live, *scenes, names).status, ProfileStatus::TooLarge);
        EXPECT_EQ(loadSceneProfile(path, live).status, ProfileStatus::TooLarge);
        TestHost host;
        EXPECT_FALSE(ReadSceneProfile(path, live, host, false));
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.asked[0].text, "${profile_open_error}");
        EXPECT_EQ(live, tunedRecord());
    }
}

} // namespace
} // namespace dravo::test
