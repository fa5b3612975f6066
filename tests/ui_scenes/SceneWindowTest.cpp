// The scene window through the main window's scene menu entries, against
// the simulated amplifier: what it asks, what the rows and the page show
// and what the amplifier ends up holding.
#include "CommandCodes.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "MessageIds.h"
#include "QtManagerHost.h"
#include "QtPage.h"
#include "SceneWnd.h"
#include "ScenesTestSupport.h"
#include "ValueIntake.h"
#include "LanguageSwitch.h"
#include "SceneNameEncoding.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <array>
#include <QPointer>

namespace dravo {
namespace {

using test::BoxAnswerer;
using test::BoxLog;
using test::click;

QString firstLine(const QString& text)
{
    // Only the text before the first newline is compared; a text without a newline comes back
    // whole.
    return text.section(QLatin1Char('\n'), 0, 0);
}

class SceneWindowTest : public test::ScenesWindowFixture {
protected:
    // Scene n stored in the amplifier under `name`, with output 1's role.
    void storeOnDevice(int n, const char* name, std::uint8_t role)
    {
        // Scene n goes to index n - 1. It is a copy of the live state with only output 1's role
        // changed, so a load shows whether the scene's own state came through.
        amp->edit([&](sim::DeviceState& s) {
            auto& slot = s.scenes[static_cast<std::size_t>(n - 1)];
            slot.valid = true;
            slot.state = s.live;
            slot.state.channels[0].role = role;
            // Zero-filled first, so a shorter name leaves no bytes of an earlier one behind.
            slot.name.fill(0);
            std::copy_n(name, std::strlen(name), slot.name.begin());
        });
        // The manager's name table is set directly, so the rows show the name without reading it
        // back from the amplifier.
        window->Manager().intake().SceneNames().setText(n - 1, name);
    }
    QString row(CSceneWnd* w, int r) { return w->rowLabel(r)->text(); }
    void doubleClick(CSceneWnd* w, int r)
    {
        QListWidget* list = w->list();
        const QRect rect = list->visualItemRect(list->item(r));
        // The single click selects the row before the double click lands on the same point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::size_t flashCount(std::uint8_t sub)
    {
        std::size_t n = 0;
        for (const auto& r : amp->receivedRequests())
            n += r.cmd == CMD_FLASH && r.sub == sub;
        return n;
    }
};

// The amplifier holds scene 4 while the manager does not yet. The highlight moving to row 3 in
// each mode, and mSceneId ending at 4, show that the window asked the amplifier.
TEST_F(SceneWindowTest, TitlesCaptionsAndTheCurrentSceneFromTheAmplifier)
{
    openAndSettle();
    storeOnDevice(2, "Bass", 3);
    amp->edit([](sim::DeviceState& s) { s.sceneId = 4; });
    struct Case {
        const char* which;
        const char* title;
        const char* confirm;
    };
    for (const Case& c : {Case{"scene_load", "${load_scene}", "${load}"}, Case{"scene_save", "${save_as_scene}", "${save}"},
                          Case{"scene_delete", "${delete_scene}", "${delete}"}}) {
        withSceneWindow(c.which, [&](CSceneWnd* w) {
            // The title and buttons are compared as text ids, so the checks do not depend on the
            // language.
            EXPECT_EQ(UiTextId(w->control<QLabel>(QStringLiteral("MessageTitle"))), QLatin1String(c.title));
            EXPECT_EQ(UiTextId(w->control<QPushButton>(QStringLiteral("confirm_btn"))), QLatin1String(c.confirm));
            EXPECT_EQ(UiTextId(w->control<QPushButton>(QStringLiteral("cancel_btn"))), QLatin1String("${exit}"));
            EXPECT_EQ(row(w, 1), "Bass");
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->highlightedRow() == 3; }, 5000)) << c.which;
        });
    }
    EXPECT_EQ(window->Manager().mSceneId, 4);
}

