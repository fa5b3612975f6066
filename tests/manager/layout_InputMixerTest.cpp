// The input mixer's rules: levels, cell switches, bridged copies, clearing,
// input phase, the cross-source mix and the clip flags, each checked in the
// live record and in what the simulated amplifier received and now holds.
#include "layout_Fixture.h"

#include "InputMixer.h"
#include "ValueIntake.h"

namespace dravo::test {
namespace {

class InputMixerRules : public LayoutFixture {
protected:
    // Opens straight onto the simulated amplifier, then zeroes masks and levels both in the live
    // record and in the device's copy. Any mask or level a test later sees therefore comes from
    // its own calls.
    void SetUp() override
    {
        openDirectly();
        live().source = 0;
        // The factory routing feeds most outputs; these tests start silent.
        for (auto& masks : live().inputs)
            masks.fill(0);
        for (auto& source : live().inputMixVolume)
            for (auto& levels : source)
                levels.fill(0);
        amp->edit([](sim::DeviceState& s) {
            for (auto& masks : s.live.mixMask)
                masks.fill(0);
            for (auto& source : s.live.mixLevel)
                for (auto& levels : source)
                    levels.fill(0);
        });
    }

    // (input, output, level) of every level request, in order.
    std::vector<std::array<int, 3>> levelsSent()
    {
        std::vector<std::array<int, 3>> out;
        // In each trim payload, byte 2 is the input, byte 3 the output and byte 5 the level; the
        // other bytes are not checked here.
        for (const Bytes& b : payloads(DSP_INPUT_MIX_CH_TRIM))
            out.push_back({b.at(2), b.at(3), b.at(5)});
        return out;
    }
    int deviceLevel(int source, int input, int output)
    {
        return amp->state().live.mixLevel[source][input][output];
    }
    // An output's mask has one bit per input, so input 1 routed to output 4 reads 0b10.
    int deviceMask(int source, int output) { return amp->state().live.mixMask[source][output]; }
};

TEST_F(InputMixerRules, SwitchingACellOnWithoutStoredLevelGivesFullLevelAndOffSendsZero)
{
    InputMixer mixer(*manager, 0);
    // With no stored level for the cell, switching it on proposes 100, the full level.
    const int on = mixer.LevelForSwitch(1, 4, true);
    EXPECT_EQ(on, 100);
    mixer.SetLevel(1, 4, on);
    EXPECT_TRUE(mixer.Routed(1, 4));
    EXPECT_EQ(deviceLevel(0, 1, 4), 100);
    EXPECT_EQ(deviceMask(0, 4), 0b10);
    // The page's selector of the live source follows.
    EXPECT_TRUE(at("option_ch_in2_4").checked());

    // Switching off proposes level 0. That one value both unroutes the cell and clears its mask
    // bit, on the page and in the device.
    mixer.SetLevel(1, 4, mixer.LevelForSwitch(1, 4, false));
    EXPECT_FALSE(mixer.Routed(1, 4));
    EXPECT_EQ(mixer.EffectiveLevel(1, 4), 0);
    EXPECT_EQ(deviceLevel(0, 1, 4), 0);
    EXPECT_EQ(deviceMask(0, 4), 0);
    EXPECT_FALSE(at("option_ch_in2_4").checked());
    EXPECT_EQ(levelsSent(), (std::vector<std::array<int, 3>>{{1, 4, 100}, {1, 4, 0}}));
}

TEST_F(InputMixerRules, ALevelIsClampedAndAnUnchangedLevelIsNotSentAgain)
{
    InputMixer mixer(*manager, 0);
    // 150 is clamped to 100 before being stored and sent. The next 100 equals the stored value and
    // sends nothing. -5 clamps to 0, which differs, so it is sent.
    mixer.SetLevel(0, 2, 150);
    EXPECT_EQ(live().inputMixVolume[0][0][2], 100);
    mixer.SetLevel(0, 2, 100);
    mixer.SetLevel(0, 2, -5);
    EXPECT_EQ(levelsSent(), (std::vector<std::array<int, 3>>{{0, 2, 100}, {0, 2, 0}}));
}

TEST_F(InputMixerRules, ABridgedPairTakesTheLevelOnBothOutputs)
{
    // With output 0 bridged, output 1 takes the same level. SetLevel returns both cells as {input,
    // output}, first output first.
    live().bridgeOutputs[0] = 1;
    InputMixer mixer(*manager, 0);
    const auto cells = mixer.SetLevel(0, 0, 60);
    EXPECT_EQ(cells, (std::vector<MixCell>{{0, 0}, {0, 1}}));
    EXPECT_EQ(levelsSent(), (std::vector<std::array<int, 3>>{{0, 0, 60}, {0, 1, 60}}));
    EXPECT_EQ(deviceLevel(0, 0, 1), 60);
    EXPECT_EQ(mixer.EffectiveLevel(0, 1), 60);
}

TEST_F(InputMixerRules, ClearingSendsZeroOncePerSetCellAndEmptiesTheMasks)
{
    // Three cells are set at scattered places on source 5, then the request log is cleared so only
    // Clear's own requests are counted.
    InputMixer mixer(*manager, 5);
    mixer.SetLevel(0, 0, 80);
    mixer.SetLevel(7, 11, 30);
    mixer.SetLevel(3, 6, 100);
    amp->clearReceivedRequests();

    // Clear returns each cell it zeroed and sends one zero per set cell; the nine-odd cells
    // already at zero add no requests.
    const auto cleared = mixer.Clear();
    EXPECT_EQ(cleared.size(), 3u);
    const auto sent = levelsSent();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& request : sent)
        EXPECT_EQ(request[2], 0);
    // Each source has twelve output masks, and every one must be empty both in the record and on
    // the device.
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(live().inputs[5][k], 0);
        EXPECT_EQ(deviceMask(5, k), 0);
    }
    EXPECT_EQ(deviceLevel(5, 7, 11), 0);
}

