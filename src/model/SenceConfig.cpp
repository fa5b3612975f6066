/*
 * Builds the factory state of a SenceConfig and offers per-output queries and edits on it. The
 * constructor fills the band-count table and monitor rows, then calls resetToDefaults(). The
 * overload taking a flag sets the channel count first, so the role table that reset picks matches
 * the new count. Reset writes the routing masks before deriving mixing levels from them, and
 * assigns roles before building crossovers from those roles. Every per-output method checks its
 * index and does nothing, or returns a neutral value, when it is outside the outputs.
 */
#include "SenceConfig.h"

#include "InputSources.h"
#include "KaraokeParams.h"
#include "Log.h"
#include "SpeakerRoles.h"

#include <algorithm>

namespace dravo {

namespace {

using OutputMasks = std::array<std::int32_t, kOutputCount>;

// Factory input routing: the two-input sources feed left to even and right
// to odd outputs, both to outputs 4 and 5; the eight-input sources (4 and 5)
// give outputs 2 and 3 inputs 3 and 4.
constexpr OutputMasks kStereoSourceMasks = {1, 2, 1, 2, 3, 3, 1, 2, 1, 2, 1, 2};
constexpr OutputMasks kMultiInputSourceMasks = {1, 2, 4, 8, 3, 3, 1, 2, 1, 2, 1, 2};
constexpr const OutputMasks* kSourceMasks[kSourceCount] = {
    &kStereoSourceMasks, &kStereoSourceMasks, &kStereoSourceMasks,
    &kStereoSourceMasks, &kMultiInputSourceMasks, &kMultiInputSourceMasks,
    &kStereoSourceMasks, &kStereoSourceMasks, &kStereoSourceMasks,
};

// Factory mixing level of a routed input: full on the first four outputs,
// a little lower on the rest.
constexpr std::int32_t factoryMixLevel(int output)
{
    // Output 2 gives 100 and output 7 gives 75.
    return output < 4 ? 100 : 75;
}

constexpr bool validOutput(int c)
{
    return c >= 0 && c < kOutputCount;
}

template <typename Table, typename T>
void fillTable(Table& table, const T& value)
{
    for (auto& row : table)
        row.fill(value);
}

} // namespace

SenceConfig::SenceConfig()
{
    // These are set here because resetToDefaults() never sets eqSizes and refills monitorIndex
    // only when there are monitor inputs. eqSizes must be filled before the reset, because the
    // band loop reads it.
    eqSizes.fill(kBandsPerOutput);
    fillTable(monitorIndex, -1);
    resetToDefaults();
}

void SenceConfig::resetToDefaults(bool sixChannels)
{
    // Must be set before delegating: defaultRolesFor() reads channelCount.
    channelCount = sixChannels ? 6 : 8;
    resetToDefaults();
}

void SenceConfig::resetToDefaults()
{
    model = -1;
    mainVersion = -1;
    slaveVersion = -1;

    std::copy(std::begin(kKaraokeFactoryValues), std::end(kKaraokeFactoryValues), karaoke.begin());
    inputThreshold = -60;
    powerOffDelay = 0;

    compressor.fill(CompressorSettings{});

    // Outputs past the end of a smaller system's table have no role.
    const std::span<const int> roles = defaultRolesFor(channelCount);
    // With no role table for the count, outputs and outputs_bk keep their previous roles, and the
    // crossovers below are built from those.
    if (!roles.empty()) {
        for (int c = 0; c < kOutputCount; ++c)
            outputs[c] = c < static_cast<int>(roles.size()) ? roles[c] : kNoRole;
        // The kept own roles start equal to the fresh roles.
        outputs_bk = outputs;
    }

    currOutChannel = 0;
    linkMode = 0;
    lockMode = 0;
    linkOutputs.fill(-1);

    source = 0;
    mainVolume = -5;
    ampOn = 1;
    remOut1 = 1;
    remOut2 = 1;
    spkOhm = 1;
    acc = 0;
    mainVolumeMute = 0;
    noiseGate = 0;
    subVolume = 0;
    sceneId = 0;
    bridgeOutputs.fill(0);

    // The masks are copied before the level loop, which reads them.
    for (int s = 0; s < kSourceCount; ++s)
        inputs[s] = *kSourceMasks[s];

    if (kMonitorInputCount > 0)
        fillTable(monitorIndex, -1);

    for (int s = 0; s < kSourceCount; ++s) {
        for (int n = 0; n < kInputsPerSource; ++n) {
            for (int k = 0; k < kOutputCount; ++k) {
                // Bit n of the mask routes input n. Example: a multi-input source on output 2 has
                // mask 4, so only input 2 gets 100. On output 4 the mask is 3, so inputs 0 and 1
                // get 75 each.
                const bool routed = (inputs[s][k] >> n) & 1;
                inputMixVolume[s][n][k] = routed ? factoryMixLevel(k) : 0;
            }
            inMixPhase[s][n] = 0;
            inDistort[s][n] = 0;
            csmViceSource[s][n] = kNoViceSource;
            csmViceCh[s][n] = 0;
            csmViceGain[s][n] = 0;
        }
        outDistort[s].fill(0);
    }

    showOutChEqualizer.fill(0);

    // Runs after the roles are set, because each crossover comes from the output's role.
    for (int c = 0; c < kOutputCount; ++c) {
        resetBands(bands[c], eqSizes[c]);
        ChannelConfig& ch = channels[c];
        ch.eqSize = eqSizes[c];
        ch.crossover = defaultCrossoverForRole(outputs[c]);
        ch.gain = 0.0f;
        ch.delay = 0.0f;
        ch.mute = 0;
        ch.solo = 0;
        ch.phase = 0;
        ch.bypass = 1;
        ch.compressorOn = 1;
    }

    soloChannel = -1;
}

BandRow* SenceConfig::bandsOf(int output)
{
    return validOutput(output) ? &bands[output] : nullptr;
}

const BandRow* SenceConfig::bandsOf(int output) const
{
    return validOutput(output) ? &bands[output] : nullptr;
}

int SenceConfig::eqSizeOf(int output) const
{
    if (!validOutput(output))
        return 0;
    // A stored size of -2 reads as 0, and one above kBandsPerOutput reads as kBandsPerOutput.
    return std::clamp(channels[output].eqSize, 0, kBandsPerOutput);
}

bool SenceConfig::isLinkable() const
{
    for (int j = 0; j < kOutputCount; ++j) {
        if (outputs[j] == kNoRole)
            continue;
        const int mirror = mirrorRole(outputs[j]);
        if (mirror == kNoMirror)
            continue;
        // Only the first other output with the mirror role is checked; the break skips later ones.
        // Example: mirror outputs 7 and 3 are scanned in ascending order, so 3 is found first and
        // lies in the same half, giving true.
        for (int i = 0; i < kOutputCount; ++i) {
            if (i == j || outputs[i] != mirror)
                continue;
            if (sameHalf(i, j))
                return true;
            break;
        }
    }
    return false;
}

bool SenceConfig::canAssignRole(int role, int output) const
{
    return roleBlockedBy(role, output) < 0;
}

int SenceConfig::roleBlockedBy(int role, int output) const
{
    const SpeakerRole* wanted = speakerRole(role);
    // Unknown roles and kNoRole are never blocked.
    if (wanted == nullptr || role == kNoRole)
        return -1;
    for (int i = 0; i < kOutputCount; ++i) {
        if (i == output)
            continue;
        const SpeakerRole* other = speakerRole(outputs[i]);
        // Blocking needs the same group and at least one shared bandMask bit, for example masks 3
        // and 2. Outputs with unknown roles are skipped, and the lowest blocking index is
        // returned.
        if (other != nullptr && other->group == wanted->group && (other->bandMask & wanted->bandMask) != 0)
            return i;
    }
    return -1;
}

bool SenceConfig::roleInUse(int role) const
{
    return std::find(outputs.begin(), outputs.end(), role) != outputs.end();
}

void SenceConfig::copyOutputConfig(int from, int to)
{
    if (!validOutput(from) || !validOutput(to))
        return;
    LogWrite("copy out config from %d to %d\n", from, to);

    // The destination's band count bounds the copy: source bands past it are ignored, and
    // destination bands past the source's count take whatever the source row holds there.
    const int count = eqSizeOf(to);
    for (int i = 0; i < count; ++i) {
        const EqBand& src = bands[from][i];
        EqBand& dst = bands[to][i];
        dst.enable = src.enable;
        dst.eqFactor = src.eqFactor;
        dst.eqGain = src.eqGain;
        dst.freq = src.freq;
    }

    const Crossover& src = channels[from].crossover;
    Crossover& dst = channels[to].crossover;
    // The crossover goes through the setters rather than by assignment, type first, then
    // frequency, then slope.
    dst.hp.setType(src.hp.type);
    dst.lp.setType(src.lp.type);
    dst.hp.setFrequency(src.hp.fs);
    dst.lp.setFrequency(src.lp.fs);
    dst.hp.setSlope(src.hp.slope);
    dst.lp.setSlope(src.lp.slope);

    channels[to].bypass = channels[from].bypass;
}

void SenceConfig::copyMixConfig(int from, int to)
{
    if (!validOutput(from) || !validOutput(to))
        return;
    LogWrite("copy mix config from %d to %d\n", from, to);
    for (int s = 0; s < kSourceCount; ++s) {
        // Only per-output columns are copied. inMixPhase, inDistort and the vice tables are per
        // input and stay as they are, and outDistort is not touched.
        inputs[s][to] = inputs[s][from];
        for (int n = 0; n < kInputsPerSource; ++n)
            inputMixVolume[s][n][to] = inputMixVolume[s][n][from];
    }
}

void SenceConfig::clearMixConfig(int output)
{
    if (!validOutput(output))
        return;
    LogWrite("clear mix config of %d\n", output);
    for (int s = 0; s < kSourceCount; ++s) {
        inputs[s][output] = 0;
        for (int n = 0; n < kInputsPerSource; ++n)
            inputMixVolume[s][n][output] = 0;
    }
}

void SenceConfig::mix2monitorChIdxs()
{
    LogWrite("%s %d\n", "mix2monitorChIdxs", kMonitorInputCount);
}

} // namespace dravo
