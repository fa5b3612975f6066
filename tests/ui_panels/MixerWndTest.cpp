// The input mixer window over the main window and the simulated amplifier:
// cells switched, typed and dragged, bridged copies, input phase, the
// cross-source mix at both ends of its range, clearing, the clip lights and
// the window's life with the connection.
#include "PanelFixture.h"

#include "MixerWnd.h"
#include "PanelWindows.h"
#include "QtPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace dravo::test {
namespace {

// Fixture for the input mixer window, kept in the mixer member so that teardown can destroy it
// before the main window.
class MixerWindow : public PanelFixture {
protected:
    // A silent matrix on `source` in the record and in the amplifier.
    void openOn(int source)
    {
        // Both the live record and the amplifier start with every mask and level at zero. Any
        // level checked later then comes only from the test's own actions.
        live().source = source;
        for (auto& masks : live().inputs)
            masks.fill(0);
        for (auto& perSource : live().inputMixVolume)
            for (auto& levels : perSource)
                levels.fill(0);
        amp->edit([](sim::DeviceState& s) {
            for (auto& masks : s.live.mixMask)
                masks.fill(0);
            for (auto& perSource : s.live.mixLevel)
                for (auto& levels : perSource)
                    levels.fill(0);
        });
        mixer = std::make_unique<CMixerWnd>(window.get(), manager());
        mixer->show();
        QCoreApplication::processEvents();
        // An ASSERT inside a helper returns only from the helper, so a test that calls openOn
        // still runs on after this fails.
        ASSERT_TRUE(mixer->MissingControls().isEmpty()) << mixer->MissingControls().join(' ').toStdString();
    }
    void TearDown() override
    {
        // The mixer is built over the main window, so it is destroyed before the base teardown
        // destroys that window.
        mixer.reset();
        PanelFixture::TearDown();
    }

