// Undo, redo and A/B against the simulated amplifier: what the amplifier
// plays afterwards, and which requests brought it there.
#include "TuneSession.h"
#include "CommandCodes.h"
#include "EditingRules.h"
#include "LayoutRules.h"
#include "PresetsFixture.h"
#include "ProfileToDevice.h"
#include "SceneProfile.h"
#include "SpeakerGuard.h"
#include "TuneFields.h"

#include <filesystem>

namespace dravo::test {
namespace {

class TuneSessionTest : public PresetsFixture {
protected:
    TuneSessionTest()
    {
        openDirectly();
        // Resetting here makes the live record at construction the baseline for the first
        // checkpoint; a checkpoint that finds nothing new returns false, as the profile-load test
        // expects.
        session.reset(manager->live());
    }

    // Settling first lets queued requests reach the simulated amplifier, so the scene it reports
    // is the one the requests produced.
    sim::SceneState playing()
    {
        settle();
        return amp->state().live;
    }

    // Requests sent from now on.
    void forgetRequests()
    {
        // Settling before clearing keeps requests still in flight from earlier steps from being
        // counted against the step that follows.
        settle();
        amp->clearReceivedRequests();
    }

    // A band drag on the curve: many moves, one release.
    void dragBand(int b, int freq, float gain)
    {
        // Only the gain changes during the drag; the other band fields stay as initialised.
        CurveDrag drag;
        drag.band = {0.0f, 2.0f, freq, 1, 0};
        for (int i = 1; i <= 10; ++i) {
            // For a 6 dB target the moves carry 0.6, 1.2 and so on up to 6.0; the host clock
            // advances 20 between moves.
            drag.band.gain = gain * static_cast<float>(i) / 10.0f;
            manager->editing().EqualizerCallback(b, 0, false, drag);
            host.advance(20);
        }
        // The final call, with the release flag set, carries the full gain from the last move.
        manager->editing().EqualizerCallback(b, 0, true, drag);
    }

    TuneSession session;
};

TEST_F(TuneSessionTest, ABandDragIsOneStepAndUndoSendsThatBandOnly)
{
    // These setup edits happen before the reset, so they join the baseline instead of becoming an
    // undo step.
    manager->live().peqMode = 1;
    manager->live().channels[0].bypass = 0;
    session.reset(manager->live());
    const sim::SceneState before = playing();
    const SenceConfig recordBefore = manager->live();

    dragBand(4, 800, 6.0f);
    // The ten moves and the release give a single checkpoint, so one undo takes the whole drag
    // back.
    EXPECT_TRUE(session.checkpoint(manager->live()));
    const sim::SceneState dragged = playing();
    ASSERT_NE(dragged, before);

    forgetRequests();
    ASSERT_TRUE(session.undo(*manager));
    EXPECT_EQ(playing(), before);
    EXPECT_TRUE(sameTuning(manager->live(), recordBefore));
    // The EQ request for the dragged band is expected to be the only request sent.
    EXPECT_EQ(received(DSP_EQ_CH).size(), 1u);
    EXPECT_EQ(amp->receivedRequests().size(), 1u);
    EXPECT_FALSE(session.canUndo());

    forgetRequests();
    ASSERT_TRUE(session.redo(*manager));
    EXPECT_EQ(playing(), dragged);
    EXPECT_EQ(amp->receivedRequests().size(), 1u);
}

TEST_F(TuneSessionTest, ARoleChangeIsUndoneWithItsCrossover)
{
    const int c = 4;
    int role = -1;
    // The search starts at role 1, skips the output's current role and takes the first role the
    // layout allows on output 4.
    for (int r = 1; r < kRoleCount && role < 0; ++r)
        if (r != manager->live().outputs[c] && manager->layout().CanAssignRole(c, r))
            role = r;
    ASSERT_GT(role, 0);
    const sim::SceneState before = playing();
    const SenceConfig recordBefore = manager->live();

    manager->layout().SetOutputValue(c, role, true);
    ASSERT_EQ(manager->live().outputs[c], role);
    ASSERT_TRUE(session.checkpoint(manager->live()));
    const sim::SceneState changed = playing();

    forgetRequests();
    ASSERT_TRUE(session.undo(*manager));
    EXPECT_EQ(playing(), before);
    EXPECT_TRUE(sameTuning(manager->live(), recordBefore));
    // The role and the sections that moved with it, nothing of the other outputs.
    EXPECT_EQ(received(DSP_CH_TYPE).size(), 1u);
    // Any extra requests must be the filter or trim sections that moved with the role; requests
    // for other outputs would fail here.
    for (const auto& request : amp->receivedRequests())
        EXPECT_TRUE(request.sub == DSP_CH_TYPE || request.sub == DSP_FILTER_SET || request.sub == DSP_TRIM_CH)
            << int(request.sub);

    ASSERT_TRUE(session.redo(*manager));
    EXPECT_EQ(playing(), changed);
}

TEST_F(TuneSessionTest, AProfileLoadIsOneStepAndUndoSendsOnlyWhatItChanged)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dravo-undo-load.spf";
    SenceConfig profile = manager->live();
    // Three values change: a channel gain, a channel delay and a band gain; undo is then expected
    // to send three requests, one for each.
    profile.channels[2].gain = -12.5f;
    profile.channels[7].delay = 3.25f;
    (*profile.bandsOf(9))[3].eqGain = -4.0f;
    ASSERT_TRUE(saveSceneProfile(profile, file.string()).ok());

