// A profile that fails its checks is shown to the user and changes nothing;
// a profile that cannot be written leaves the old file as it was.
#include "ProfileTestSupport.h"
#include "SceneProfile.h"
#include "TestHost.h"
#include "WholeProfile.h"

#include <csignal>
#include <sys/resource.h>

namespace dravo::test {
namespace {

using Edit = std::function<void(cJSON* root)>;
using Retext = std::function<std::string(const std::string& good)>;

// Swaps the value under key for a new number item; the cases use it both to push a number out of
// range and to turn an array or object into a plain number.
void setNumber(cJSON* object, const char* key, double value)
{
    cJSON_ReplaceItemInObject(object, key, cJSON_CreateNumber(value));
}

// Removes the final element, so an array of N items becomes N-1 long; the cases use it to make an
// array one short of the length it must have.
void dropLast(cJSON* array)
{
    cJSON_DeleteItemFromArray(array, cJSON_GetArraySize(array) - 1);
}

// One bad file. The builders below set only one of edit and retext, and fileFor uses retext
// whenever it is set.
struct FailureCase {
    // Label of the case, also turned into the test's name by caseName.
    const char* what;
    Edit edit;              // applied to a good profile, unless
    Retext retext;          // this makes the file from its text
    const char* message;    // what the user is shown
};

// A case with an edit of the good profile, one with a text of its own, or
// one with the good text changed as text.
FailureCase edited(const char* what, Edit edit, const char* message)
{
    // With retext left empty, fileFor sends the good text through editJson with this edit.
    return {what, std::move(edit), nullptr, message};
}
FailureCase replaced(const char* what, const char* text, const char* message)
{
    // The good text is ignored; the captured pointer is a string literal in every case here, so it
    // outlives the lambda.
    return {what, nullptr, [text](const std::string&) { return std::string(text); }, message};
}
FailureCase retexted(const char* what, Retext retext, const char* message)
{
    return {what, nullptr, std::move(retext), message};
}
FailureCase followedBy(const char* what, std::string_view tail, const char* message)
{
    // The tail is turned into a std::string by its length, so embedded NULs survive: "\0{}" with
    // length 3 appends three bytes, where a const char* would stop at the first.
    return retexted(what, [tail](const std::string& good) { return good + std::string(tail); }, message);
}

// A retext wins; otherwise the good text is parsed, edited and printed back unformatted.
std::string fileFor(const FailureCase& c, const std::string& good)
{
    return c.retext ? c.retext(good) : editJson(good, c.edit);
}

// Test parameter names may hold only letters, digits and underscores, so every other character
// becomes '_': "model 95" gives model_95 and "eqSize -1" gives eqSize__1.
std::string caseName(const testing::TestParamInfo<FailureCase>& info)
{
    std::string name;
    // The cast keeps a byte above 127 from reaching isalnum as a negative value, which it does not
    // accept.
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Message keys the host is asked to show: kOpen for a file that cannot be read as one JSON value,
// kLoad for a parsed profile with a bad item, kModel for a model number that does not match.
const char* const kOpen = "${profile_open_error}";
const char* const kLoad = "${profile_load_error}";
const char* const kModel = "${software_not_match}";

// Each case breaks one item of an otherwise valid scene profile; a wrong model has its own
// message, while a missing model is only a load error.
const FailureCase kSceneCases[] = {
    replaced("not JSON", "{\"model\":96,", kOpen),
    replaced("empty file", "", kOpen),
    edited("model 95", [](cJSON* r) { setNumber(r, "model", 95); }, kModel),
    edited("model missing", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "model"); }, kLoad),
    edited("11 channel objects", [](cJSON* r) { dropLast(at(r, {"channels"})); }, kLoad),
    edited("eqArray one short of eqSize", [](cJSON* r) { dropLast(at(r, {"channels", 5, "eqArray"})); }, kLoad),
    edited("eqSize 32 with 32 bands",
     [](cJSON* r) {
         cJSON* ch = at(r, {"channels", 0});
         setNumber(ch, "eqSize", 32);
         // Adding a copy of band 0 keeps eqArray as long as eqSize (31 + 1 = 32), so the file is
         // refused for the count alone and not for a length mismatch.
         cJSON_AddItemToArray(at(ch, {"eqArray"}), cJSON_Duplicate(at(ch, {"eqArray", 0}), true));
     },
     kLoad),
    edited("eqSize -1", [](cJSON* r) { setNumber(at(r, {"channels", 0}), "eqSize", -1); }, kLoad),
    edited("source 9", [](cJSON* r) { setNumber(r, "source", 9); }, kLoad),
    edited("role 25", [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, {"outputs"}), 3, cJSON_CreateNumber(25)); }, kLoad),
    edited("backup role -1", [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, {"outputs_bk"}), 0, cJSON_CreateNumber(-1)); },
     kLoad),
    edited("link partner 12", [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, {"linkOutputs"}), 2, cJSON_CreateNumber(12)); },
     kLoad),
    edited("selected output 12", [](cJSON* r) { setNumber(r, "currOutChannel", 12); }, kLoad),
    edited("level as text", [](cJSON* r) { cJSON_ReplaceItemInObject(at(r, {"channels", 1}), "gain", cJSON_CreateString("-3")); },
     kLoad),
    edited("inputs of 11 outputs", [](cJSON* r) { dropLast(at(r, {"inputs", 8})); }, kLoad),
    edited("mix levels of 7 inputs", [](cJSON* r) { dropLast(at(r, {"inputMixVolume", 2})); }, kLoad),
    edited("no input phases", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "inMixPhase"); }, kLoad),
    edited("bridge flags not an array", [](cJSON* r) { setNumber(r, "bridgeOutputs", 0); }, kLoad),
    edited("slope 9", [](cJSON* r) { setNumber(at(r, {"channels", 4, "crossover", "hp"}), "slope", 9); }, kLoad),
    edited("filter type 0", [](cJSON* r) { setNumber(at(r, {"channels", 4, "crossover", "lp"}), "type", 0); }, kLoad),
    edited("band without gain", [](cJSON* r) { cJSON_DeleteItemFromObject(at(r, {"channels", 11, "eqArray", 30}), "eqGain"); },
     kLoad),
    edited("crossover not an object", [](cJSON* r) { setNumber(at(r, {"channels", 7}), "crossover", 1); }, kLoad),
    followedBy("text after the profile", " x", kOpen),
    followedBy("a NUL and text after the profile", std::string_view("\0{}", 3), kOpen),
    retexted("the profile twice", [](const std::string& good) { return good + good; }, kOpen),
};