    template <class W>
    W* control(const QString& name)
    {
        auto* w = mixer->control<W>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // (input, output, level) of every level the amplifier was sent.
    std::vector<std::array<int, 3>> levelsSent() const
    {
        std::vector<std::array<int, 3>> out;
        // Each trim setting carries the input in byte 2, the output in byte 3 and the level in
        // byte 5. at() throws if a request is shorter than six bytes.
        for (const auto& r : sets(DSP_INPUT_MIX_CH_TRIM))
            out.push_back({r.data.at(2), r.data.at(3), r.data.at(5)});
        return out;
    }
    int deviceLevel(int source, int input, int output) const
    {
        // Indexed as source, then input, then output, the same order the live record's
        // inputMixVolume uses.
        return amp->state().live.mixLevel[source][input][output];
    }

    std::unique_ptr<CMixerWnd> mixer;
};

TEST_F(MixerWindow, AStereoSourceShowsTwoTitledRowsWithCrossSourceControls)
{
    openOn(0);
    EXPECT_EQ(control<QLabel>("title_label_0")->text(), "Optical L");
    EXPECT_EQ(control<QLabel>("title_label_1")->text(), "Optical R");
    EXPECT_FALSE(control<QWidget>("box_0_2")->isVisible());
    EXPECT_FALSE(control<QWidget>("left_box_2")->isVisible());
    EXPECT_TRUE(control<QWidget>("cmb_csm_vice_source_1")->isVisible());
    EXPECT_TRUE(mixer->StatusTimerActive());
    // Six rows fewer than the eight-input window.
    const int twoRows = mixer->height();
    mixer.reset();
    openOn(5);
    // The eight-input window of source 5 must be exactly six row heights taller.
    EXPECT_EQ(twoRows, mixer->height() - 6 * kMixerRowHeight);
}

TEST_F(MixerWindow, TheHighLevelSourceShowsEightRowsWithoutCrossSourceControls)
{
    openOn(5);
    EXPECT_TRUE(control<QWidget>("box_11_7")->isVisible());
    EXPECT_EQ(control<QLabel>("title_label_7")->text(), "High level8");
    EXPECT_FALSE(control<QWidget>("cmb_csm_vice_source_0")->isVisible());
}

TEST_F(MixerWindow, ACellSwitchedTypedAndDraggedSendsOneLevelPerChange)
{
    openOn(0);
    // Enabling a cell starts it at 100 and sends that level at once.
    mixer->enableBox(1, 3)->click();
    EXPECT_EQ(mixer->levelEdit(1, 3)->text(), "100");
    settle();
    EXPECT_EQ(deviceLevel(0, 1, 3), 100);
    // The page's input selector of that output follows.
    auto* selector = qobject_cast<QAbstractButton*>(window->Page()->widget("option_ch_in2_3"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isChecked());

    typeInto(mixer->levelEdit(1, 3), "150");
    // "150" is refused outright rather than held to a limit. The box goes back to 100, and no
    // level is sent for it, as the full list of sent levels below shows.
    EXPECT_EQ(mixer->levelEdit(1, 3)->text(), "100");
    typeInto(mixer->levelEdit(1, 3), "42");
    EXPECT_EQ(mixer->levelSlider(1, 3)->value(), 42);

    QSlider* slider = mixer->levelSlider(1, 3);
    // While the slider is held down, each position is set in turn. Each position is expected to
    // send its own level rather than only the one left at release.
    slider->setSliderDown(true);
    for (int level : {40, 35, 30})
        slider->setSliderPosition(level);
    slider->setSliderDown(false);
    QCoreApplication::processEvents();
    settle();

    // Five levels in order: one per change. Nothing is sent for the refused 150.
    EXPECT_EQ(levelsSent(),
              (std::vector<std::array<int, 3>>{{1, 3, 100}, {1, 3, 42}, {1, 3, 40}, {1, 3, 35}, {1, 3, 30}}));
    EXPECT_EQ(mixer->levelEdit(1, 3)->text(), "30");
    EXPECT_EQ(live().inputMixVolume[0][1][3], 30);
    EXPECT_EQ(deviceLevel(0, 1, 3), 30);

    // Switching the cell off sends 0 and clears the page's input selector for that output.
    mixer->enableBox(1, 3)->click();
    settle();
    EXPECT_EQ(deviceLevel(0, 1, 3), 0);
    EXPECT_FALSE(selector->isChecked());
}

TEST_F(MixerWindow, ABridgedPairCopiesTheLevelToItsSecondOutput)
{
    openOn(0);
    // Bridging the first pair sets bridgeOutputs[0]. The requests are cleared afterwards so that
    // only the levels sent for the typed value are counted.
    control<QPushButton>("ch_bridge_0")->click();
    settle();
    EXPECT_EQ(live().bridgeOutputs[0], 1);
    amp->clearReceivedRequests();

    typeInto(mixer->levelEdit(0, 0), "60");
    settle();
    // A level typed into output 0 is sent again for output 1. The copied cell is also shown as
    // enabled with the same level.
    EXPECT_EQ(levelsSent(), (std::vector<std::array<int, 3>>{{0, 0, 60}, {0, 1, 60}}));
    EXPECT_EQ(mixer->levelEdit(0, 1)->text(), "60");
    EXPECT_TRUE(mixer->enableBox(0, 1)->isChecked());
    EXPECT_EQ(deviceLevel(0, 0, 1), 60);
}

TEST_F(MixerWindow, InputPhaseReachesTheAmplifier)
{
    openOn(3);
    control<QCheckBox>("in_phase_1")->click();
    // The live record changes as soon as the box is clicked. The amplifier changes only after the
    // queue settles.
    EXPECT_EQ(live().inMixPhase[3][1], 1);
    settle();
    EXPECT_EQ(amp->state().live.inputPhase[3][1], 1);
    control<QCheckBox>("in_phase_1")->click();
    settle();
    EXPECT_EQ(amp->state().live.inputPhase[3][1], 0);
}

TEST_F(MixerWindow, CrossSourceChannelAndGainAtBothEndsOfTheRange)
{
    openOn(0);
    auto* combo = control<QComboBox>("cmb_csm_vice_source_0");
    // Items are found by their data value. The window's own source, 0, must not be among them.
    const int bluetoothRight = combo->findData(201);
    ASSERT_GE(bluetoothRight, 0);
    EXPECT_EQ(combo->findData(0), -1) << "the window's own source is not offered";
    combo->setCurrentIndex(bluetoothRight);
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
    // test emits it itself.
    emit combo->activated(bluetoothRight);
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(amp->state().live.crossSource[0][0].viceSource, 2);
    EXPECT_EQ(amp->state().live.crossSource[0][0].viceChannel, 1);

    auto* gain = control<QLineEdit>("csm_vice_gain_edit_0");
    struct Case {
        const char* typed;
        const char* shown;
        int wire;
    };
    // Typed dB values are held to the range -32 to 6. The expected values sent to the amplifier
    // are the shown dB plus 32: -32 gives 0 and 6 gives 38.
    for (const Case c : {Case{"-40", "-32dB", 0}, Case{"-32", "-32dB", 0}, Case{"6", "6dB", 38}, Case{"9dB", "6dB", 38}}) {
        typeInto(gain, c.typed);
        EXPECT_EQ(gain->text(), c.shown) << c.typed;
        settle();
        EXPECT_EQ(amp->state().live.crossSource[0][0].viceGain, c.wire) << c.typed;
    }
    // The up key at the top end changes nothing.
    const std::size_t before = sets(DSP_CROSS_SOURCE_MIX).size();
    gain->setFocus();
    // At the top of the range Up must send nothing, so the count of cross-source settings stays
    // the same.
    QTest::keyClick(gain, Qt::Key_Up);
    settle();
    EXPECT_EQ(sets(DSP_CROSS_SOURCE_MIX).size(), before);
    QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_EQ(gain->text(), "5dB");
    // The live record holds the gain in dB (5), not in the form sent to the amplifier.
    EXPECT_EQ(live().csmViceGain[0][0], 5);
}

TEST_F(MixerWindow, ClearSendsZeroForEverySetCell)
{
    openOn(0);
    mixer->enableBox(0, 0)->click();
    mixer->enableBox(1, 5)->click();
    mixer->enableBox(1, 11)->click();
    settle();
    amp->clearReceivedRequests();

    // Clear is expected to send zero only for the three cells that were set, not for every cell in
    // the matrix.
    control<QPushButton>("btn_reset_input")->click();
    settle();
    const auto sent = levelsSent();
    EXPECT_EQ(sent.size(), 3u);
    for (const auto& request : sent)
        EXPECT_EQ(request[2], 0);
    EXPECT_FALSE(mixer->enableBox(1, 11)->isChecked());
    EXPECT_EQ(mixer->levelEdit(1, 11)->text(), "0");
    EXPECT_EQ(deviceLevel(0, 1, 11), 0);
}

TEST_F(MixerWindow, ClipLightsFollowTheAmplifier)
{
    openOn(0);
    auto* light = control<QLabel>("in_distort_1");
    auto* outLight = control<QLabel>("out_distort_4");
    // While the amplifier reports no clip the light shows on.png. While it reports a clip the
    // light shows off.png.
    EXPECT_EQ(light->property("image").toString(), "on.png");

    amp->edit([](sim::DeviceState& s) {
        s.amp.inputClip[1] = 1;
        s.amp.outputClip[4] = 1;
    });
    // Each tick both asks for the clip state and shows the last answer. The first tick sends the
    // question, settle lets the reply arrive, and the second tick shows it.
    mixer->OnStatusTimer(); // asks
    settle();
    mixer->OnStatusTimer(); // shows
    EXPECT_EQ(light->property("image").toString(), "off.png");
    EXPECT_EQ(outLight->property("image").toString(), "off.png");
    settle();
    // Both ticks asked, so at least two input-clip queries must have been sent.
    EXPECT_GE(queries(DSP_INPUT_CH_DISTORT), 2u);

    amp->edit([](sim::DeviceState& s) {
        s.amp.inputClip.fill(0);
        s.amp.outputClip.fill(0);
    });
    mixer->OnStatusTimer();
    settle();
    mixer->OnStatusTimer();
    EXPECT_EQ(light->property("image").toString(), "on.png");
    EXPECT_EQ(outLight->property("image").toString(), "on.png");
}

TEST_F(MixerWindow, TheOpenWindowKeepsPollingUntilADisconnectClosesIt)
{
    std::size_t polledWhileOpen = 0;
    QElapsedTimer open;
    open.start();
    QTimer watch;
    // Every 50 ms the watcher counts output-clip queries. Once it has seen two, or after 15
    // seconds, it disconnects, which is what ends the window's modal loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        polledWhileOpen = queries(DSP_OUTPUT_CH_DISTORT);
        if (polledWhileOpen >= 2 || open.elapsed() > 15000) {
            watch.stop();
            manager().connection().DisconnectDevice();
        }
    });
    watch.start(50);
    // Returns once the disconnect has closed the window.
    ASSERT_TRUE(OpenPanelWindow(QStringLiteral("mixer"), window.get(), manager()));
    EXPECT_GE(polledWhileOpen, 2u);
    // The flag that asks the mixer window to close must be cleared again once the window has
    // closed.
    EXPECT_FALSE(manager().connection().Windows().closeMixerWindow);
    amp->clearReceivedRequests();
    // Requests are cleared and the test waits 1.5 seconds. No output-clip query may arrive in that
    // time, so polling ended with the window.
    QTest::qWait(1500);
    EXPECT_EQ(queries(DSP_OUTPUT_CH_DISTORT), 0u);
}

} // namespace
} // namespace dravo::test
