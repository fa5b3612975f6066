// The window stays free while the amplifier is slow (50 ms per report) or
// silent: connecting, opening every window and every kind of edit, with the
// user-interface thread's own device waits as the measure (none may read a
// report, none may wait 100 ms). The longest event-loop gap is printed for
// the record; wall-clock figures are not asserted on a shared machine.
#include "CommandCodes.h"
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "LayoutRules.h"
#include "MainWnd.h"
#include "MixerWnd.h"
#include "ModalWnd.h"
#include "QtPage.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "StallProbe.h"
#include "UIEqualizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace dravo::test {
namespace {

enum class Pace { Slow, Silent };

const char* paceName(Pace pace)
{
    // Gives the pace its readable name, used both in the printed stall lines and in the generated
    // test names.
    return pace == Pace::Slow ? "slow" : "silent";
}

void PrintTo(Pace pace, std::ostream* out)
{
    *out << paceName(pace);
}

constexpr int kSlowReportMs = 50;
// Longer than any test runs: the amplifier never answers again.
constexpr int kSilentMs = 10 * 60 * 1000;
// How long a window stays open, or the window is watched after an edit,
// once the request it makes has reached the amplifier.
constexpr int kWatchMs = 300;
// The mixer asks for its clip lights once a second.
constexpr int kMixerWatchMs = 1300;

// Names a request by its command and sub-command.
struct Asked {
    std::uint8_t cmd = 0;
    std::uint8_t sub = 0; // 0: the case sends nothing that must show up
};

class WindowStall : public ::testing::Test {
protected:
    // The window is destroyed before the fixture's bus and amplifier.
    void TearDown() override { window.reset(); }

    // The window is built but not shown, so a test can start its StallProbe before the
    // connect-time traffic begins.
    void openWindow(sim::SimOptions options)
    {
        startToolkit(mDir);
        amp = bus.attach("demo", options);
        MainWndOptions o;
        o.dpi = 96;
        o.offScreen = true;
        o.demo = true;
        o.lockDirectory = mDir.path();
        o.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(o));
    }

    // Connected and settled on a quick amplifier, which then turns slow or
    // silent.
    void connectThen(Pace pace)
    {
        sim::SimOptions options;
        options.latencyMs = 1;
        openWindow(options);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && manager().connection().Connected(); }, 20000));
        // Waiting for an idle queue means the connect-time traffic has finished. Clearing the log
        // afterwards leaves only requests caused by the test step, and only then is the amplifier
        // made slow or silent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && window->Link().QueueIdle(); }, 20000));
        amp->clearReceivedRequests();
        if (pace == Pace::Slow)
            amp->setLatencyMs(kSlowReportMs);
        else
            amp->stallAfter(1, kSilentMs);
    }

    EqualizerManager& manager() { return window->Manager(); }

    template <class W = QWidget>
    W* widget(const char* name)
    {
        auto* w = qobject_cast<W*>(window->Page()->widget(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    bool amplifierGot(Asked asked) const
    {
        // Scans the whole request log for a request with the same command and sub-command.
        for (const sim::ReceivedRequest& r : amp->receivedRequests())
            if (r.cmd == asked.cmd && r.sub == asked.sub)
                return true;
        return false;
    }
    // Waits (with the loop running) until the amplifier got the request.
    bool waitForRequest(Asked asked)
    {
        // A sub of 0 counts as already satisfied, so cases that send nothing never wait.
        return asked.sub == 0 || QTest::qWaitFor([&] { return amplifierGot(asked); }, 5000);
    }

    static void expectNoDeviceWait(StallProbe& probe, const std::string& what)
    {
        // Prints the measurements for the record. It then asserts that the window thread read no
        // report and that its longest device wait, in whole ms, stays below StallProbe::kStallMs;
        // for example, 99 999 µs counts as 99 ms.
        const DeviceWaitTally waits = probe.DeviceWaits();
        std::printf("[  stall   ] %-34s longest loop gap %4lld ms; window's device waits: %d reads, %d writes, "
                    "longest %lld us\n",
                    what.c_str(), static_cast<long long>(probe.LongestGapMs()), waits.reads, waits.writes,
                    static_cast<long long>(waits.longestUs));
        EXPECT_EQ(waits.reads, 0) << what;
        EXPECT_LT(waits.longestUs / 1000, StallProbe::kStallMs) << what;
    }

    QTemporaryDir mDir;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;
};

// --- Connecting ---------------------------------------------------------------

TEST_F(WindowStall, ConnectingToASlowAmplifierReadsItWithoutHoldingTheWindow)
{
    sim::SimOptions options;
    options.latencyMs = kSlowReportMs;
    openWindow(options);
    StallProbe probe;
    window->show();
    // The generous limit allows for the full connect-time read at 50 ms per report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && manager().connection().Connected(); }, 120000));
    expectNoDeviceWait(probe, "connect / slow");
}

TEST_F(WindowStall, ConnectingToAnAmplifierThatStopsAnsweringLeavesTheWindowFree)
{
    // The handshake is answered, then nothing more.
    sim::SimOptions options;
    options.latencyMs = 1;
    // The handshake is answered and nothing after it. After 1.5 s the connection must still be
    // Reading and the window not settled, while the probe shows no blocking wait.
    options.silentAfterReply = 1;
    openWindow(options);
    StallProbe probe;
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().connection().State() == ConnectionState::Reading; }, 5000));
    QTest::qWait(1500);
    // Still reading, behind the loading indicator, and the loop went round.
    EXPECT_EQ(manager().connection().State(), ConnectionState::Reading);
    EXPECT_FALSE(window->Settled());
    expectNoDeviceWait(probe, "connect / silent");
}

