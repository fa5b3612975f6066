// The scene window's logic against the simulated amplifier: what each
// operation asks, what it changes in the name table and on the page, and
// what the amplifier receives.
#include "CommandCodes.h"
#include "DeviceScenes.h"
#include "MessageIds.h"
#include "PresetsFixture.h"
#include "SpeakerRoles.h"
#include "ValueIntake.h"

#include <map>

namespace dravo::test {
namespace {

// Answers the window's questions from fields each test sets. ask returns answer (1 yes, 0 no).
// askName records the name the dialog opened with, then replaces it with typed and returns 1, or
// returns 0 when typed is unset.
class ScriptedUser final : public SceneWindowUser {
public:
    int ask(const std::string& text) override
    {
        asked.push_back(text);
        return answer;
    }
    void tell(const std::string& text) override { told.push_back(text); }
    int askName(std::u16string& name) override
    {
        dialogStartedWith.push_back(name);
        if (!typed)
            return 0;
        name = *typed;
        return 1;
    }
    void showRow(int row, const std::string& name) override { rows[static_cast<std::size_t>(row)] = name; }
    void highlightRow(int row) override { highlighted = row; }
    void showLoading() override { loading = true; }
    void hideLoading() override { loading = false; }

    int answer = 1;
    std::optional<std::u16string> typed;
    std::vector<std::string> asked, told;
    std::vector<std::u16string> dialogStartedWith;
    std::array<std::string, 10> rows;
    int highlighted = -2;
    bool loading = false;
};

// The scene window's sink: keeps what arrives until handed to the logic.
class WindowSink final : public MessageSink {
public:
    // Every posted id is also kept in ids, which delivery never empties, so tests can check what
    // was posted after it was handled.
    void post(Message message) override
    {
        std::lock_guard lock(mMutex);
        ids.push_back(message.id);
        mQueue.push_back(std::move(message));
    }
    // Takes one message under the lock and handles it with the lock released. A handler that posts
    // again therefore cannot block on the mutex, and its new message is handled in the same call.
    void deliver(DeviceScenes& scenes)
    {
        for (;;) {
            Message m;
            {
                std::lock_guard lock(mMutex);
                if (mQueue.empty())
                    return;
                m = std::move(mQueue.front());
                mQueue.pop_front();
            }
            scenes.HandleMessage(m);
        }
    }
    std::vector<std::uint32_t> ids;

private:
    std::mutex mMutex;
    std::deque<Message> mQueue;
};

class DeviceScenesTest : public PresetsFixture {
protected:
    DeviceScenesTest()
    {
        // Printable language texts make each question and notice comparable word for word, with
        // its numbers and names filled in.
        page.setLanguageText("${load_scene_tips1}", "load %d \"%s\"?");
        page.setLanguageText("${load_scene_tips2}", "load %d?");
        page.setLanguageText("${save_scene_overwrite}", "overwrite %d?");
        page.setLanguageText("${same_name_tips}", "\"%s\" is scene %d (\"%s\")");
        openDirectly();
    }
    // Clears the link's scene target while scenes still exists; members are destroyed only after
    // this body runs.
    ~DeviceScenesTest() override { link->SetTarget(Target::Scene, nullptr); }

    // Scene numbers count from one and slots from zero. The device slot copies the live state but
    // changes output 0's role, so a load shows a visible change. The same name goes into the
    // manager's table.
    void storeOnDevice(int scene, const std::string& name, std::uint8_t roleOfOutput0)
    {
        amp->edit([&](sim::DeviceState& s) {
            auto& slot = s.scenes[static_cast<std::size_t>(scene - 1)];
            slot.valid = true;
            slot.state = s.live;
            slot.state.channels[0].role = roleOfOutput0;
            slot.name.fill(0);
            std::copy(name.begin(), name.end(), slot.name.begin());
        });
        names().setText(scene - 1, name);
    }
    SceneNameTable& names() { return manager->intake().SceneNames(); }
    std::vector<sim::ReceivedRequest> flash(std::uint8_t sub) { return received(sub, CMD_FLASH); }
    // Runs the amplifier's answers first, since they post the messages that the sink then hands to
    // the logic.
    void finish()
    {
        host.pump();
        sink.deliver(scenes);
    }
    // Opens the window as the user finds it: the current-scene answer is in.
    void open(SceneMode mode)
    {
        scenes.Open(mode);
        finish();
        // The opening's messages and requests are dropped, so each test sees only its own.
        sink.ids.clear();
        amp->clearReceivedRequests();
    }

