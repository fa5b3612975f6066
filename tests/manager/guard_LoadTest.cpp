// Loading a profile (.spf, .wpf, an auto-saved one) or a stored scene that
// holds outputs under their safe high-pass: one question lists them all
// before anything is sent; "no" sends nothing and keeps the live record.
#include "AutoSave.h"
#include "CommandCodes.h"
#include "DeviceScenes.h"
#include "ProfileOperations.h"
#include "SceneProfile.h"
#include "ValueIntake.h"
#include "WholeProfile.h"
#include "guard_Fixture.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>

namespace dravo::test {
namespace {

// Returns the same path for opening and saving, whatever the profile kind, so a load reads exactly
// the file the test saved.
class OneFileDialog final : public ProfileFileDialog {
public:
    explicit OneFileDialog(std::string path) : mPath(std::move(path)) {}
    std::string openPath(ProfileKind) override { return mPath; }
    std::string savePath(ProfileKind) override { return mPath; }

private:
    std::string mPath;
};

class GuardLoad : public GuardFixture {
protected:
    void SetUp() override
    {
        GuardFixture::SetUp();
        // Named after the test, so files from different tests never mix; the directory is removed
        // again in TearDown.
        mDir = std::filesystem::temp_directory_path() /
               (std::string("guard-load-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string file(const char* name) const { return (mDir / name).string(); }

    // The live record with CH1, the front-left tweeter, at 800 Hz.
    std::unique_ptr<SenceConfig> tweeterAt800() const
    {
        // A separate record built from the live one, so the 800 Hz edit does not touch the
        // manager's live state until a load takes it.
        auto record = std::make_unique<SenceConfig>(manager->live());
        record->channels[0].crossover.hp.setFrequency(800);
        return record;
    }

    std::filesystem::path mDir;
};

// The leading newline ties the match to a listed line in the question.
constexpr const char* kCh1At800 = "\nCH1 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz";

TEST_F(GuardLoad, SceneProfileAsksFirstAndNoSendsNothing)
{
    ASSERT_TRUE(saveSceneProfile(*tweeterAt800(), file("low.spf")).ok());
    OneFileDialog dialog(file("low.spf"));
    const SenceConfig before = live();

    host.answer({0});
    LoadSenceConfigFromFile(*manager, dialog);
    settle();
    ASSERT_EQ(guardQuestions().size(), 1u);
    EXPECT_NE(guardQuestions()[0].find(kCh1At800), std::string::npos) << guardQuestions()[0];
    EXPECT_TRUE(live() == before);
    EXPECT_TRUE(amp->receivedRequests().empty());

    // The same dialog is used again, so the second load reads the same file, and "yes" makes both
    // the record and the amplifier take 800 Hz.
    host.answer({1});
    LoadSenceConfigFromFile(*manager, dialog);
    EXPECT_EQ(ch(0).crossover.hp.fs, 800);
    EXPECT_EQ(playedHighPass(0), std::make_pair(800, 2));
}

TEST_F(GuardLoad, WholeProfileListsTheLiveOutputsAndTheScenesInOneQuestion)
{
    auto live800 = tweeterAt800();
    live800->channels[1].crossover.hp.setSlope(0);
    auto scenes = std::make_unique<SceneRecords>(manager->scenes());
    (*scenes)[2] = *tweeterAt800();
    SceneNameTable names;
    names.setText(2, "Low");
    ASSERT_TRUE(saveWholeProfile(*live800, *scenes, names, file("low.wpf")).ok());
    OneFileDialog dialog(file("low.wpf"));
    const SenceConfig before = live();
    const auto scenesBefore = std::make_unique<SceneRecords>(manager->scenes());

    host.answer({0});
    LoadWholeConfigFromFile(*manager, dialog);
    settle();
    ASSERT_EQ(guardQuestions().size(), 1u);
    const std::string question = guardQuestions()[0];
    EXPECT_NE(question.find(kCh1At800), std::string::npos) << question;
    EXPECT_NE(question.find("\nCH2 (tweeter): high-pass off"), std::string::npos) << question;
    EXPECT_NE(question.find("\nscene 3: CH1 (tweeter): high-pass 800 Hz"), std::string::npos) << question;
    EXPECT_TRUE(live() == before);
    EXPECT_TRUE(manager->scenes() == *scenesBefore);
    // After "no", even the scene name saved in the profile is not taken.
    EXPECT_TRUE(manager->intake().SceneNames().isEmpty(2));
    EXPECT_TRUE(amp->receivedRequests().empty());
}

TEST_F(GuardLoad, AnAutoSavedProfileAsksToo)
{
    AutoSave autoSave(*manager, mDir / "autoSave", [] { return std::chrono::system_clock::now(); });
    ch(0).crossover.hp.setFrequency(800);
    // The slot is written while CH1 is at 800 Hz. Restoring 3500 Hz afterwards means loading the
    // slot would take CH1 under its limit.
    autoSave.ToggleAutoSave();
    ASSERT_FALSE(autoSave.slotFile(0).empty());
    ch(0).crossover.hp.setFrequency(3500);
    const SenceConfig before = live();

    host.answer({0});
    autoSave.LoadAutoSaved(0);
    ASSERT_EQ(guardQuestions().size(), 1u);
    EXPECT_TRUE(live() == before);

    host.answer({1});
    autoSave.LoadAutoSaved(0);
    EXPECT_EQ(ch(0).crossover.hp.fs, 800);
}

// --- A stored scene ------------------------------------------------------------

class ScriptedSceneUser final : public SceneWindowUser {
public:
    int ask(const std::string& text) override
    {
        asked.push_back(text);
        // Queued answers are used in order; once the queue is empty every question is answered 1.
        const int a = answers.empty() ? 1 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    void tell(const std::string&) override {}
    int askName(std::u16string&) override { return 0; }
    void showRow(int, const std::string&) override {}
    void highlightRow(int) override {}
    void showLoading() override {}
    void hideLoading() override {}

    std::deque<int> answers;
    std::vector<std::string> asked;
};

class NullSink final : public MessageSink {
public:
    // Drops every posted message; the test only looks at the questions and the requests.
    void post(Message) override {}
};

TEST_F(GuardLoad, ASceneIsReadAndAskedAboutBeforeTheAmplifierPlaysIt)
{
    // Scene 4 holds the live state with CH1 at 800 Hz.
    amp->edit([](sim::DeviceState& s) {
        // Slot 3 is the scene loaded below as Load(4). Filter bytes 1 and 2 hold the high-pass
        // frequency, high byte first, the same order the fixture's wireU16 reads back.
        auto& slot = s.scenes[3];
        slot.valid = true;
        slot.state = s.live;
        slot.state.channels[0].filter[1] = 800 >> 8;
        slot.state.channels[0].filter[2] = 800 & 0xFF;
    });
    ScriptedSceneUser user;
    NullSink window;
    DeviceScenes scenes(*manager, user, window);
    const SenceConfig before = live();
    const int sceneBefore = manager->mSceneId;
    // Only scene reads whose second byte is 0 count as telling the amplifier to play a scene; on
    // "yes" the single one expected is {4, 0}.
    const auto loadsInto = [&] {
        std::vector<std::vector<std::uint8_t>> loads;
        for (const auto& r : received(FLASH_READ_SCENE, CMD_FLASH))
            if (r.data.at(1) == 0)
                loads.push_back(r.data);
        return loads;
    };

    user.answers = {1, 0}; // load scene 4? yes; it takes CH1 under: no
    scenes.Load(4);
    settle();
    ASSERT_EQ(user.asked.size(), 2u);
    EXPECT_NE(user.asked[1].find(kCh1At800), std::string::npos) << user.asked[1];
    // After "no", the scene may have been read, but no play request and no high-pass were sent.
    EXPECT_TRUE(loadsInto().empty()) << "the amplifier was not told to play the scene";
    EXPECT_TRUE(sentHighPassHz().empty());
    EXPECT_TRUE(live() == before);
    EXPECT_EQ(manager->mSceneId, sceneBefore);
    // The link must still accept commands, so declining leaves nothing waiting.
    EXPECT_TRUE(link->CmdEnabled());

    user.answers = {1, 1};
    scenes.Load(4);
    settle();
    EXPECT_EQ(loadsInto(), (std::vector<std::vector<std::uint8_t>>{{4, 0}}));
    EXPECT_EQ(ch(0).crossover.hp.fs, 800);
    EXPECT_EQ(manager->mSceneId, 4);
    link->SetTarget(Target::Scene, nullptr);
}

} // namespace
} // namespace dravo::test
