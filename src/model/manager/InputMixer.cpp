/*
 * Edits one source's part of the live mixer: per-output routing bitmasks, per-cell levels, input
 * phase, and the cross-source pick and gain for each input. It also reads the clipping flags and
 * polls the device for them. Each setter writes the live record first and then queues the matching
 * request through deviceCalls().run, with every lambda capturing plain values rather than the
 * record. Level setters return the cells they touched so the caller can redraw them, and a bridged
 * pair makes a level land on both outputs. When this mixer's source is the live source, the
 * layout's input selectors are redrawn.
 */
#include "InputMixer.h"

#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "InputSources.h"
#include "LayoutRules.h"
#include "Log.h"

#include <algorithm>
#include <array>

namespace dravo {
namespace {

// Requests of the mixer address the live state.
constexpr int kLiveScene = 0;

// Sources whose inputs can take a channel of another source: all but the
// two speaker-level ones.
constexpr std::array<bool, kSourceCount> kViceSourceOffered = {true, true, true, true, false, false, true, true, true};

} // namespace

// The source is clamped before inputCountOf uses it; mInputCount is computed from mSource, so
// mSource must be declared before it.
InputMixer::InputMixer(EqualizerManager& manager, int source)
    : m(manager), mSource(std::clamp(source, 0, kSourceCount - 1)), mInputCount(inputCountOf(mSource))
{
    LogWrite("mSource = %d\n", mSource);
    LogWrite("mHasMixerSource = %d\n", hasViceSource() ? 1 : 0);
}

bool InputMixer::hasViceSource() const
{
    return kViceSourceOffered[static_cast<std::size_t>(mSource)];
}

bool InputMixer::validCell(int input, int output) const
{
    return input >= 0 && input < mInputCount && output >= 0 && output < kOutputCount;
}

bool InputMixer::Routed(int input, int output) const
{
    // inputs[source][output] is a bitmask with bit n set when input n feeds that output: 0x05
    // routes inputs 0 and 2.
    return validCell(input, output) && (m.live().inputs[mSource][output] >> input & 1) != 0;
}

int InputMixer::EffectiveLevel(int input, int output) const
{
    if (!Routed(input, output))
        return 0;
    const int stored = m.live().inputMixVolume[mSource][input][output];
    // A routed cell with no stored level counts as full level kMixLevelMax; an unrouted cell is 0
    // whatever is stored.
    return stored == 0 ? kMixLevelMax : stored;
}

// Gives the level that switching a cell on would restore, using the same zero-means-full rule but
// ignoring the current routing.
int InputMixer::LevelForSwitch(int input, int output, bool on) const
{
    if (!on || !validCell(input, output))
        return 0;
    const int stored = m.live().inputMixVolume[mSource][input][output];
    return stored == 0 ? kMixLevelMax : stored;
}

void InputMixer::sendLevel(int input, int output, int level)
{
    m.deviceCalls().run([source = mSource, input, output, level](DeviceLink& link) {
        const int levels[] = {level};
        link.Input_Mix_Trim_Ctrl(kLiveScene, source, input, output, output, levels, true);
    });
}

std::vector<MixCell> InputMixer::SetLevel(int input, int output, int level)
{
    std::vector<MixCell> changed;
    if (!validCell(input, output))
        return changed;
    // A level of 0 switches the cell off and any positive level switches it on, so level and
    // routing are set together.
    level = std::clamp(level, 0, kMixLevelMax);
    SenceConfig& s = m.live();

    std::vector<int> outputs{output};
    const int pair = output / 2;
    // A bridged pair gets the same level on both outputs: output 6 brings 7 and output 7 brings 6.
    if (s.bridgeOutputs[static_cast<std::size_t>(pair)] == 1) {
        LogWrite("CopyMix_v\n");
        outputs.push_back(output ^ 1);
    }
    for (int k : outputs) {
        // The comparison happens before the store, against the old effective level: a routed cell
        // with stored 0 set to kMixLevelMax sends nothing.
        if (level != EffectiveLevel(input, k))
            sendLevel(input, k, level);
        s.inputMixVolume[mSource][input][k] = level;
        int& mask = s.inputs[mSource][k];
        const int before = mask;
        // Setting input 2 on a mask of 0x01 gives 0x05; level 0 clears the bit instead.
        mask = level > 0 ? (mask | 1 << input) : (mask & ~(1 << input));
        LogWrite("mixEnable(%d=>%d): %d\n", input, k, level > 0 ? 1 : 0);
        LogWrite("out %d inputs = 0x%02x =>", k, static_cast<unsigned>(before));
        LogWrite(" 0x%02x\n", static_cast<unsigned>(mask));
        // The device keeps the routing apart from the level; without the
        // mask it would read back the old routing at the next connect.
        if (mask != before) {
            m.deviceCalls().run([source = mSource, k, mask](DeviceLink& link) {
                const int masks[] = {mask};
                link.Mix_Ch_Ctrl(kLiveScene, source, k, k, masks, true);
            });
        }
        changed.push_back({input, k});
    }
    if (mSource == s.source)
        m.layout().ShowInputSelectors();
    return changed;
}

std::vector<MixCell> InputMixer::Clear()
{
    LogWrite("ClearMix\n");
    std::vector<MixCell> cleared;
    SenceConfig& s = m.live();
    for (int k = 0; k < kOutputCount; ++k) {
        const int mask = s.inputs[mSource][k];
        for (int n = 0; n < mInputCount; ++n) {
            // A cell is reported and zeroed on the device if it was routed or held a stored level,
            // even one that was not routed.
            if ((mask >> n & 1) != 0 || s.inputMixVolume[mSource][n][k] != 0) {
                cleared.push_back({n, k});
                sendLevel(n, k, 0);
            }
        }
        // This zeroes every input row for output k, including rows beyond mInputCount.
        for (auto& levels : s.inputMixVolume[mSource])
            levels[static_cast<std::size_t>(k)] = 0;
        s.inputs[mSource][k] = 0;
        // The routing mask is sent only for outputs that had one, so outputs that were already
        // empty cost no request.
        if (mask != 0) {
            m.deviceCalls().run([source = mSource, k](DeviceLink& link) {
                const int none[] = {0};
                link.Mix_Ch_Ctrl(kLiveScene, source, k, k, none, true);
            });
        }
    }
    if (mSource == s.source)
        m.layout().ShowInputSelectors();
    return cleared;
}

bool InputMixer::Phase(int input) const
{
    // Reads accept any index below kInputsPerSource, while SetPhase accepts only inputs below
    // mInputCount.
    return input >= 0 && input < kInputsPerSource && m.live().inMixPhase[mSource][input] != 0;
}

void InputMixer::SetPhase(int input, bool reversed)
{
    if (input < 0 || input >= mInputCount)
        return;
    m.live().inMixPhase[mSource][input] = reversed ? 1 : 0;
    m.deviceCalls().run([source = mSource, input, reversed](DeviceLink& link) {
        const int phase[] = {reversed ? 1 : 0};
        link.Input_Phase_Ctrl(kLiveScene, source, input, input, phase, true);
    });
}

int InputMixer::ViceTag(int input) const
{
    if (input < 0 || input >= kInputsPerSource)
        return kNoViceSource * kViceTagSourceFactor;
    const SenceConfig& s = m.live();
    // The tag packs the pick as source × kViceTagSourceFactor + channel; source 2, channel 3
    // becomes 2 × factor + 3. An index out of range gives the "no source" tag.
    return s.csmViceSource[mSource][input] * kViceTagSourceFactor + s.csmViceCh[mSource][input];
}

void InputMixer::sendVice(int input)
{
    const SenceConfig& s = m.live();
    // The gain goes out with kViceGainWireOffset added, while the record keeps plain dB.
    m.deviceCalls().run([source = mSource, input, viceSource = s.csmViceSource[mSource][input],
                         viceChannel = s.csmViceCh[mSource][input],
                         viceGain = s.csmViceGain[mSource][input] + kViceGainWireOffset](DeviceLink& link) {
        link.Cross_Source_Mix_Ctrl(kLiveScene, source, input, viceSource, viceChannel, viceGain, true);
    });
}

void InputMixer::SetViceTag(int input, int tag)
{
    if (input < 0 || input >= mInputCount || tag < 0)
        return;
    SenceConfig& s = m.live();
    // The tag is decoded by division and remainder; the source is capped at kNoViceSource and the
    // channel is clamped into 0..kInputsPerSource-1.
    const int viceSource = std::min(tag / kViceTagSourceFactor, kNoViceSource);
    const int viceChannel = std::clamp(tag % kViceTagSourceFactor, 0, kInputsPerSource - 1);
    s.csmViceSource[mSource][input] = viceSource;
    s.csmViceCh[mSource][input] = viceChannel;
    LogWrite("SetCSMViceSourceCombox set in_ch %d(%d) mix source: %d, ch: %d, gain: %d\n", input, mSource, viceSource,
             viceChannel, s.csmViceGain[mSource][input]);
    sendVice(input);
}

int InputMixer::ViceGain(int input) const
{
    if (input < 0 || input >= kInputsPerSource)
        return 0;
    return m.live().csmViceGain[mSource][input];
}

int InputMixer::SetViceGain(int input, int gainDb)
{
    if (input < 0 || input >= mInputCount)
        return 0;
    SenceConfig& s = m.live();
    // The clamped gain is stored, sent and returned, so the caller can show what was actually
    // kept.
    const int gain = std::clamp(gainDb, kViceGainMinDb, kViceGainMaxDb);
    s.csmViceGain[mSource][input] = gain;
    LogWrite("SetCSMViceGainEdit set in_ch %d mix source: %d, ch: %d, gain: %d\n", input,
             s.csmViceSource[mSource][input], s.csmViceCh[mSource][input], gain);
    sendVice(input);
    return gain;
}

std::vector<MixCell> InputMixer::SetBridge(int pair, bool on)
{
    std::vector<MixCell> cells;
    if (pair < 0 || pair >= kBridgePairCount)
        return cells;
    // The returned cells are the pair's odd output for every input: pair 1 yields (n, 3).
    m.layout().SetBridgeNow(pair, on);
    for (int n = 0; n < mInputCount; ++n)
        cells.push_back({n, 2 * pair + 1});
    return cells;
}

bool InputMixer::InputClipping(int input) const
{
    return input >= 0 && input < kInputsPerSource && m.live().inDistort[mSource][input] != 0;
}

bool InputMixer::OutputClipping(int output) const
{
    return output >= 0 && output < kOutputCount && m.live().outDistort[mSource][output] != 0;
}

void InputMixer::PollClipping()
{
    // exchange returns the previous flag, so while a poll is queued or running, further calls
    // return at once. The flag is shared with the lambda, which clears it after both requests.
    if (mPollWaiting->exchange(true))
        return;
    m.deviceCalls().run([source = mSource, inputs = mInputCount, waiting = mPollWaiting](DeviceLink& link) {
        // With no inputs the input request is skipped, since its last index would be -1.
        if (inputs > 0)
            link.Get_InDistort(kLiveScene, source, 0, inputs - 1);
        link.Get_OutDistort(kLiveScene, source, 0, kOutputCount - 1);
        waiting->store(false);
    });
}

} // namespace dravo
