/*
 * Carries out a restore by comparing two records group by group and sending only the values that
 * differ. Most values go straight through DeviceLink with the final flag false; the levels, delays
 * and EQ bands go through the editing senders, which read the live record. RestoreTune takes a
 * copy of the live record, makes the target live, and calls SendTuneDifferences, which runs the
 * groups in a fixed order. It then shows the page and puts back the solo owner.
 * KeepValuesOutsideRestore copies over the tuning values that none of these senders sends.
 */
#include "TuneRestore.h"

#include "DeviceLink.h"
#include "EditingRules.h"
#include "InputSources.h"
#include "LayoutRules.h"
#include "Log.h"
#include "MainVolumeScale.h"
#include "ValueIntake.h"

#include <array>
#include <cstddef>
#include <vector>

namespace dravo {
namespace {

// Converts an index for std::array; callers pass 0..count-1, so the value is never negative.
std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

// Per-output values that travel one output at a time, as the page sends them.
template <class Value, class Field, class Send>
void sendChangedOutputs(const SenceConfig& from, const SenceConfig& to, Field field, Send send)
{
    // Value only needs operator==, hence !(was == now). For example, if only output 2's gain
    // differs, send(2, now) runs once.
    for (int c = 0; c < kOutputCount; ++c) {
        const Value was = field(from.channels[at(c)]);
        const Value now = field(to.channels[at(c)]);
        if (!(was == now))
            send(c, now);
    }
}

void sendAmplifierValues(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    DeviceLink& link = m.link();
    // Each amplifier-wide value is sent only when it changed. The source goes as its device code,
    // and the main volume as an attenuation converted to float.
    if (from.source != to.source)
        link.Source_Switch_Ctrl(sourceDeviceCode(to.source), false);
    if (from.mainVolume != to.mainVolume)
        link.Main_Volume_Ctrl(static_cast<float>(mainVolumeAttenuation(to.mainVolume)), false);
    if (from.mainVolumeMute != to.mainVolumeMute)
        link.Mute_Ctrl(to.mainVolumeMute, false);
}

void sendFilters(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    for (int c = 0; c < kOutputCount; ++c) {
        const Crossover& was = from.channels[at(c)].crossover;
        const Crossover& now = to.channels[at(c)].crossover;
        // The scene comes from `to`, so requests are tagged with the record being restored.
        const std::uint8_t scene = to.sceneId;
        // High-pass and low-pass are compared and sent separately, so changing one section does
        // not resend the other.
        if (was.hp != now.hp)
            m.link().Filter_Ctrl(scene, 0, c, CrossoverSection::HighPass, now.hp.type, now.hp.fs, now.hp.slope, false);
        if (was.lp != now.lp)
            m.link().Filter_Ctrl(scene, 0, c, CrossoverSection::LowPass, now.lp.type, now.lp.fs, now.lp.slope, false);
        const BandRow& wasBands = *from.bandsOf(c);
        const BandRow& nowBands = *to.bandsOf(c);
        // Every one of kBandsPerOutput bands is compared. SendBand reads the band from the live
        // record, which is why `to` must already be live.
        for (int b = 0; b < kBandsPerOutput; ++b)
            if (wasBands[at(b)] != nowBands[at(b)])
                m.editing().SendBand(c, b);
    }
}

void sendOutputValues(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    DeviceLink& link = m.link();
    const int scene = to.sceneId;
    // Roles are sent one output at a time, with first and last output both set to c.
    for (int c = 0; c < kOutputCount; ++c)
        if (from.outputs[at(c)] != to.outputs[at(c)]) {
            const int roles[] = {to.outputs[at(c)]};
            link.CH_Type_Ctrl(scene, 0, c, c, roles, false);
        }
    // For gain and delay the lambda ignores the value, because SendLevel and SendDelay take it
    // from the live record.
    sendChangedOutputs<float>(
        from, to, [](const ChannelConfig& ch) { return ch.gain; }, [&](int c, float) { m.editing().SendLevel(c); });
    sendChangedOutputs<int>(
        from, to, [](const ChannelConfig& ch) { return ch.mute; },
        [&](int c, int v) {
            const int flags[] = {v};
            link.Mute_Ch_Ctrl(scene, 0, c, c, flags, false);
        });
    sendChangedOutputs<int>(
        from, to, [](const ChannelConfig& ch) { return ch.phase; },
        [&](int c, int v) {
            const int flags[] = {v};
            link.Phase_Ctrl(scene, 0, c, c, flags, false);
        });
    // Solo is exclusive: the page always sends the flags of every output.
    bool soloChanged = false;
    // Every flag comes from `to`, and any single difference sends all of them in one request. For
    // example, if solo moves from output 1 to output 3, both flags differ and one Solo_Ctrl
    // carries the whole array.
    std::array<int, kOutputCount> solo{};
    for (int c = 0; c < kOutputCount; ++c) {
        solo[at(c)] = to.channels[at(c)].solo;
        soloChanged = soloChanged || from.channels[at(c)].solo != to.channels[at(c)].solo;
    }
    if (soloChanged)
        link.Solo_Ctrl(scene, 0, 0, kOutputCount - 1, solo, false);
    sendChangedOutputs<float>(
        from, to, [](const ChannelConfig& ch) { return ch.delay; }, [&](int c, float) { m.editing().SendDelay(c); });
    // bypass and compressorOn are widened to int to fit the flag arrays.
    sendChangedOutputs<int>(
        from, to, [](const ChannelConfig& ch) { return int{ch.bypass}; },
        [&](int c, int v) {
            const int flags[] = {v};
            link.PEQ_Bypass_Ctrl(scene, 0, c, c, flags, false);
        });
    sendChangedOutputs<int>(
        from, to, [](const ChannelConfig& ch) { return int{ch.compressorOn}; },
        [&](int c, int v) {
            const int flags[] = {v};
            link.Compressor_Ch_Ctrl(scene, 0, c, c, flags, false);
        });
}

// Each output's compressor as its window sends it.
void sendCompressors(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    for (int c = 0; c < kOutputCount; ++c) {
        const CompressorSettings& now = to.compressor[at(c)];
        // The compressor request is keyed by to.source as well as the scene and output.
        if (from.compressor[at(c)] != now)
            m.link().Compressor_Ctrl(to.sceneId, to.source, c, now.bypass, now.threshold, now.ratio, now.softKnee,
                                     now.attack, now.release, false);
    }
}

void sendMixing(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    DeviceLink& link = m.link();
    const int scene = to.sceneId;
    // For each source, the routing mask of every output comes first, then the trim of each of that
    // source's inputCountOf(s) inputs on every output.
    for (int s = 0; s < kSourceCount; ++s) {
        for (int c = 0; c < kOutputCount; ++c)
            if (from.inputs[at(s)][at(c)] != to.inputs[at(s)][at(c)]) {
                const int masks[] = {to.inputs[at(s)][at(c)]};
                link.Mix_Ch_Ctrl(scene, s, c, c, masks, false);
            }
        for (int n = 0; n < inputCountOf(s); ++n)
            for (int c = 0; c < kOutputCount; ++c) {
                const int now = to.inputMixVolume[at(s)][at(n)][at(c)];
                if (from.inputMixVolume[at(s)][at(n)][at(c)] != now) {
                    const int levels[] = {now};
                    link.Input_Mix_Trim_Ctrl(scene, s, n, c, c, levels, false);
                }
            }
    }
}

// What the page sends for the layout: bridges, link and lock, and the
// amplifier-wide switches.
void sendLayout(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    DeviceLink& link = m.link();
    const int scene = to.sceneId;
    // The bridge tables are compared as a whole and sent in one request.
    if (from.bridgeOutputs != to.bridgeOutputs)
        link.Output_Bridge_Ctrl(scene, 0, to.bridgeOutputs, false);
    // The lock request is also resent when only the link mode changes.
    if (from.lockMode != to.lockMode || from.linkMode != to.linkMode)
        link.CH_Lock_Ctrl(scene, to.lockMode, false);
    // The linked outputs' values were sent above one by one, so the link
    // request carries no copy of its own.
    if (from.linkMode != to.linkMode)
        link.CH_Link_Ctrl(scene, to.linkMode, std::vector<ChannelLinkPair>{}, false);
    // ampOn 1 sends 0 to the mute control, and any other value sends 1.
    if (from.ampOn != to.ampOn)
        link.Amp_Mute_Ctrl(to.ampOn == 1 ? 0 : 1, false);
    // The two remote outputs are always sent together, so a change to either one sends both.
    if (from.remOut1 != to.remOut1 || from.remOut2 != to.remOut2)
        link.Rem_Out_Ctrl(to.remOut1, to.remOut2, false);
    if (from.spkOhm != to.spkOhm)
        link.Spk_Ohm_Ctrl(to.spkOhm, false);
    if (from.noiseGate != to.noiseGate)
        link.Noise_Gate_Ctrl(to.noiseGate, false);
}

} // namespace

void KeepValuesOutsideRestore(SenceConfig& into, const SenceConfig& from)
{
    // What the amplifier and the window own (identity, view) never counts as
    // tuning (TuneFields.h); of the tuning values, these are the amplifier's
    // layout and the panels' own settings, which their windows send.
    into.channelCount = from.channelCount;
    into.acc = from.acc;
    into.subVolume = from.subVolume;
    into.noiseGateThreshold = from.noiseGateThreshold;
    into.noiseGateDrcGain = from.noiseGateDrcGain;
    into.autoEffection = from.autoEffection;
    into.inMixPhase = from.inMixPhase;
    into.inDistort = from.inDistort;
    into.outDistort = from.outDistort;
    into.csmViceSource = from.csmViceSource;
    into.csmViceCh = from.csmViceCh;
    into.csmViceGain = from.csmViceGain;
    into.inputThreshold = from.inputThreshold;
    into.powerOffDelay = from.powerOffDelay;
    into.karaoke = from.karaoke;
}

void SendTuneDifferences(EqualizerManager& m, const SenceConfig& from, const SenceConfig& to)
{
    // The groups run in this fixed order, and each one compares only its own values, so a group
    // with no differences sends nothing.
    sendAmplifierValues(m, from, to);
    sendLayout(m, from, to);
    sendFilters(m, from, to);
    sendOutputValues(m, from, to);
    sendCompressors(m, from, to);
    sendMixing(m, from, to);
}

void RestoreTune(EqualizerManager& m, const SenceConfig& target)
{
    LogWrite("%s", "restore tune");
    // This is a copy, not a reference, because the next line overwrites the live record and this
    // copy serves as `from`.
    const SenceConfig from = m.live();
    // The target becomes live before anything is sent, because SendBand, SendLevel and SendDelay
    // read the live record.
    m.live() = target;
    SendTuneDifferences(m, from, target);
    m.intake().ShowTuneOnPage();
    // Showing walks the outputs' solo flags; the owner is the record's.
    m.live().soloChannel = target.soloChannel;
}

} // namespace dravo