// --- Windows --------------------------------------------------------------------

// Something the user does in the open window.
using WindowAct = void (*)(CModalWnd* open);

void readMemory(CModalWnd* w)
{
    // Enters an address into addr_edit and starts a memory read, which should send DSP_MEM_DATA.
    w->control<QLineEdit>(QStringLiteral("addr_edit"))->setText(QStringLiteral("0x10"));
    w->control<QPushButton>(QStringLiteral("read_btn"))->click();
}

void switchMixerCell(CModalWnd* w)
{
    qobject_cast<CMixerWnd*>(w)->enableBox(1, 3)->click();
}

void reverseMixerInput(CModalWnd* w)
{
    w->control<QCheckBox>(QStringLiteral("in_phase_1"))->click();
}

void typeCrossSourceGain(CModalWnd* w)
{
    // Focuses the field, replaces its text with −6 and commits it with Return, which should send
    // DSP_CROSS_SOURCE_MIX.
    auto* gain = w->control<QLineEdit>(QStringLiteral("csm_vice_gain_edit_0"));
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("-6"));
    QTest::keyClick(gain, Qt::Key_Return);
}

struct WindowCase {
    const char* window;
    const char* what;
    WindowAct act;
    Asked asked;
    int watchMs;
};

// The mixer's polling case is watched for 1300 ms, longer than its once-a-second poll, so at least
// one clip-light request is due. Cases with an empty Asked only have to open and close without a
// device wait.
constexpr WindowCase kWindows[] = {
    {"scene_load", "opens", nullptr, {CMD_FLASH, FLASH_SCENE_ID}, kWatchMs},
    {"scene_save", "opens", nullptr, {CMD_FLASH, FLASH_SCENE_ID}, kWatchMs},
    {"scene_delete", "opens", nullptr, {CMD_FLASH, FLASH_SCENE_ID}, kWatchMs},
    {"mixer", "polls its clip lights", nullptr, {CMD_DSP, DSP_OUTPUT_CH_DISTORT}, kMixerWatchMs},
    {"mixer", "switches a cell", switchMixerCell, {CMD_DSP, DSP_INPUT_MIX_CH_TRIM}, kWatchMs},
    {"mixer", "reverses an input", reverseMixerInput, {CMD_DSP, DSP_INPUT_CH_PHASE}, kWatchMs},
    {"mixer", "takes a cross-source gain", typeCrossSourceGain, {CMD_DSP, DSP_CROSS_SOURCE_MIX}, kWatchMs},
    {"compressors_on", "opens", nullptr, {}, kWatchMs},
    {"compressor", "opens", nullptr, {}, kWatchMs},
    {"noise_gate", "opens", nullptr, {}, kWatchMs},
    {"noise_threshold", "polls the input noise", nullptr, {CMD_DSP, DSP_INPUT_NOISE}, kWatchMs},
    {"preference", "opens", nullptr, {}, kWatchMs},
    {"about", "opens", nullptr, {}, kWatchMs},
    {"memory", "reads the memory", readMemory, {CMD_DSP, DSP_MEM_DATA}, kWatchMs},
    {"poweroff_delay", "opens", nullptr, {}, kWatchMs},
    {"firmware_update", "opens", nullptr, {}, kWatchMs},
};