// The first confirm, on row 0 (scene 1, empty), is answered with cancel and must read nothing. The
// second, on row 2, loads scene 3 "Club", whose role is 9.
TEST_F(SceneWindowTest, LoadAsksWithTheNameAndBringsTheSceneToThePage)
{
    openAndSettle();
    storeOnDevice(3, "Club", 9);
    BoxLog boxes;
    BoxAnswerer answerer(boxes.answerer());
    withSceneWindow("scene_load", [&](CSceneWnd* w) {
        boxes.answer = 0;
        w->list()->setCurrentRow(0);
        click(w, "confirm_btn");
        EXPECT_EQ(flashCount(FLASH_READ_SCENE), 0u);
        boxes.answer = 1;
        w->list()->setCurrentRow(2);
        click(w, "confirm_btn");
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(w->highlightedRow(), -1) << "confirm_btn loads without moving the highlight";
    });
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(firstLine(boxes.texts[0]), "Load scene 1?");
    EXPECT_EQ(firstLine(boxes.texts[1]), "Load scene 3 \"Club\"?");
    // Selected for reading its crossovers (the speaker guard's look), then played.
    EXPECT_EQ(flashCount(FLASH_READ_SCENE), 2u);
    // Role 9, stored only in scene 3, has reached the manager's live state.
    EXPECT_EQ(window->Manager().live().outputs[0], 9);
    EXPECT_EQ(window->Page()->find("ch_output_btn_0") != nullptr, true);
    EXPECT_EQ(window->Manager().mSceneId, 3);
}

// Row 4 is scene 5. The typed name "Bass" shows in the row at once, before the amplifier has
// answered, and the only box afterwards is the acknowledgement.
TEST_F(SceneWindowTest, SaveIntoAnEmptySlotAsksOnlyForTheNameThenTellsOfTheAcknowledgement)
{
    openAndSettle();
    BoxLog boxes;
    boxes.typed = "Bass";
    BoxAnswerer answerer(boxes.answerer());
    withSceneWindow("scene_save", [&](CSceneWnd* w) {
        w->list()->setCurrentRow(4);
        click(w, "confirm_btn");
        EXPECT_EQ(row(w, 4), "Bass");
        ASSERT_TRUE(settled(w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 5000));
        EXPECT_EQ(w->highlightedRow(), 4);
    });
    EXPECT_EQ(boxes.nameDialogs, 1);
    EXPECT_EQ(boxes.texts, QStringList{"The scene was saved in the amplifier."});
    const auto device = amp->state();
    EXPECT_TRUE(device.scenes[4].valid);
    // Only the first byte is checked; that shows the name reached the amplifier's own slot.
    EXPECT_EQ(device.scenes[4].name[0], 'B');
}

// Scene 2 holds "Vocal". The save first asks to overwrite (confirmed), then the name dialog gets
// "Bass", which scene 1 already has. The refusal must leave "Vocal" in place and send nothing.
TEST_F(SceneWindowTest, OverwriteAsksFirstAndADuplicateNameKeepsTheOldNameAndSendsNothing)
{
    openAndSettle();
    storeOnDevice(1, "Bass", 3);
    storeOnDevice(2, "Vocal", 3);
    BoxLog boxes;
    boxes.typed = "Bass";
    BoxAnswerer answerer(boxes.answerer());
    withSceneWindow("scene_save", [&](CSceneWnd* w) {
        // The window's own current-scene query goes out on a worker: let it
        // finish, so that only what the refused save sends is looked at.
        ASSERT_TRUE(settled(w));
        amp->clearReceivedRequests();
        w->list()->setCurrentRow(1);
        click(w, "confirm_btn");
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(row(w, 1), "Vocal");
    });
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(firstLine(boxes.texts[0]), "Scene 2 already holds settings.");
    EXPECT_EQ(firstLine(boxes.texts[1]), "The name \"Bass\" is already used by scene 1 (\"Bass\").");
    EXPECT_EQ(boxes.nameDialogs, 1);
    EXPECT_EQ(window->Manager().intake().SceneNames().text(1), "Vocal");
    EXPECT_TRUE(amp->receivedRequests().empty());
}