// Carries only the parameter type for TEST_P.
class SceneProfileFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SceneProfileFailure, LeavesTheRecordAsItWasAndSaysWhy)
{
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.path("bad.spf");
    // The file comes from seed 3 while the live record uses seed 0, so any item copied in before
    // the failure would make live differ from tuned.
    writeText(path, fileFor(c, SceneProfileText(tunedRecord(3))));

    TestHost host;
    const SenceConfig tuned = tunedRecord();
    SenceConfig live = tuned;
    // With the last argument true, the failure ends in exactly one message, titled and captioned
    // as checked below.
    EXPECT_FALSE(ReadSceneProfile(path, live, host, true));
    EXPECT_EQ(live, tuned);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].title, "${tips}");
    EXPECT_EQ(host.asked[0].text, c.message);
    // A single confirm button: the message only informs and offers no choice.
    EXPECT_EQ(host.asked[0].captions, std::vector<std::string>{"${confirm}"});
}

// caseName gives each instance a readable name built from its label.
INSTANTIATE_TEST_SUITE_P(Cases, SceneProfileFailure, testing::ValuesIn(kSceneCases),
                         caseName);

TEST(SceneProfileRead, AMissingFileIsAnOpenErrorAndAnInvalidItemIsSilentWithoutMessages)
{
    ScratchFolder folder;
    TestHost host;
    SenceConfig live = tunedRecord();
    // Even with the last argument false, a file that cannot be opened is still reported.
    EXPECT_FALSE(ReadSceneProfile(folder.path("none.spf"), live, host, false));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, kOpen);

    const std::string path = folder.path("short.spf");
    // The short file comes from a default record with one channel object removed: a load error,
    // not an open error.
    writeText(path, editJson(SceneProfileText(SenceConfig{}), [](cJSON* r) { dropLast(at(r, {"channels"})); }));
    EXPECT_FALSE(ReadSceneProfile(path, live, host, false));
    // Still one message: with false, the load error adds none.
    EXPECT_EQ(host.asked.size(), 1u);
    // A silent failure leaves the live record untouched too.
    EXPECT_EQ(live, tunedRecord());
}

// Unlike the scene profile, text that is not JSON, or text with bytes after it, is a load error
// here; kOpen is left for a file that is missing.
const FailureCase kWholeCases[] = {
    replaced("not JSON", "not a profile", kLoad),
    followedBy("a NUL and text after the profile", std::string_view("\0x", 2), kLoad),
    edited("model 95", [](cJSON* r) { setNumber(r, "model", 95); }, kModel),
    edited("nine names", [](cJSON* r) { dropLast(at(r, {"sceneName"})); }, kLoad),
    edited("a name that is a number", [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, {"sceneName"}), 4, cJSON_CreateNumber(4)); },
     kLoad),
    edited("live band count above 31", [](cJSON* r) { setNumber(at(r, {"currentProfile", "channels", 1}), "eqSize", 40); },
     kLoad),
    edited("nine scenes", [](cJSON* r) { dropLast(at(r, {"sceneArray"})); }, kLoad),
    edited("scene 7 cut short", [](cJSON* r) { dropLast(at(r, {"sceneArray", 6, "channels", 2, "eqArray"})); }, kLoad),
    edited("scene 10 role 30",
     [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, {"sceneArray", 9, "outputs"}), 0, cJSON_CreateNumber(30)); }, kLoad),
};