void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.window << " " << c.what;
}

// The feature window on top, once it is up.
CModalWnd* openFeatureWindow(const CMainWnd& main)
{
    // Returns the first visible modal window other than the main window, or null when none is up.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* modal = qobject_cast<CModalWnd*>(w);
        if (modal && modal != static_cast<const QWidget*>(&main) && modal->isVisible())
            return modal;
    }
    return nullptr;
}

class WindowOpening : public WindowStall, public ::testing::WithParamInterface<std::tuple<Pace, WindowCase>> {};

TEST_P(WindowOpening, TheWindowNeverWaitsForTheAmplifier)
{
    const auto [pace, c] = GetParam();
    connectThen(pace);
    // Stops when connectThen's ASSERT failed, since the window may not be connected.
    if (HasFatalFailure())
        return;
    StallProbe probe;
    bool opened = false;
    bool asked = false;
    // Queued before OpenWindow, so these steps run while OpenWindow is still on the stack. The
    // flags are checked after it returns, once the lambda has closed the window with Close(0).
    QTimer::singleShot(0, [&] {
        CModalWnd* w = nullptr;
        opened = QTest::qWaitFor([&] { return (w = openFeatureWindow(*window)) != nullptr; }, 5000);
        if (!opened)
            return;
        if (c.act)
            c.act(w);
        // A silent amplifier's log of requests stops with its answers.
        asked = pace == Pace::Silent || waitForRequest(c.asked);
        QTest::qWait(c.watchMs);
        w->Close(0);
    });
    window->OpenWindow(QLatin1String(c.window));
    EXPECT_TRUE(opened) << c.window;
    EXPECT_TRUE(asked) << c.window << " " << c.what;
    expectNoDeviceWait(probe, std::string(c.window) + " " + c.what + " / " + paceName(pace));
}

std::string testName(std::string name)
{
    // Test names may hold only letters, digits and underscores, so every other character becomes
    // '_': "mixer switches a cell" becomes "mixer_switches_a_cell".
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

std::string windowCaseName(const ::testing::TestParamInfo<std::tuple<Pace, WindowCase>>& info)
{
    const WindowCase& c = std::get<1>(info.param);
    return testName(std::string(paceName(std::get<0>(info.param))) + "_" + c.window + "_" + c.what);
}

// Every window case runs at both paces: 2 × 16 = 32 tests.
INSTANTIATE_TEST_SUITE_P(, WindowOpening,
                         ::testing::Combine(::testing::Values(Pace::Slow, Pace::Silent), ::testing::ValuesIn(kWindows)),
                         windowCaseName);

// --- Edits on the main page -----------------------------------------------------

using PageEdit = void (*)(CMainWnd& window);

void dragLevelSlider(CMainWnd& window)
{
    auto* slider = qobject_cast<QSlider*>(window.Page()->widget("slider_ch_volume_2"));
    ASSERT_NE(slider, nullptr);
    // The slider is held down while ten positions from −120 to −300 are set 20 ms apart, so trims
    // are sent during the drag, not only on release.
    slider->setSliderDown(true);
    for (int i = 1; i <= 10; ++i) {
        slider->setSliderPosition(-100 - 20 * i);
        QTest::qWait(20);
    }
    slider->setSliderDown(false);
}

void dragCurveBand(CMainWnd& window)
{
    constexpr int kBand = 15;
    // PEQ mode is switched on and events are processed before the curve widget is looked up.
    window.Manager().layout().ShowPeqMode(true);
    QCoreApplication::processEvents();
    auto* curve = window.findChild<UIEqualizer*>(QStringLiteral("equalizer"));
    ASSERT_NE(curve, nullptr);
    const auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p), curve->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(curve, &event);
    };
    // Hovers over band 15's handle, presses, moves in ten steps to 40 px right and 30 px up with
    // 20 ms between steps, then releases; each event goes straight to the curve.
    const QPoint from = curve->bandHandleRect(kBand).center();
    const QPoint to = from + QPoint(40, -30);
    mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) {
        mouse(QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, Qt::LeftButton);
        QTest::qWait(20);
    }
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void chooseRole(CMainWnd& window)
{
    // What the output menu does with the chosen role.
    window.Manager().layout().SetOutputValue(3, 0, true);
}