// Code page 1252 cannot hold Chinese characters, so the dialog refuses the name. Its own answerer
// is needed because the refusal box opens inside the name dialog's confirm.
TEST_F(SceneWindowTest, ANameTooLongForTheCodePageIsRefusedByTheDialog)
{
    openAndSettle();
    window->Manager().intake().SceneNames().setEncoding(SceneNameEncoding::Cp1252);
    BoxLog boxes;
    boxes.typed = QString::fromUtf8("低音");
    int dialogs = 0;
    QPointer<CModalWnd> nameDialog;
    // Clicks go out from the event loop: the refusal box opens inside the
    // dialog's confirm and must be answered from there.
    BoxAnswerer answerer([&](CModalWnd* box) {
        // The name dialog is kept in a QPointer, so the later check sees null if it has been
        // destroyed.
        if (box->objectName() == QLatin1String("namemsgwnd")) {
            ++dialogs;
            nameDialog = box;
            box->control<QLineEdit>(QStringLiteral("name_edt"))->setText(boxes.typed);
            // The click comes from a zero timer, so it runs in the dialog's own loop rather than
            // inside this timer's callback.
            QTimer::singleShot(0, box, [box] { click(box, "confirm_btn"); });
            return;
        }
        boxes.texts << test::boxText(box);
        click(box, "confirm_btn");
        // After the refusal box is confirmed, the next turn of the loop checks the dialog is still
        // open and cancels it, which ends the save.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(nameDialog && nameDialog->isVisible()) << "the refused name keeps the dialog open";
            click(nameDialog, "cancel_btn");
        });
    });
    withSceneWindow("scene_save", [&](CSceneWnd* w) {
        amp->clearReceivedRequests();
        w->list()->setCurrentRow(6);
        click(w, "confirm_btn");
        EXPECT_EQ(row(w, 6), "");
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(boxes.texts, QStringList{"${scene_name_not_in_code_page}"});
    // The refused name never went out as a name command.
    EXPECT_EQ(flashCount(FLASH_SCENE_NAME), 0u);
}

TEST_F(SceneWindowTest, DoubleClickPerMode)
{
    openAndSettle();
    storeOnDevice(6, "Gone", 3);
    storeOnDevice(2, "Club", 5);
    BoxLog boxes;
    boxes.typed = "Hall";
    BoxAnswerer answerer(boxes.answerer());

    // Delete: at once, the row cleared before the amplifier answers.
    withSceneWindow("scene_delete", [&](CSceneWnd* w) {
        doubleClick(w, 5);
        EXPECT_EQ(row(w, 5), "");
        ASSERT_TRUE(settled(w));
    });
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(amp->state().scenes[5].valid);

    // Load: the question, then the row is highlighted.
    withSceneWindow("scene_load", [&](CSceneWnd* w) {
        doubleClick(w, 1);
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(w->highlightedRow(), 1);
    });
    // value(0) gives an empty string when no box came, so a missing question fails the comparison
    // instead of indexing past the list.
    EXPECT_EQ(firstLine(boxes.texts.value(0)), "Load scene 2 \"Club\"?");
    EXPECT_EQ(window->Manager().live().outputs[0], 5);

    // Save: the name dialog, the save, the highlight.
    withSceneWindow("scene_save", [&](CSceneWnd* w) {
        // Row 8 is scene 9, empty, so only the name dialog opens and gets "Hall".
        doubleClick(w, 8);
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(w->highlightedRow(), 8);
        EXPECT_EQ(row(w, 8), "Hall");
    });
    EXPECT_TRUE(amp->state().scenes[8].valid);
}

// Pulled out while a scene is being saved: the loading box goes, the window
// stays usable and the program ends disconnected; plugged back in, the names
// are the amplifier's again.
TEST_F(SceneWindowTest, PulledOutDuringASceneSaveEndsDisconnectedAndResponsive)
{
    openAndSettle();
    storeOnDevice(4, "Old", 3);
    BoxLog boxes;
    boxes.typed = "New";
    BoxAnswerer answerer(boxes.answerer());
    withSceneWindow("scene_save", [&](CSceneWnd* w) {
        amp->unplugAfter(1);
        w->list()->setCurrentRow(3);
        click(w, "confirm_btn");
        ASSERT_TRUE(settled(w));
        // Once settled, the loading box must be gone even though the save never finished.
        EXPECT_FALSE(w->loadingShown());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Link().IsConnected(); }, 20000));
    });
    EXPECT_FALSE(amp->pluggedIn());
    EXPECT_EQ(window->Page()->find("btnConnect")->text(), "${btn_disconnected}");
    // No acknowledgement was shown for the save that was cut short.
    EXPECT_FALSE(boxes.texts.contains("${save_scene_ok}"));

    // The same amplifier object is attached again under the same id, still holding "Old" in scene
    // 4.
    bus.attach("demo", amp, sim::defaultDeviceStrings("demo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Link().IsConnected() && window->Settled(); }, 30000));
    // "New" never reached the amplifier, so the names read on reconnecting bring back "Old".
    EXPECT_EQ(window->Manager().intake().SceneNames().text(3), "Old") << "the name the amplifier still holds";
}

TEST_F(SceneWindowTest, AnotherNameEncodingReadsTheNamesAgainAndIsKept)
{
    openAndSettle();
    ASSERT_EQ(window->Manager().intake().SceneNames().encoding(), SceneNameEncoding::Cp1252);
    // Stored as raw bytes, so under code page 1252 the row does not show the Chinese name.
    storeOnDevice(2, "\xB5\xCD\xD2\xF4", 3);  // "低音" named on a Chinese PC
    withSceneWindow("scene_load", [&](CSceneWnd* w) {
        QComboBox* box = w->encodingBox();
        EXPECT_EQ(box->currentText(), "Windows-1252");
        // The test expects the first entry to be GBK. `activated` is emitted by hand because
        // setCurrentIndex does not emit it.
        box->setCurrentIndex(0);
        emit box->activated(0);
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(row(w, 1), QString::fromUtf8("低音"));
    });
    EXPECT_EQ(window->Manager().intake().SceneNames().encoding(), SceneNameEncoding::Gbk);
    // The choice is written to the language settings file as well, so it is kept for later runs.
    EXPECT_EQ(StoredSceneNameEncoding(LanguageSettingsFile()), SceneNameEncoding::Gbk);
}

// Hands the scene window's messages to it on this thread, as the main
// window's scene panel does.
class QueuedSink final : public MessageSink {
public:
    void post(Message message) override
    {
        // The message goes into a shared_ptr, so the lambda, which Qt copies into the queued call,
        // stays copyable while the message is moved only once.
        auto holder = std::make_shared<Message>(std::move(message));
        QMetaObject::invokeMethod(qApp, [this, holder] {
            // The QPointer turns null when the window is destroyed, so an answer that arrives
            // after the block ends is dropped.
            if (window)
                window->HandleMessage(*holder);
        }, Qt::QueuedConnection);
    }
    QPointer<CSceneWnd> window;
};

// The current-scene query runs on a worker: on an amplifier that takes
// seconds to answer, the window is up at once with the last known scene and
// the answer moves the highlight when it comes.
TEST(SceneWindowSlowAmplifier, TheWindowOpensAtOnceAndFollowsTheLateAnswer)
{
    QTemporaryDir dir;
    test::startToolkit(dir);
    sim::SimBackend bus;
    sim::SimOptions slow;
    slow.latencyMs = 2500;
    auto amp = bus.attach("slow", slow);
    amp->edit([](sim::DeviceState& s) { s.sceneId = 7; });
    QWidget owner;
    DeviceLink link(bus.handle());
    std::unique_ptr<EqualizerManager> manager;
    QtManagerHost host(&owner, [&](Message& m) { manager->HandleMessage(m); }, [](int) {});
    manager = std::make_unique<EqualizerManager>(link, host);
    link.OpenHIDDevice(sim::SimBackend::pathOf("slow"));
    ASSERT_TRUE(link.IsConnected());
    manager->mSceneId = 2;

    QueuedSink sink;
    {
        CSceneWnd w(&owner, *manager, sink, SceneMode::Load);
        // The window is set before show, so an answer queued while the window opens still reaches
        // it.
        sink.window = &w;
        w.show();
        EXPECT_EQ(w.highlightedRow(), 1);
        EXPECT_EQ(manager->mSceneId, 2) << "the answer cannot be in yet";
        // The 15 s wait covers the amplifier's latency with room to spare.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.highlightedRow() == 6; }, 15000));
        EXPECT_EQ(manager->mSceneId, 7);
    }
    // The scene target is cleared before the device is closed and the host shut down, with the
    // window already gone.
    link.SetTarget(Target::Scene, nullptr);
    link.CloseHIDDevice(false);
    host.Shutdown();
}

} // namespace
} // namespace dravo
