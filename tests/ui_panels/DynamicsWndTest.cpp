// The dynamics windows over the main window and the simulated amplifier:
// compressor values at the ends of their ranges with the step and focus
// rules, the noise gate's coarse threshold and its DRC gain, and the input
// threshold with its meters.
#include "PanelFixture.h"

#include "CompressorWnd.h"
#include "CompressorsOnWnd.h"
#include "NoiseGateWnd.h"
#include "NoiseThresholdWnd.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace dravo::test {
namespace {

// Fixture for the compressor, noise gate and input threshold windows. Windows are opened on the
// main window and made active so key clicks reach them.
class Dynamics : public PanelFixture {
protected:
    template <class W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(window.get(), manager());
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty());
        return w;
    }
    // Focuses the widget, sends one key and lets events run, so the edit's handlers have finished
    // before the test checks.
    static void key(QWidget* w, Qt::Key k)
    {
        w->setFocus();
        QTest::keyClick(w, k);
        QCoreApplication::processEvents();
    }
    // Returns a copy of output c as the simulated amplifier holds it now.
    sim::ChannelState deviceChannel(int c) { return amp->state().live.channels[c]; }
};

TEST_F(Dynamics, CompressorStepsSnapAndStopAtTheEnds)
{
    // The values are placed in the live model before the window opens, so the window shows them;
    // 30000 is release's top.
    live().compressor[3].attack = 1234;
    live().compressor[3].release = 30000;
    auto w = open<CCompressorsOnWnd>();
    ValuePairControl& attack = w->pair(CCompressorsOnWnd::Attack, 3);
    EXPECT_EQ(attack.edit()->text(), "1234ms");

    // Up from 1234 lands on 1240, not on 1234 plus a fixed step.
    key(attack.edit(), Qt::Key_Up);
    EXPECT_EQ(attack.edit()->text(), "1240ms");
    EXPECT_EQ(live().compressor[3].attack, 1240);
    settle();
    // The attack value travels as two bytes, 2 and 3 of compressor2.
    EXPECT_EQ(sim::wireU16(deviceChannel(3).compressor2[2], deviceChannel(3).compressor2[3]), 1240);

    QLineEdit* release = w->pair(CCompressorsOnWnd::Release, 3).edit();
    // Focus is moved and settled before clearing, so only requests from the key press are counted.
    release->setFocus();
    settle();
    amp->clearReceivedRequests();
    QTest::keyClick(release, Qt::Key_Up);
    settle();
    EXPECT_TRUE(sets(DSP_COMPRESSOR_SETTING2).empty()) << "release already at its top";
    EXPECT_EQ(live().compressor[3].release, 30000);
}

TEST_F(Dynamics, TypedCompressorThresholdsAreHeldToTheSlider)
{
    auto w = open<CCompressorsOnWnd>();
    ValuePairControl& threshold = w->pair(CCompressorsOnWnd::Threshold, 0);
    struct Case {
        const char* typed;
        const char* shown;
        float stored;
    };
    // -70 is raised to the -60 bottom and 100 lowered to the 64 top, and both are shown with "dB".
    // -12.3 lies in range and is shown as typed.
    for (const Case c : {Case{"-70", "-60.0dB", -60.0f}, Case{"100dB", "64.0dB", 64.0f}, Case{"-12.3", "-12.3", -12.3f}}) {
        typeInto(threshold.edit(), c.typed);
        EXPECT_EQ(threshold.edit()->text(), c.shown) << c.typed;
        EXPECT_FLOAT_EQ(live().compressor[0].threshold, c.stored) << c.typed;
    }
    // The slider counts tenths, so -12.3 is -123. The amplifier gets the whole-dB byte, -12.
    EXPECT_EQ(threshold.slider()->value(), -123);
    settle();
    EXPECT_EQ(static_cast<std::int8_t>(deviceChannel(0).compressor2[0]), -12);
}