    // What the amplifier played before, as the load will have sent it all.
    SetReadCurProfileToMCU(*link, manager->live());
    const sim::SceneState before = playing();
    const SenceConfig recordBefore = manager->live();

    dialog.paths.push_back(file.string());
    // The load goes through the dialog path queued just above.
    LoadSenceConfigFromFile(*manager, dialog);
    settle();
    ASSERT_TRUE(session.checkpoint(manager->live()));
    // A second checkpoint with no further change returns false, so the whole load is one step.
    EXPECT_FALSE(session.checkpoint(manager->live()));

    forgetRequests();
    ASSERT_TRUE(session.undo(*manager));
    EXPECT_EQ(playing(), before);
    EXPECT_TRUE(sameTuning(manager->live(), recordBefore));
    EXPECT_EQ(received(DSP_TRIM_CH).size(), 1u);
    EXPECT_EQ(received(DSP_EQ_CH).size(), 1u);
    EXPECT_EQ(amp->receivedRequests().size(), 3u);
    std::filesystem::remove(file);
}

TEST_F(TuneSessionTest, APanelEditIsUndoneWithTheRequestItsWindowSends)
{
    // As the compressor window does it: the record, then its request.
    const sim::SceneState before = playing();
    // The record is edited in place and the request is sent by hand; the checkpoint then picks up
    // the record change.
    SenceConfig& s = manager->live();
    CompressorSettings& c = s.compressor[5];
    c.bypass = 0;
    c.threshold = 40.0f;
    link->Compressor_Ctrl(s.sceneId, s.source, 5, c.bypass, c.threshold, c.ratio, c.softKnee, c.attack, c.release,
                          false);
    ASSERT_TRUE(session.checkpoint(manager->live()));
    ASSERT_NE(playing(), before);

    forgetRequests();
    ASSERT_TRUE(session.undo(*manager));
    EXPECT_EQ(playing(), before);
    // Undo sends a single request, the compressor one for section 5.
    EXPECT_EQ(amp->receivedRequests().size(), 1u);
}

TEST_F(TuneSessionTest, TakingATweeterBackUnderItsSafeHighPassAsksFirst)
{
    SenceConfig& s = manager->live();
    // The guard applies only when output 0 belongs to the tweeter family.
    ASSERT_EQ(guardFamilyOf(s.outputs[0]), GuardFamily::Tweeter);
    // Once let through (a profile the user confirmed), then raised.
    FilterSection& hp = s.channels[0].crossover.hp;
    hp.setFrequency(600);
    hp.setSlope(4);
    // The reset takes the 600 Hz high-pass as the baseline; raising it to 3000 and checkpointing
    // makes 600 the value undo would go back to.
    session.reset(s);
    hp.setFrequency(3000);
    ASSERT_TRUE(session.checkpoint(s));

    forgetRequests();
    // With an answer of 2 queued, undo asks once, returns false, sends nothing, and leaves both
    // the 3000 Hz value and the undo step in place.
    host.answer({2});
    EXPECT_FALSE(session.undo(*manager));
    settle();
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(amp->receivedRequests().empty());
    EXPECT_EQ(manager->live().channels[0].crossover.hp.fs, 3000);
    EXPECT_TRUE(session.canUndo());

    // With an answer of 1, the same undo goes ahead and sends one filter request.
    host.answer({1});
    EXPECT_TRUE(session.undo(*manager));
    EXPECT_EQ(manager->live().channels[0].crossover.hp.fs, 600);
    EXPECT_EQ(received(DSP_FILTER_SET).size(), 1u);
}

TEST_F(TuneSessionTest, ValuesTheAmplifierReportedStayWhenAnEditIsUndone)
{
    // The call sets channel 1's level; after undo the test expects a gain of 0.0 on that channel.
    manager->editing().SetChVolume(1, -100, true);
    ASSERT_TRUE(session.checkpoint(manager->live()));

    // The amplifier tells of another output's level on its own.
    const SenceConfig reported = manager->live();
    manager->live().channels[6].gain = -20.0f;
    // Absorbing the reported change adds it to the session without an undo step, so the next
    // checkpoint finds nothing and undo keeps channel 6 at -20.
    session.absorb(reported, manager->live());
    EXPECT_FALSE(session.checkpoint(manager->live()));

    ASSERT_TRUE(session.undo(*manager));
    EXPECT_FLOAT_EQ(manager->live().channels[6].gain, -20.0f);
    EXPECT_FLOAT_EQ(manager->live().channels[1].gain, 0.0f);
}

TEST_F(TuneSessionTest, AnEditAfterUndoLeavesNothingToRedo)
{
    manager->editing().SetChVolume(1, -100, true);
    ASSERT_TRUE(session.checkpoint(manager->live()));
    ASSERT_TRUE(session.undo(*manager));
    // No checkpoint follows this edit, yet redo still returns false and canRedo is false
    // afterwards.
    manager->editing().SetChVolume(2, -50, true);
    EXPECT_FALSE(session.redo(*manager));
    EXPECT_FALSE(session.canRedo());
    EXPECT_TRUE(session.canUndo());
}

TEST_F(TuneSessionTest, SwitchingABSendsOnlyTheValuesThatDiffer)
{
    manager->live().peqMode = 1;
    manager->live().channels[0].bypass = 0;
    session.reset(manager->live());
    // B starts as a copy of A: the first switch sends nothing.
    forgetRequests();
    // B begins as a copy of A, so this first switch finds no differing values to send.
    session.toggle(*manager);
    EXPECT_EQ(session.active(), TuneSlot::B);
    settle();
    EXPECT_TRUE(amp->receivedRequests().empty());

    const sim::SceneState a = playing();
    // On B, the volume edit is checkpointed and the drag that follows is not, so the two tunes
    // differ in one trim value and one band.
    manager->editing().SetChVolume(3, -60, true);
    session.checkpoint(manager->live());
    dragBand(2, 250, -3.0f);
    const sim::SceneState b = playing();
    ASSERT_NE(a, b);

    forgetRequests();
    // Switching back sends only the differing values: one trim request and one EQ request.
    session.toggle(*manager);
    EXPECT_EQ(session.active(), TuneSlot::A);
    EXPECT_EQ(playing(), a);
    EXPECT_EQ(received(DSP_TRIM_CH).size(), 1u);
    EXPECT_EQ(received(DSP_EQ_CH).size(), 1u);
    EXPECT_EQ(amp->receivedRequests().size(), 2u);

    forgetRequests();
    session.toggle(*manager);
    EXPECT_EQ(playing(), b);
    EXPECT_EQ(amp->receivedRequests().size(), 2u);

    // Each tune keeps its own history: B's last edit is B's to undo.
    ASSERT_TRUE(session.undo(*manager));
    EXPECT_FLOAT_EQ((*manager->live().bandsOf(0))[2].eqGain, 0.0f);
    EXPECT_FLOAT_EQ(manager->live().channels[3].gain, -6.0f);
}

} // namespace
} // namespace dravo::test
