// Room calibration over the main window and the simulated amplifier's room:
// a run of three outputs from start to "keep" (progress, the curves that
// arrive, the page read anew with the corrected bands), a run stopped half
// way, a run discarded, and what is sent for the chosen outputs, options and
// target curve.
#include "PanelFixture.h"

#include "AutoCalWnd.h"
#include "RoomCalibration.h"
#include "UIEqualizerAc.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>

namespace dravo::test {
namespace {

// Fixture for the room calibration dialog. It records the dialog's result code and every value the
// progress bar takes, so tests can check how a run ended and how the ring moved.
class Calibration : public PanelFixture {
protected:
    // Builds the dialog over the main window with a 2 ms poll step, so a simulated run fits inside
    // waitFor's 20 s limit. The connections are made after show(), so `result` and `progress` only
    // see what happens later.
    std::unique_ptr<CAutoCalWnd> open()
    {
        auto w = std::make_unique<CAutoCalWnd>(window.get(), manager());
        w->setPollStepMs(2);
        w->show();
        QCoreApplication::processEvents();
        // The window lists any controls it could not find in this property; a non-empty list fails
        // the test and prints the names joined by commas.
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty())
            << w->property("missingControls").toStringList().join(",").toStdString();
        // `result` stays -1 until the dialog finishes, which is why tests wait for `result >= 0`.
        QObject::connect(w.get(), &QDialog::finished, [this](int r) { result = r; });
        QObject::connect(w->progressBar(), &QProgressBar::valueChanged, [this](int v) { progress.push_back(v); });
        return w;
    }
    // Leaves outputs 0, 1 and 2 checked.
    static void chooseFirstThree(CAutoCalWnd& w)
    {
        // Clicking, rather than setChecked, goes through the window's own handlers. Boxes 0 to 2
        // are never touched, so they must already be checked when the window opens.
        for (int c = 3; c < 12; ++c)
            if (w.channelBox(c)->isChecked())
                w.channelBox(c)->click();
    }
    // Returns a fresh copy on each call, so waitFor lambdas see the simulated amplifier's latest
    // step and counters.
    sim::RoomCalibration deviceRun() { return amp->state().amp.calibration; }
    // Spins the event loop until `done` holds or 20000 ms pass. On timeout it returns false, and
    // ASSERT_TRUE then stops the test.
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    int result = -1;
    std::vector<int> progress;
};

TEST_F(Calibration, ThreeOutputsFromStartToKeep)
{
    auto w = open();
    chooseFirstThree(*w);
    // Box 5 is clicked before box 2, yet the expected eqMode (3) comes from box 2. The first
    // checked target is chosen by index, not by the order of the clicks.
    w->effectBox(5)->click();
    w->effectBox(2)->click();
    // While the run is going, the status shows the start tip and Close stays disabled, so the run
    // cannot be left half way by closing.
    w->startButton()->click();
    EXPECT_EQ(w->statusTextId(), "${start_irc_tips}");
    EXPECT_FALSE(w->closeButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return w->completed() && !w->running(); }));
    EXPECT_EQ(w->statusTextId(), "${irc_completed}");
    // 0x7 has bits 0, 1 and 2 set, one for each checked output.
    EXPECT_EQ(deviceRun().channelMask, 0x7);
    EXPECT_EQ(deviceRun().eqMode, 3) << "the first checked target, box 2, plus one";
    // 7 comes from the option boxes as the window opens them; the last test shows that delay alone
    // sends 2.
    EXPECT_EQ(deviceRun().testModule, 7);

    // The ring only moves forward and ends full.
    ASSERT_FALSE(progress.empty());
    // is_sorted accepts repeated values, so the ring may stay still between polls but never move
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(w->progressBar()->value(), 100);

    // Each output's measured response and correction arrived whole.
    for (int c = 0; c < 3; ++c) {
        for (int i : {0, 37, 120}) {
            EXPECT_NEAR(w->spectrumHz(c, i), sim::spectrumPointHz(i), 0.01) << c << " " << i;
            // Each point's level must match the simulated room response at that point's frequency,
            // output by output.
            EXPECT_NEAR(w->spectrumDb(c, i), sim::roomResponseDb(c, sim::spectrumPointHz(i)), 0.011) << c << " " << i;
        }
        const auto correction = sim::correctionFor(c);
        for (int b = 0; b < sim::kCorrectionBands; ++b) {
            // Correction frequencies must match exactly; gains only need to be within 0.051 dB.
            EXPECT_EQ(w->correctionBand(c, b).freq, correction[std::size_t(b)].hz);
            EXPECT_NEAR(w->correctionBand(c, b).eqGain, correction[std::size_t(b)].db, 0.051);
        }
    }
    // Output 3 is not in mask 0x7, so its curve keeps 0.0 and the graph hides it.
    EXPECT_EQ(w->spectrumDb(3, 60), 0.0) << "an output not in the run keeps its flat line";
    EXPECT_TRUE(w->graph()->spectrumShown(2));
    EXPECT_FALSE(w->graph()->spectrumShown(3));

    // The "keep" button; the amplifier counts each kept run in keptRuns.
    w->findChild<QPushButton*>("irc_save_data")->click();
    ASSERT_TRUE(waitFor([&] { return deviceRun().keptRuns == 1; }));
    w->closeButton()->click();
    ASSERT_TRUE(waitFor([&] { return result >= 0; }));
    EXPECT_EQ(result, 1);

    // The page reads the amplifier anew and shows the corrected bands.
    AfterCalibration(manager(), result);
    ASSERT_TRUE(waitFor([&] { return manager().connection().Connected(); }));
    settle();
    for (int c = 0; c < 3; ++c) {
        const auto correction = sim::correctionFor(c);
        for (int b = 0; b < sim::kCorrectionBands; ++b) {
            const EqBand& band = live().bandsOf(c)->at(std::size_t(b));
            EXPECT_EQ(band.freq, correction[std::size_t(b)].hz) << c << " " << b;
            EXPECT_NEAR(band.eqGain, correction[std::size_t(b)].db, 0.051) << c << " " << b;
        }
    }
    // Output 1 is the farthest of the three; the nearer ones wait for it.
    EXPECT_EQ(live().channels[1].delay, 0.0f);
    EXPECT_GT(live().channels[2].delay, 0.5f);
}

