// DSP setters with a fixed layout, and the room-calibration setters.
#include "CommandCodes.h"
#include "Commands.h"
#include "DeviceRequests.h"
#include "DeviceRequestsLog.h"
#include "Log.h"
#include "RangeRequest.h"

#include <algorithm>
#include <string>

namespace dravo {
namespace {

// Starts a request for the command's type and code with the OP_SET operation; callers add the data
// bytes themselves, so the same start serves both table-laid-out setters and hand-built ones.
RequestBuilder setterOf(const cmd::Command& command)
{
    return RequestBuilder(command.type, command.code, OP_SET);
}

// A setter laid out as its command describes: `values` fill the request's
// fields in order.
template <class... V>
Request setter(const cmd::Command& command, V... values)
{
    // Each value fills the next field of command.request in the form that field names. Values past
    // the layout's end are dropped, and when fewer values than fields are given the later fields
    // are not written, so each call's argument count must match its layout.
    return setterOf(command).fields(command.request, values...).request();
}

} // namespace

void DeviceRequests::Source_Switch_Ctrl(int sourceCode, bool immediate)
{
    LogWrite("%s: source(0x%02x)\n", cmd::DSP_SOURCE_SWITCH.setter, sourceCode);
    // The immediate flag and the default reply timeout go straight to submit; every setter in this
    // file ends this way.
    submit(setter(cmd::DSP_SOURCE_SWITCH, sourceCode), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Main_Volume_Ctrl(float volume, bool immediate)
{
    // The float is turned into an integer once, so the logged volume is exactly the value written
    // into the request.
    const std::int32_t sent = truncToInt(volume);
    LogWrite("%s: volume(%d)\n", cmd::DSP_VOLUME.setter, static_cast<int>(sent));
    submit(setter(cmd::DSP_VOLUME, sent), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Mute_Ctrl(int mute, bool immediate)
{
    LogWrite("%s: mute(%d)\n", cmd::DSP_MUTE.setter, mute);
    submit(setter(cmd::DSP_MUTE, mute), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Filter_Ctrl(int scene, int source, int channel, CrossoverSection section, int filterType,
                                 int frequencyHz, int slope, bool immediate)
{
    LogWrite("%s: scene(%d), channel(%d), filter(%d), type(%d), freq(%d), slope(%d)\n", cmd::DSP_FILTER_SET.setter,
             scene, channel, static_cast<int>(section), filterType, frequencyHz, slope);
    // The section enum is narrowed to one byte and then written in the form its layout field
    // names; source is sent even though the log line above leaves it out.
    const Request request = setter(cmd::DSP_FILTER_SET, scene, source, channel, static_cast<std::uint8_t>(section),
                                   filterType, frequencyHz, slope);
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::EQ_Ctrl(int scene, int source, int channel, int band, int frequencyHz, float q, float gainDb,
                             int type, bool immediate)
{
    // The integer fields, then Q and the gain byte that also carries the band type.
    const std::span<const wire::Field> layout = cmd::DSP_EQ_CH.request;
    // encodeEqGain packs gain and band type into two bytes, typeAndGain and tenths, which are
    // appended raw below.
    const EqGainBytes gain = encodeEqGain(gainDb, type);
    // Only the first five layout fields drive the integer encoding and the sixth gives Q's form;
    // the two gain bytes bypass the layout. DSP_EQ_CH.request must therefore list at least six
    // fields for first(5) and [5] to stay inside the span.
    const Request request = setterOf(cmd::DSP_EQ_CH)
                                .fields(layout.first(5), scene, source, channel, band, frequencyHz)
                                .scaled(layout[5].form, q)
                                .u8(gain.typeAndGain)
                                .u8(gain.tenths)
                                .request();
    LogWrite("begain to write data to devices:\n");
    // Unlike the other setters, this logs the finished bytes (request.len of them) rather than the
    // arguments.
    LogDump(request.data.data(), request.len);
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::CH_Link_Ctrl(int scene, int link, std::span<const ChannelLinkPair> pairs, bool immediate)
{
    const cmd::Command& command = cmd::DSP_CH_LINK;
    RequestBuilder builder = setterOf(command);
    // Scene and link come from the fixed part of the layout; the pair list follows them.
    builder.fields(command.request, scene, link);
    // appendCountedList writes each pair with the command's entry layout, and its result is used
    // as the number of leading pairs that made it into the request; the log below lists only
    // those.
    const std::size_t sent =
        appendCountedList(builder, pairs, command.entrySize(),
                          [&](RequestBuilder& b, const ChannelLinkPair& p) { b.fields(command.entry, p.from, p.to); });
    std::string line;
    requestlog::appendf(line, "CH_Link_Ctrl: scene(%d), link(%d), pairs(%zu): ", scene, link, sent);
    for (std::size_t i = 0; i < sent; ++i)
        requestlog::appendf(line, "%d->%d, ", pairs[i].from, pairs[i].to);
    LogWrite("%s\n", line.c_str());
    // A smaller count means the trailing pairs were left out, so the cut is logged before sending
    // what fit.
    if (sent < pairs.size())
        LogWrite("CH_Link_Ctrl: %zu pairs cut to %zu\n", pairs.size(), sent);
    submit(builder.request(), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::CH_Lock_Ctrl(int scene, int lock, bool immediate)
{
    LogWrite("%s: scene(%d), lock(%d)\n", cmd::DSP_CH_LOCK.setter, scene, lock);
    submit(setter(cmd::DSP_CH_LOCK, scene, lock), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::PEQ_Reset_Ctrl(int scene, int source, std::span<const int> channels, bool immediate)
{
    const cmd::Command& command = cmd::DSP_EQ_RESET;
    RequestBuilder builder = setterOf(command);
    builder.fields(command.request, scene, source);
    // Same counted-list shape as CH_Link_Ctrl, with one entry field per channel; an empty span
    // still sends scene and source.
    const std::size_t sent = appendCountedList(builder, channels, command.entrySize(),
                                               [&](RequestBuilder& b, int v) { b.fields(command.entry, v); });
    // Only the channels that were written are logged.
    requestlog::countedLine("PEQ_Reset_Ctrl", scene, channels.first(sent));
    if (sent < channels.size())
        LogWrite("PEQ_Reset_Ctrl: %zu channels cut to %zu\n", channels.size(), sent);
    submit(builder.request(), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Input_Ch_Threshold_Ctrl(int thresholdDb, bool immediate)
{
    LogWrite("%s: threshold(%d)\n", cmd::DSP_INPUT_THRESHOLD.setter, thresholdDb);
    submit(setter(cmd::DSP_INPUT_THRESHOLD, thresholdDb), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Auto_On_Ctrl(int scene, int on, bool immediate)
{
    LogWrite("%s: scene(%d), on(%d)\n", cmd::DSP_AUTO_EFFECTION_ON_OFF_CONTROL.setter, scene, on);
    submit(setter(cmd::DSP_AUTO_EFFECTION_ON_OFF_CONTROL, scene, on), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::IRC_Active_Bypass_Ctrl(int scene, int on, bool immediate)
{
    LogWrite("%s: scene(%d), on(%d)\n", cmd::DSP_IRC_ACTIVE_BYPASS_CONTROL.setter, scene, on);
    submit(setter(cmd::DSP_IRC_ACTIVE_BYPASS_CONTROL, scene, on), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::CS_Auto_Setting_Ctrl(std::span<const std::uint8_t, kCsAutoSettingSize> block, bool immediate)
{
    LogWrite("CS_Auto_Setting_Ctrl: %zu bytes\n", block.size());
    // The span's fixed extent makes the caller supply exactly kCsAutoSettingSize bytes, which are
    // copied verbatim with no field layout; any byte past the request's capacity would be dropped
    // by the builder.
    submit(setterOf(cmd::DSP_CS_AUTO_SETTING).bytes(block).request(), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Compressor_Ctrl(int scene, int source, int channel, int bypass, float thresholdDb, float ratio,
                                     float kneeDb, int attack, int release, bool immediate)
{
    LogWrite("%s: scene(%d), channel(%d), bypass(%d), threshold(%.1f), ratio(%.1f), knee(%.1f), "
             "attack(%d), release(%d)\n",
             cmd::DSP_COMPRESSOR_SETTING.setter, scene, channel, bypass, static_cast<double>(thresholdDb),
             static_cast<double>(ratio), static_cast<double>(kneeDb), attack, release);
    const std::span<const wire::Field> layout = cmd::DSP_COMPRESSOR_SETTING.request;
    // Threshold is shifted by ranges::kCompressorThresholdOffsetDb before scaling, so the wire
    // carries the offset value while the log above shows the caller's dB. Layout entries four to
    // six give the forms of threshold, ratio and knee. Attack and release keep only their low 16
    // bits, for example 70000 & 0xFFFF = 4464 and -1 becomes 65535, and their forms come from
    // layout fields seven onward.
    const Request request = setterOf(cmd::DSP_COMPRESSOR_SETTING)
                                .fields(layout.first(4), scene, source, channel, bypass)
                                .scaled(layout[4].form, thresholdDb + ranges::kCompressorThresholdOffsetDb)
                                .scaled(layout[5].form, ratio)
                                .scaled(layout[6].form, kneeDb)
                                .fields(layout.subspan(7), static_cast<std::uint32_t>(attack) & 0xFFFF,
                                        static_cast<std::uint32_t>(release) & 0xFFFF)
                                .request();
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Amp_Mute_Ctrl(int mute, bool immediate)
{
    LogWrite("%s: mute(%d)\n", cmd::DSP_AMP_MUTE.setter, mute);
    submit(setter(cmd::DSP_AMP_MUTE, mute), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Set_MemData(std::uint32_t address, std::uint32_t value, bool immediate)
{
    LogWrite("%s: addr(0x%08x), value(0x%08x)\n", cmd::DSP_MEM_DATA.setter, static_cast<unsigned>(address),
             static_cast<unsigned>(value));
    // Address and value fill the DSP_MEM_DATA layout in that order; the log prints both as eight
    // hex digits.
    submit(setter(cmd::DSP_MEM_DATA, address, value), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Rem_Out_Ctrl(int remOut1, int remOut2, bool immediate)
{
    LogWrite("%s: rem_out1(%d), rem_out2(%d)\n", cmd::DSP_REM_OUT.setter, remOut1, remOut2);
    submit(setter(cmd::DSP_REM_OUT, remOut1, remOut2), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Cross_Source_Mix_Ctrl(int scene, int source, int channel, int viceSource, int viceChannel,
                                           int viceGain, bool immediate)
{
    LogWrite("%s: scene(%d), source(%d), ch(%d), vice source(%d), vice ch(%d), gain(%d)\n",
             cmd::DSP_CROSS_SOURCE_MIX.setter, scene, source, channel, viceSource, viceChannel, viceGain);
    // Values follow the order scene, source, channel, vice source, vice channel, gain.
    const Request request =
        setter(cmd::DSP_CROSS_SOURCE_MIX, scene, source, channel, viceSource, viceChannel, viceGain);
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Spk_Ohm_Ctrl(int ohm, bool immediate)
{
    LogWrite("%s: ohm(%d)\n", cmd::DSP_SPK_OHM.setter, ohm);
    submit(setter(cmd::DSP_SPK_OHM, ohm), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Output_Bridge_Ctrl(int scene, int source, std::span<const int> bridged, bool immediate)
{
    const cmd::Command& command = cmd::DSP_OUPUT_BRIDGE;
    RequestBuilder builder = setterOf(command);
    builder.fields(command.request, scene, source);
    // Same counted-list encoding as PEQ_Reset_Ctrl, with one entry per bridged value.
    const std::size_t sent = appendCountedList(builder, bridged, command.entrySize(),
                                               [&](RequestBuilder& b, int v) { b.fields(command.entry, v); });
    requestlog::countedLine("Output_Bridge_Ctrl", scene, bridged.first(sent));
    if (sent < bridged.size())
        LogWrite("Output_Bridge_Ctrl: %zu pairs cut to %zu\n", bridged.size(), sent);
    submit(builder.request(), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Cross_Source_Mix_Ctrl_CS47048(int scene, int source, int viceSource, int viceChannel, int channel,
                                                   bool immediate)
{
    LogWrite("%s: scene(%d), source(%d), vice source(%d), vice ch(%d), ch(%d)\n",
             cmd::DSP_CROSS_SOURCE_MIX_CS47048.setter, scene, source, viceSource, viceChannel, channel);
    // The field order differs from Cross_Source_Mix_Ctrl: channel comes last, after vice source
    // and vice channel, and no gain is sent.
    const Request request = setter(cmd::DSP_CROSS_SOURCE_MIX_CS47048, scene, source, viceSource, viceChannel, channel);
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Noise_Gate_Ctrl(int on, bool immediate)
{
    LogWrite("%s: on(%d)\n", cmd::DSP_NOISE_GATE.setter, on);
    submit(setter(cmd::DSP_NOISE_GATE, on), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Noise_Gate_Drc_Gain_Ctrl(int index, bool immediate)
{
    // Out-of-range indexes are pinned, not rejected: -3 is sent as 0, and anything above
    // kNoiseGateDrcGainMaxIndex is sent as that maximum. The log shows the pinned value, and the
    // maximum must not be negative because std::clamp needs lo <= hi.
    const int sent = std::clamp(index, 0, kNoiseGateDrcGainMaxIndex);
    LogWrite("%s: index(%d)\n", cmd::DSP_NOISE_GATE_DRC_GAIN.setter, sent);
    // The first field is always written as zero, ahead of the index.
    submit(setter(cmd::DSP_NOISE_GATE_DRC_GAIN, 0, sent), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Noise_Gate_Threshold_Ctrl(int index, bool immediate)
{
    // Pinned the same way to the range 0 to kNoiseGateThresholdMaxIndex.
    const int sent = std::clamp(index, 0, kNoiseGateThresholdMaxIndex);
    LogWrite("%s: index(%d)\n", cmd::DSP_NOISE_GATE_THRESHOLD.setter, sent);
    submit(setter(cmd::DSP_NOISE_GATE_THRESHOLD, 0, sent), immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::IRC_Ctrl(int on, int ircChannels, int eqMode, bool immediate)
{
    LogWrite("%s: on(%d), ch(0x%04x), eq mode(%d)\n", cmd::DSP_IRC_CTRL.setter, on, ircChannels & 0xFFFF, eqMode);
    // The channel mask keeps only its low 16 bits in both the log and the request: 0x1FFFF and -1
    // are each sent as 0xFFFF.
    const Request request = setter(cmd::DSP_IRC_CTRL, on, static_cast<std::uint32_t>(ircChannels) & 0xFFFF, eqMode);
    submit(request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::IRC_Sel_Test_Module(int module, bool immediate)
{
    LogWrite("%s: module(%d)\n", cmd::DSP_IRC_SEL_TEST_MODULE.setter, module);
    submit(setter(cmd::DSP_IRC_SEL_TEST_MODULE, module), immediate, kDefaultReplyTimeoutMs);
}

} // namespace dravo