class WholeProfileFailure : public testing::TestWithParam<FailureCase> {};

// Scenes read before the bad item are not kept either: a half-loaded
// amplifier setup is worse than the one the user had.
TEST_P(WholeProfileFailure, LeavesLiveRecordScenesAndNamesAsTheyWere)
{
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.path("bad.wpf");
    SceneRecords fileScenes;
    for (int k = 0; k < 10; ++k)
        fileScenes[k] = tunedRecord(20 + k);
    SceneNameTable fileNames;
    fileNames.setText(0, "File");
    // The file's live record (seed 9), scenes (seeds 20 to 29) and first name "File" each differ
    // from what is held in memory, so a partial copy of any of them is caught.
    writeText(path, fileFor(c, WholeProfileText(tunedRecord(9), fileScenes, fileNames)));

    TestHost host;
    SenceConfig live = tunedRecord();
    auto scenes = std::make_unique<SceneRecords>();
    for (int k = 0; k < 10; ++k)
        (*scenes)[k] = tunedRecord(k);
    // A separate copy of the scenes as they were before the read, for comparison afterwards.
    const auto before = std::make_unique<SceneRecords>(*scenes);
    SceneNameTable names;
    names.setText(0, "Mine");
    // This reader takes no flag for messages; each case expects one.
    EXPECT_FALSE(ReadWholeProfile(path, live, *scenes, names, host));

    EXPECT_EQ(live, tunedRecord());
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ((*scenes)[k], (*before)[k]) << "scene " << k + 1;
    EXPECT_EQ(names.text(0), "Mine");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeProfileFailure, testing::ValuesIn(kWholeCases),
                         caseName);

TEST(WholeProfileRead, AMissingFileIsAnOpenError)
{
    ScratchFolder folder;
    TestHost host;
    SenceConfig live;
    auto scenes = std::make_unique<SceneRecords>();
    SceneNameTable names;
    EXPECT_FALSE(ReadWholeProfile(folder.path("none.wpf"), live, *scenes, names, host));
    ASSERT_EQ(host.asked.size(), 1u);
    // A missing whole profile is the open error, as it is for scene profiles.
    EXPECT_EQ(host.asked[0].text, kOpen);
}

TEST(ProfileWrite, AFolderThatDoesNotExistIsACreateErrorAndNothingIsWritten)
{
    ScratchFolder folder;
    TestHost host;
    const std::string path = folder.path("missing/x.spf");
    // The subfolder "missing" is never created, so the file cannot be made.
    EXPECT_FALSE(WriteSceneProfile(SenceConfig{}, path, host, true));
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "${profile_create_error}");
    // No file may be left at the path after a failed create.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    EXPECT_TRUE(WriteSceneProfile(SenceConfig{}, folder.path("x.spf"), host, true));
    // With true, a successful save is confirmed by a message.
    EXPECT_EQ(host.asked.back().text, "${profile_save_ok}");
    EXPECT_TRUE(WriteSceneProfile(SenceConfig{}, folder.path("y.spf"), host, false));
    // Two messages so far (create error and save ok): the save with false shows none.
    EXPECT_EQ(host.asked.size(), 2u);
}

// The file system refuses to let the new profile grow past a few bytes, as
// a full disk would: the old profile must still be there, whole.
TEST(ProfileWrite, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    const std::string path = folder.path("keep.wpf");
    auto scenes = std::make_unique<SceneRecords>();
    // The old file is written before any limit, so it is whole.
    ASSERT_TRUE(saveWholeProfile(SenceConfig{}, *scenes, SceneNameTable{}, path).ok());
    const std::string old = readText(path);

    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignored, the
    // write instead fails with an error the saver can see.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered to 4096 bytes; the hard limit stays, so the saved limit can
    // be set back.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Both savers are tried on the same path while the limit holds.
    const bool written = saveWholeProfile(tunedRecord(), *scenes, SceneNameTable{}, path).ok();
    const bool sceneWritten = saveSceneProfile(tunedRecord(), path).ok();
    // Limit and handler are restored before any check, so later writes in this process are not
    // held to 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(sceneWritten);
    EXPECT_EQ(readText(path), old);
    // Exactly one file in the folder: nothing partial or temporary is left beside the old profile.
    EXPECT_EQ(QDir(QString::fromStdString(folder.dir())).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace dravo::test