TEST_F(Dynamics, TheCompressorSwitchGoesThroughTheManager)
{
    auto w = open<CCompressorsOnWnd>();
    // Whatever state it starts in, one click must flip both the live model and the amplifier.
    const bool before = w->enableBox(5)->isChecked();
    w->enableBox(5)->click();
    settle();
    EXPECT_EQ(live().channels[5].compressorOn, before ? 0 : 1);
    EXPECT_EQ(deviceChannel(5).compressorOn, before ? 0 : 1);
}

TEST_F(Dynamics, ArrowsWalkTheCompressorBoxesAcrossRows)
{
    auto w = open<CCompressorsOnWnd>();
    QLineEdit* lastRelease = w->pair(CCompressorsOnWnd::Release, 11).edit();
    lastRelease->setFocus();
    // The cursor is put at the end so Right leaves the last release box and wraps to row 0's
    // threshold; Left at position 0 wraps back.
    lastRelease->setCursorPosition(lastRelease->text().size());
    QTest::keyClick(lastRelease, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w->pair(CCompressorsOnWnd::Threshold, 0).edit());
    QLineEdit* firstThreshold = w->pair(CCompressorsOnWnd::Threshold, 0).edit();
    firstThreshold->setCursorPosition(0);
    QTest::keyClick(firstThreshold, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), lastRelease);
}

TEST_F(Dynamics, TheSingleCompressorSendsAllSixValues)
{
    live().currOutChannel = 2;
    auto w = open<CCompressorWnd>();
    // The ratio is typed and settled before clearing, so the one set counted is the one the bypass
    // click sends, and it still carries 4.5.
    typeInto(w->pair(CCompressorWnd::Ratio).edit(), "4.5");
    settle();
    amp->clearReceivedRequests();
    w->bypassButton()->click();
    settle();
    const auto sent = sets(DSP_COMPRESSOR_SETTING);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().data.at(2), 2);
    EXPECT_FLOAT_EQ(live().compressor[2].ratio, 4.5f);
    EXPECT_EQ(live().compressor[2].bypass, w->bypassButton()->isChecked() ? 1 : 0);
    // ratio whole and tenths after bypass, threshold + 100 and tenths
    EXPECT_EQ(sent.back().data.at(6), 4);
    EXPECT_EQ(sent.back().data.at(7), 5);
}

TEST_F(Dynamics, TheGateThresholdKeepsWholePositionsAndTravelsAsAnIndex)
{
    // The gate is switched on because its controls are disabled while it is off.
    live().noiseGate = 1;
    live().noiseGateThreshold = -30.0f;
    auto w = open<CNoiseGateWnd>();
    EXPECT_EQ(w->threshold().slider()->value(), 31);

    struct Case {
        const char* typed;
        int position;
        float db;
        const char* shown;
        int index;
    };
    // Positions are 1.5 dB apart from -76.5, and the index sent is 31 minus the position. -40 goes
    // to the nearest position, 24 (-40.5), and is sent as 7; -30 is position 31, sent as 0; -100
    // is held at position 0.
    for (const Case c : {Case{"-76.5", 0, -76.5f, "-76.5dB", 31}, Case{"-40", 24, -40.5f, "-40.5dB", 7},
                         Case{"-30", 31, -30.0f, "-30.0dB", 0}, Case{"-100", 0, -76.5f, "-76.5dB", 31}}) {
        typeInto(w->threshold().edit(), c.typed);
        settle();
        EXPECT_EQ(w->threshold().slider()->value(), c.position) << c.typed;
        EXPECT_FLOAT_EQ(live().noiseGateThreshold, c.db) << c.typed;
        EXPECT_EQ(w->threshold().edit()->text(), c.shown) << c.typed;
        EXPECT_EQ(amp->state().amp.noiseGateThreshold, c.index) << c.typed;
    }
}