    ScriptedUser user;
    WindowSink sink;
    DeviceScenes scenes{*manager, user, sink};
};

TEST_F(DeviceScenesTest, OpeningShowsTheNamesAndTheLastKnownSceneThenTheAmplifiersAnswer)
{
    names().setText(0, "Bass");
    manager->mSceneId = 3;
    amp->edit([](sim::DeviceState& s) { s.sceneId = 5; });
    scenes.Open(SceneMode::Load);
    // Before any answer the highlight uses the last known scene 3, which is row 2. The answer,
    // scene 5, moves it to row 4 and becomes mSceneId.
    EXPECT_EQ(user.highlighted, 2);  // before any answer
    EXPECT_EQ(user.rows[0], "Bass");
    EXPECT_EQ(flash(FLASH_SCENE_ID).size(), 1u);
    finish();
    EXPECT_EQ(user.highlighted, 4);
    EXPECT_EQ(manager->mSceneId, 5);
}

TEST_F(DeviceScenesTest, AnAnswerOverTakenByTheUsersChoiceDoesNotMoveTheHighlightBack)
{
    amp->edit([](sim::DeviceState& s) { s.sceneId = 2; });
    user.typed = u"Hall";
    scenes.Open(SceneMode::Save);
    host.pump();  // the answer is posted, not yet handled
    // The user picks row 8 while the answer for scene 2 is still queued. The late answer must not
    // move the highlight, and the save makes scene 9 current.
    scenes.Choose(8, true);
    ASSERT_EQ(user.highlighted, 8);
    finish();
    EXPECT_EQ(user.highlighted, 8);
    EXPECT_EQ(manager->mSceneId, 9);
    EXPECT_TRUE(amp->state().scenes[8].valid);
}

TEST_F(DeviceScenesTest, LoadAsksWithOrWithoutTheNameThenBringsTheSceneToThePage)
{
    storeOnDevice(4, "Club", 7);
    open(SceneMode::Load);
    user.answer = 0;
    // Row 1 is empty, so the question has no name; row 3 is scene 4, "Club". A declined question
    // sends nothing.
    scenes.Choose(1, false);
    EXPECT_EQ(user.asked.back(), "load 2?");
    scenes.Choose(3, false);
    EXPECT_EQ(user.asked.back(), "load 4 \"Club\"?");
    EXPECT_TRUE(flash(FLASH_READ_SCENE).empty()) << "a declined question sends nothing";

    user.answer = 1;
    scenes.Choose(3, true);
    finish();
    // Selected for reading its crossovers (the speaker guard's look), then played.
    const auto reads = flash(FLASH_READ_SCENE);
    ASSERT_EQ(reads.size(), 2u);
    // Both reads name scene 4; the second byte is 255 for the selecting read and 0 for the play.
    EXPECT_EQ(reads[0].data, (std::vector<std::uint8_t>{4, 255}));
    EXPECT_EQ(reads[1].data, (std::vector<std::uint8_t>{4, 0}));
    EXPECT_EQ(manager->live().outputs[0], 7);
    EXPECT_EQ(manager->mSceneId, 4);
    EXPECT_EQ(user.highlighted, 3);
    EXPECT_FALSE(user.loading);
    EXPECT_TRUE(link->CmdEnabled());
    // The first message posted is the loading notice, and loading is hidden again by the end.
    EXPECT_EQ(sink.ids.front(), WM_SHOW_LOADING);
}

TEST_F(DeviceScenesTest, SaveIntoAnEmptySlotGoesStraightToTheNameAndTellsOfTheAcknowledgement)
{
    open(SceneMode::Save);
    user.typed = u"Bass";
    // An empty slot asks no question and goes straight to the name dialog. The row shows the new
    // name before the amplifier answers.
    scenes.Choose(2, false);
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(user.rows[2], "Bass");
    finish();
    const auto named = flash(FLASH_SCENE_NAME);
    ASSERT_EQ(named.size(), 1u);
    // The name request is the one-based scene 3, a length of 16, then the name's bytes zero-padded
    // to sixteen.
    EXPECT_EQ(named[0].data, (std::vector<std::uint8_t>{3, 16, 'B', 'a', 's', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(flash(FLASH_SAVE_SCENE).at(0).data, (std::vector<std::uint8_t>{3, 0}));
    EXPECT_TRUE(amp->state().scenes[2].valid);
    EXPECT_EQ(user.told, std::vector<std::string>{"${save_scene_ok}"});
    EXPECT_EQ(user.highlighted, 2);
    EXPECT_EQ(manager->mSceneId, 3);
}

TEST_F(DeviceScenesTest, OverwriteAsksFirstAndTheDialogStartsWithTheOldName)
{
    storeOnDevice(5, "Old", 1);
    open(SceneMode::Save);
    user.answer = 0;
    // A declined overwrite question means the name dialog never opens.
    scenes.Choose(4, false);
    EXPECT_EQ(user.asked, std::vector<std::string>{"overwrite 5?"});
    EXPECT_TRUE(user.dialogStartedWith.empty());

    user.answer = 1;
    user.typed = u"New";
    scenes.Choose(4, false);
    EXPECT_EQ(user.dialogStartedWith.back(), u"Old");
    finish();
    EXPECT_EQ(names().text(4), "New");
    EXPECT_EQ(amp->state().scenes[4].name[0], 'N');
}

TEST_F(DeviceScenesTest, ADuplicateNameIsRefusedTheOldNameStaysAndNothingIsSent)
{
    storeOnDevice(2, "Bass", 1);
    storeOnDevice(4, "Vocal", 1);
    open(SceneMode::Save);
    user.typed = u"Bass";
    // Row 3 (scene 4) is given "Bass", which scene 2 already uses. The notice names the typed
    // name, scene 2 and its name. The row and the table keep "Vocal", and nothing reaches the
    // amplifier or the sink.
    scenes.Choose(3, false);
    finish();
    EXPECT_EQ(user.told, std::vector<std::string>{"\"Bass\" is scene 2 (\"Bass\")"});
    EXPECT_EQ(names().text(3), "Vocal");
    EXPECT_EQ(user.rows[3], "Vocal");
    EXPECT_TRUE(amp->receivedRequests().empty());
    EXPECT_TRUE(sink.ids.empty());
}

TEST_F(DeviceScenesTest, AnEmptyNameSkipsTheDuplicateCheck)
{
    open(SceneMode::Save);
    user.typed = u"";
    // An empty name is saved, so the name request's first name byte is 0.
    scenes.Choose(6, false);
    finish();
    EXPECT_TRUE(user.told == std::vector<std::string>{"${save_scene_ok}"});
    EXPECT_EQ(flash(FLASH_SCENE_NAME).at(0).data.at(2), 0);
}

TEST_F(DeviceScenesTest, ANameThatDoesNotFitIsNeverCutOrSent)
{
    names().setEncoding(SceneNameEncoding::Utf8);
    open(SceneMode::Save);
    user.typed = u"低音炮前声场左";  // 21 bytes in UTF-8
    // Twenty-one bytes exceed the sixteen-byte field, so in UTF-8 the save is dropped whole:
    // nothing is sent and the slot stays empty. In GBK the same seven characters take fourteen
    // bytes and fit.
    scenes.Choose(0, false);
    EXPECT_TRUE(amp->receivedRequests().empty());
    EXPECT_TRUE(names().isEmpty(0));

    names().setEncoding(SceneNameEncoding::Gbk);
    scenes.Choose(0, false);
    finish();
    const auto named = flash(FLASH_SCENE_NAME);
    ASSERT_EQ(named.size(), 1u);
    // After the scene number and length bytes, the fourteen name bytes fill positions 2 to 15, and
    // position 16 is the zero after them.
    EXPECT_EQ(named[0].data.at(2), 0xB5);
    EXPECT_EQ(named[0].data.at(15), 0xF3);
    EXPECT_EQ(named[0].data.at(16), 0);
}

TEST_F(DeviceScenesTest, DeleteClearsTheRowBeforeTheAnswerAndTheAnswerHidesTheLoading)
{
    storeOnDevice(6, "Gone", 1);
    open(SceneMode::Delete);
    // The row and the table are cleared before any answer, and no question is asked.
    scenes.Choose(5, true);  // a double click deletes at once
    EXPECT_EQ(user.rows[5], "");
    EXPECT_TRUE(names().isEmpty(5));
    EXPECT_TRUE(user.asked.empty());
    finish();
    // The delete request carries the one-based scene 6.
    EXPECT_EQ(flash(FLASH_DELETE_SCENE).at(0).data.at(0), 6);
    EXPECT_FALSE(amp->state().scenes[5].valid);
    // The amplifier's answer posts the done message, which also hides the loading notice.
    EXPECT_NE(std::find(sink.ids.begin(), sink.ids.end(), WM_SCENE_DONE), sink.ids.end());
    EXPECT_FALSE(user.loading);
}

TEST_F(DeviceScenesTest, RowsOutsideTheTableDoNothing)
{
    open(SceneMode::Delete);
    // Rows -1 and 10 lie outside the ten rows, so neither a single nor a double click sends
    // anything.
    scenes.Choose(-1, false);
    scenes.Choose(10, true);
    finish();
    EXPECT_TRUE(amp->receivedRequests().empty());
}

} // namespace
} // namespace dravo::test