TEST_F(InputMixerRules, SourcesDecideRowsAndCrossSourceControls)
{
    struct Case {
        int source;
        int inputs;
        bool vice;
    };
    // Per source, the number of input rows and whether the cross-source controls exist: sources 0
    // and 8 have two inputs with those controls, 5 has eight inputs without, and 4 has none.
    for (const Case c : {Case{0, 2, true}, Case{5, 8, false}, Case{4, 0, false}, Case{8, 2, true}}) {
        InputMixer mixer(*manager, c.source);
        EXPECT_EQ(mixer.inputCount(), c.inputs) << c.source;
        EXPECT_EQ(mixer.hasViceSource(), c.vice) << c.source;
    }
}

TEST_F(InputMixerRules, InputPhaseIsStoredAndSent)
{
    InputMixer mixer(*manager, 3);
    mixer.SetPhase(1, true);
    EXPECT_TRUE(mixer.Phase(1));
    EXPECT_EQ(amp->state().live.inputPhase[3][1], 1);
    mixer.SetPhase(1, false);
    EXPECT_EQ(amp->state().live.inputPhase[3][1], 0);
    // This call adds no request, so the count stays at the two sent for input 1.
    mixer.SetPhase(2, true); // source 3 has two inputs
    EXPECT_EQ(payloads(DSP_INPUT_CH_PHASE).size(), 2u);
}

TEST_F(InputMixerRules, ViceGainIsHeldToItsRangeAndTravelsFromMinus32)
{
    InputMixer mixer(*manager, 0);
    mixer.SetViceTag(1, 201); // source 2, channel 1
    struct Case {
        int typed;
        int stored;
    };
    // Typed gains are held to -32..6. The device field carries the gain plus 32, so -40 travels as
    // 0 and 9 as 38.
    for (const Case c : {Case{-40, -32}, Case{-32, -32}, Case{6, 6}, Case{9, 6}, Case{0, 0}}) {
        EXPECT_EQ(mixer.SetViceGain(1, c.typed), c.stored);
        EXPECT_EQ(live().csmViceGain[0][1], c.stored);
        const sim::CrossSourceMix device = amp->state().live.crossSource[0][1];
        EXPECT_EQ(device.viceGain, c.stored + 32) << c.typed;
        EXPECT_EQ(device.viceSource, 2);
        EXPECT_EQ(device.viceChannel, 1);
    }
    // Tag 1200 stores source 9, and reading the tag back gives 900.
    mixer.SetViceTag(1, 1200); // beyond the sources: none
    EXPECT_EQ(live().csmViceSource[0][1], 9);
    EXPECT_EQ(mixer.ViceTag(1), 900);
}

TEST_F(InputMixerRules, ClipFlagsComeFromTheDeviceAndGoAgain)
{
    live().source = 5;
    InputMixer mixer(*manager, 5);
    amp->edit([](sim::DeviceState& s) {
        s.amp.inputClip[6] = 1;
        s.amp.outputClip[11] = 1;
    });
    // The poll only asks; the answer is taken in by host.pump, so the flags are checked after it.
    mixer.PollClipping();
    host.pump();
    EXPECT_TRUE(mixer.InputClipping(6));
    // Only the flagged input reads as clipping; input 5 next to it stays clear.
    EXPECT_FALSE(mixer.InputClipping(5));
    EXPECT_TRUE(mixer.OutputClipping(11));

    // The device's flags are cleared and polled again, so stored flags must follow the device
    // rather than stay set.
    amp->edit([](sim::DeviceState& s) {
        s.amp.inputClip.fill(0);
        s.amp.outputClip.fill(0);
    });
    mixer.PollClipping();
    host.pump();
    EXPECT_FALSE(mixer.InputClipping(6));
    EXPECT_FALSE(mixer.OutputClipping(11));
}

TEST_F(InputMixerRules, BridgingFromTheMixerCopiesTheFirstOutputsMixAtOnce)
{
    InputMixer mixer(*manager, 0);
    mixer.SetLevel(1, 2, 70);
    // Bridge 1 pairs outputs 2 and 3. Switching it on copies output 2's mix onto output 3, here
    // input 1 at 70, and returns output 3's cell for each of source 0's two inputs.
    const auto cells = mixer.SetBridge(1, true);
    EXPECT_EQ(cells, (std::vector<MixCell>{{0, 3}, {1, 3}}));
    EXPECT_EQ(live().bridgeOutputs[1], 1);
    EXPECT_EQ(mixer.EffectiveLevel(1, 3), 70);
    // The live record changes at once, but the device holds the copy only after settle.
    settle();
    EXPECT_EQ(deviceLevel(0, 1, 3), 70);
    EXPECT_EQ(amp->state().live.bridge[1], 1);
}

} // namespace
} // namespace dravo::test