TEST_F(Dynamics, TheDrcGainKeepsHalvesButSendsWholePositions)
{
    live().noiseGate = 1;
    auto w = open<CNoiseGateWnd>();
    // -6 sends position 26. -6.5 sends 25 while the model keeps -6.5 exactly.
    typeInto(w->drcGain().edit(), "-6");
    settle();
    EXPECT_EQ(w->drcGain().slider()->value(), 26);
    EXPECT_EQ(amp->state().amp.noiseGateGain, 26);
    typeInto(w->drcGain().edit(), "-6.5");
    settle();
    EXPECT_FLOAT_EQ(live().noiseGateDrcGain, -6.5f);
    EXPECT_EQ(amp->state().amp.noiseGateGain, 25);
}

TEST_F(Dynamics, TheGateButtonSwitchesTheGateAndItsControls)
{
    live().noiseGate = 0;
    auto w = open<CNoiseGateWnd>();
    EXPECT_FALSE(w->threshold().slider()->isEnabled());
    w->gateButton()->click();
    settle();
    EXPECT_EQ(live().noiseGate, 1);
    EXPECT_EQ(amp->state().amp.noiseGate, 1);
    EXPECT_TRUE(w->threshold().slider()->isEnabled());
    EXPECT_TRUE(w->drcGain().edit()->isEnabled());
    EXPECT_EQ(w->gateButton()->text(), "Noise gate ON");
    // The second click is checked without settling: the live model and the label change at once.
    w->gateButton()->click();
    EXPECT_EQ(live().noiseGate, 0);
    EXPECT_EQ(w->gateButton()->text(), "Noise gate OFF");
}

TEST_F(Dynamics, TheInputThresholdIsHeldBetweenOffAndMinus40)
{
    auto w = open<CNoiseThresholdWnd>();
    QLineEdit* edit = w->thresholdEdit();
    struct Case {
        const char* typed;
        int stored;
        const char* shown;
    };
    // -30 is held to the -40 top and -70 drops to -61, which shows as "Off"; typing "Off" also
    // stores -61. One step up from Off gives -60.
    for (const Case c : {Case{"-30", -40, "-40dBu"}, Case{"-70", -61, "Off"}, Case{"-55dBu", -55, "-55dBu"},
                         Case{"Off", -61, "Off"}}) {
        typeInto(edit, c.typed);
        EXPECT_EQ(live().inputThreshold, c.stored) << c.typed;
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
    }
    key(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "-60dBu");
    settle();
    EXPECT_EQ(amp->state().amp.inputThreshold, -60);
}

TEST_F(Dynamics, MetersShowTheSimulatedInputLevels)
{
    // The test takes source 5 as the eight-input source, so input 7 has a meter. Each noise pair
    // is given with the level it reads as.
    live().source = 5;
    amp->edit([](sim::DeviceState& s) {
        s.amp.inputNoise[0] = {40, 5}; // -59.5 dB
        s.amp.inputNoise[7] = {88, 0}; // -12.0 dB
    });
    auto w = open<CNoiseThresholdWnd>();
    EXPECT_TRUE(w->Polling());
    // Waits for the poll to fill label 7. Meter 7 shows -12, the whole part of -12.0. Closing
    // stops the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->levelLabel(7)->text() == " -12.0"; }, 3000));
    EXPECT_EQ(w->levelLabel(0)->text(), " -59.5");
    EXPECT_EQ(w->meter(7)->value(), -12);
    w->Close(1);
    EXPECT_FALSE(w->Polling());
}

TEST_F(Dynamics, TheThresholdWindowFitsTheSourcesInputs)
{
    live().source = 5;
    // Each window is a temporary that is destroyed after its width is read. Eight inputs against
    // two must differ by two meter widths.
    const int eight = open<CNoiseThresholdWnd>()->width();
    live().source = 0;
    const int two = open<CNoiseThresholdWnd>()->width();
    EXPECT_EQ(eight - two, 2 * kNoiseMeterWidth);
}

} // namespace
} // namespace dravo::test