TEST_F(Calibration, AStopHalfWayEndsTheRunAndNothingIsKept)
{
    auto w = open();
    chooseFirstThree(*w);
    w->startButton()->click();
    // A second click on Start acts as Stop. The test waits for the simulated run to reach step 8
    // so the stop lands mid-run.
    ASSERT_TRUE(waitFor([&] { return deviceRun().step >= 8; }));
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->running() && w->closeButton()->isEnabled(); }));
    EXPECT_EQ(w->statusTextId(), "${irc_stoped}");
    EXPECT_FALSE(w->completed());
    EXPECT_EQ(deviceRun().step, -1) << "the amplifier was told to stop";
    EXPECT_LT(w->progressBar()->value(), 100);

    // Keeping needs a finished run; closing discards and reports no change.
    w->findChild<QPushButton*>("irc_save_data")->click();
    EXPECT_EQ(w->statusTextId(), "${irc_start_tips}");
    w->closeButton()->click();
    ASSERT_TRUE(waitFor([&] { return result >= 0; }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(deviceRun().keptRuns, 0);
}

TEST_F(Calibration, ADiscardedRunLeavesTheBandsAndStillRereads)
{
    // Output 0 is copied before the run, so the discard can be checked to leave it exactly as it
    // was.
    const sim::ChannelState before = amp->state().live.channels[0];
    auto w = open();
    chooseFirstThree(*w);
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return w->completed() && !w->running(); }));
    w->findChild<QPushButton*>("irc_cancel_data")->click();
    ASSERT_TRUE(waitFor([&] { return w->statusTextId() == "${irc_canceled}"; }));
    EXPECT_EQ(deviceRun().discardedRuns, 1);
    EXPECT_EQ(amp->state().live.channels[0], before);
    w->closeButton()->click();
    ASSERT_TRUE(waitFor([&] { return result >= 0; }));
    // A discarded run still counts as decided, so the dialog returns 1.
    EXPECT_EQ(result, 1) << "a decided run makes the main window read again";
}

TEST_F(Calibration, ClosingAnUndecidedRunAsksWhetherToKeepIt)
{
    // Runs once accepting and once declining, each time with a fresh window. `result` is reset
    // because the fixture keeps it across windows.
    for (const bool keep : {true, false}) {
        result = -1;
        auto w = open();
        chooseFirstThree(*w);
        QString asked;
        w->setConfirm([&](const QString& id) {
            asked = id;
            return keep;
        });
        w->startButton()->click();
        ASSERT_TRUE(waitFor([&] { return w->completed() && !w->running(); }));
        // keptRuns carries over from the first pass on the same amplifier, so the count is read
        // just before closing.
        const int kept = deviceRun().keptRuns;
        w->closeButton()->click();
        ASSERT_TRUE(waitFor([&] { return result >= 0; }));
        EXPECT_EQ(asked, "${irc_apply_tips}");
        EXPECT_EQ(result, keep ? 1 : 0);
        EXPECT_EQ(deviceRun().keptRuns, kept + (keep ? 1 : 0));
    }
}

TEST_F(Calibration, ChoicesBeforeTheRun)
{
    auto w = open();
    // Outputs 10 and 11 are subwoofers here: not offered.
    for (int c : {10, 11}) {
        EXPECT_FALSE(w->channelBox(c)->isChecked());
        EXPECT_FALSE(w->channelBox(c)->isEnabled());
    }
    // Nothing to correct: a warning, and no run.
    QString told;
    w->setNotice([&](const QString& id) { told = id; });
    // Clicking all three option boxes turns them all off, which brings moduleMask to 0.
    for (const char* name : {"irc_eq", "irc_delay", "irc_phase"})
        w->findChild<QCheckBox*>(name)->click();
    EXPECT_EQ(w->moduleMask(), 0);
    // The request log is cleared so that the later sets() check only sees what Start sent, which
    // must be nothing.
    amp->clearReceivedRequests();
    w->startButton()->click();
    EXPECT_EQ(told, "${irc_option_warning_tips}");
    EXPECT_FALSE(w->running());
    settle();
    EXPECT_TRUE(sets(DSP_IRC_CTRL).empty());

    // Outputs 0, 1 and 5 make the mask 0x23.
    w->findChild<QCheckBox*>("irc_delay")->click();
    // Only boxes whose state differs from the wanted set {0, 1, 5} are clicked, giving 1 + 2 + 32
    // = 0x23.
    for (int c = 0; c < 12; ++c)
        if (w->channelBox(c)->isChecked() != (c == 0 || c == 1 || c == 5))
            w->channelBox(c)->click();
    // The first click starts a run and the second stops it; testModule 2 reflects that only delay
    // is checked.
    w->startButton()->click();
    EXPECT_EQ(w->channelMask(), 0x23);
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->running(); }));
    EXPECT_EQ(deviceRun().testModule, 2);
}

} // namespace
} // namespace dravo::test