void clickButton(CMainWnd& window, const char* name)
{
    auto* button = qobject_cast<QAbstractButton*>(window.Page()->widget(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void muteOutput(CMainWnd& window)
{
    clickButton(window, "ch_mute_3");
}

void muteAll(CMainWnd& window)
{
    clickButton(window, "main_mute");
}

void switchSource(CMainWnd& window)
{
    auto* sources = qobject_cast<QComboBox*>(window.Page()->widget("btn_input_source"));
    ASSERT_NE(sources, nullptr);
    // Chooses whichever source is not current. activated is emitted by hand because
    // setCurrentIndex alone emits only currentIndexChanged.
    const int other = sources->currentIndex() == 0 ? 1 : 0;
    sources->setCurrentIndex(other);
    emit sources->activated(other);
}

struct EditCase {
    const char* what;
    PageEdit edit;
    Asked asked; // on a slow amplifier
};

// Six edits at two paces: 12 tests.
constexpr EditCase kEdits[] = {
    {"level slider", dragLevelSlider, {CMD_DSP, DSP_TRIM_CH}},
    {"band drag", dragCurveBand, {CMD_DSP, DSP_EQ_CH}},
    {"role change", chooseRole, {CMD_DSP, DSP_CH_TYPE}},
    {"output mute", muteOutput, {CMD_DSP, DSP_MUTE_CH}},
    {"main mute", muteAll, {CMD_DSP, DSP_MUTE}},
    // The main volume is asked for again after a source change.
    {"input source", switchSource, {CMD_DSP, DSP_VOLUME}},
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.what;
}

class PageEditing : public WindowStall, public ::testing::WithParamInterface<std::tuple<Pace, EditCase>> {};

TEST_P(PageEditing, TheWindowNeverWaitsForTheAmplifier)
{
    const auto [pace, c] = GetParam();
    connectThen(pace);
    if (HasFatalFailure())
        return;
    // Whatever the edit asks is confirmed.
    BoxWatcher boxes([](CModalWnd* box) {
        if (auto* confirm = box->control<QPushButton>(QStringLiteral("confirm_btn")))
            confirm->click();
    });
    StallProbe probe;
    c.edit(*window);
    if (HasFatalFailure())
        return;
    // A silent amplifier holds every later request behind the first one.
    if (pace == Pace::Slow) {
        EXPECT_TRUE(waitForRequest(c.asked)) << c.what;
    }
    QTest::qWait(kWatchMs);
    expectNoDeviceWait(probe, std::string(c.what) + " / " + paceName(pace));
}

std::string editCaseName(const ::testing::TestParamInfo<std::tuple<Pace, EditCase>>& info)
{
    return testName(std::string(paceName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).what);
}

INSTANTIATE_TEST_SUITE_P(, PageEditing,
                         ::testing::Combine(::testing::Values(Pace::Slow, Pace::Silent), ::testing::ValuesIn(kEdits)),
                         editCaseName);

} // namespace
} // namespace dravo::test
