// The DSP range setters: scene, source, first, last, then one group of
// bytes per channel.
#include "DeviceRequests.h"

#include "CommandCodes.h"
#include "Commands.h"
#include "DeviceRequestsLog.h"
#include "Log.h"
#include "RangeRequest.h"

#include <optional>
#include <string>

namespace dravo {
namespace {

// Completes a range setter's request after what `builder` already holds
// (scene, source, ...), or gives nothing when the caller supplied no value
// for a range that asks for some. Says so in the log when the range had to
// be cut; `sent` receives the range actually carried.
template <class T, class Encode>
std::optional<Request> buildRangeSetter(const cmd::Command& command, RequestBuilder builder, int scene, int first,
                                        int last, std::span<const T> values, Encode encode, RangeFit& sent)
{
    // builder arrives by value, so the caller's prefix is copied and each call appends to its own
    // copy. appendRange adds the channel entries through encode and reports the range it fitted.
    const std::optional<RangeFit> fit = appendRange(builder, first, last, values, command.entrySize(), encode);
    // No request comes back on this path, and the caller's RangeFit is left untouched, so callers
    // must return before reading it.
    if (!fit) {
        LogWrite("%s: scene(%d), ch %d~%d: no values given, nothing sent\n", command.setter, scene, first, last);
        return std::nullopt;
    }
    // fit->cut marks a range that was shortened, either to the values given or to what one request
    // holds. The log shows both ranges.
    if (fit->cut)
        LogWrite("%s: ch %d~%d cut to ch %d~%d\n", command.setter, first, last, fit->first, fit->last);
    sent = *fit;
    return builder.request();
}

RequestBuilder sceneAndSource(const cmd::Command& command, int scene, int source)
{
    // Every setter here starts with the scene and source bytes. OP_SET lets submit record a change
    // that could not be sent.
    RequestBuilder builder(command.type, command.code, OP_SET);
    builder.u8(scene).u8(source);
    return builder;
}

// A setter whose one value per channel is a fraction in the command's entry form.
std::optional<Request> buildScaledRange(const cmd::Command& command, int scene, int source, int first, int last,
                                        std::span<const float> values, RangeFit& sent)
{
    // Only the first entry field is read, because these commands carry one scaled value per
    // channel.
    const wire::Form form = command.entry[0].form;
    return buildRangeSetter(
        command, sceneAndSource(command, scene, source), scene, first, last, values,
        [form](RequestBuilder& b, float v) { b.scaled(form, v); }, sent);
}

} // namespace

void DeviceRequests::Trim_Ctrl(int scene, int source, int first, int last, std::span<const float> attenuationDb,
                               bool immediate)
{
    const cmd::Command& command = cmd::DSP_TRIM_CH;
    RangeFit sent;
    const auto request = buildScaledRange(command, scene, source, first, last, attenuationDb, sent);
    if (!request)
        return;
    // The log is handed the whole span but the sent range, not first and last as asked.
    requestlog::rangeLine(command.setter, scene, sent.first, sent.last, attenuationDb, command.valueFormat);
    // The default reply time-out applies either way: the command worker also waits
    // kDefaultReplyTimeoutMs for a queued request.
    submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Delay_Ctrl(int scene, int source, int first, int last, std::span<const float> delayMs,
                                bool immediate)
{
    const cmd::Command& command = cmd::DSP_DELAY_CH;
    RangeFit sent;
    const auto request = buildScaledRange(command, scene, source, first, last, delayMs, sent);
    if (!request)
        return;
    // delayMs[i] belongs to channel sent.first + i. With first 2, last 5 and two values, the range
    // is cut to what the values cover, so only delayMs[0] and delayMs[1] are logged.
    for (int i = 0; i < sent.count(); ++i)
        LogWrite("%s: scene(%d), channel(%d), delay(%.3f)\n", command.setter, scene, sent.first + i,
                 static_cast<double>(delayMs[static_cast<std::size_t>(i)]));
    submit(*request, immediate, kDefaultReplyTimeoutMs);
}

namespace {

// The setters whose per-channel value is one byte taken from an int.
std::optional<Request> buildByteRange(const cmd::Command& command, int scene, int source, int first, int last,
                                      std::span<const int> values)
{
    // Logging happens here at build time. A byte setter is therefore logged even when submit then
    // drops it because the request path is closed.
    const wire::Form form = command.entry[0].form;
    RangeFit sent;
    auto request = buildRangeSetter(
        command, sceneAndSource(command, scene, source), scene, first, last, values,
        [form](RequestBuilder& b, int v) { b.field(form, v); }, sent);
    if (request)
        requestlog::rangeLine(command.setter, scene, sent.first, sent.last, values, command.valueFormat);
    return request;
}

} // namespace

// Like the byte setters below, nothing is submitted when no values were given. The command object
// alone sets the byte layout.
void DeviceRequests::Mute_Ch_Ctrl(int scene, int source, int first, int last, std::span<const int> mute, bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_MUTE_CH, scene, source, first, last, mute))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Phase_Ctrl(int scene, int source, int first, int last, std::span<const int> phase, bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_PHASE_CH, scene, source, first, last, phase))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Solo_Ctrl(int scene, int source, int first, int last, std::span<const int> solo, bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_CH_SOLO, scene, source, first, last, solo))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::PEQ_Bypass_Ctrl(int scene, int source, int first, int last, std::span<const int> bypass,
                                     bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_EQ_BYPASS, scene, source, first, last, bypass))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::CH_Type_Ctrl(int scene, int source, int first, int last, std::span<const int> roles,
                                  bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_CH_TYPE, scene, source, first, last, roles))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Compressor_Ch_Ctrl(int scene, int source, int first, int last, std::span<const int> on,
                                        bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_COMPRESSOR_ON_CH, scene, source, first, last, on))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Mix_Ch_Ctrl(int scene, int source, int first, int last, std::span<const int> inputMasks,
                                 bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_MIX_CH, scene, source, first, last, inputMasks))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Input_Phase_Ctrl(int scene, int source, int first, int last, std::span<const int> phase,
                                      bool immediate)
{
    if (const auto request = buildByteRange(cmd::DSP_INPUT_CH_PHASE, scene, source, first, last, phase))
        submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Input_Mix_Trim_Ctrl(int scene, int source, int input, int firstOutput, int lastOutput,
                                         std::span<const int> levels, bool immediate)
{
    // This uses the same per-channel int encoding as buildByteRange. It builds its own call
    // because the input byte must be added to the prefix first.
    const cmd::Command& command = cmd::DSP_INPUT_MIX_CH_TRIM;
    const wire::Form form = command.entry[0].form;
    // The input byte follows scene and source, so the output range starts after three bytes.
    // buildRangeSetter works on a copy of this prefix.
    RequestBuilder prefix = sceneAndSource(command, scene, source);
    prefix.u8(input);
    RangeFit sent;
    const auto request = buildRangeSetter(
        command, prefix, scene, firstOutput, lastOutput, levels, [form](RequestBuilder& b, int v) { b.field(form, v); },
        sent);
    if (!request)
        return;
    // Checked first so the header is not formatted when nothing is logged.
    if (LogIsOn()) {
        std::string header;
        requestlog::appendf(header, "%s: scene(%d), source(%d), input(%d), ch %d~%d: ", command.setter, scene, source,
                            input, sent.first, sent.last);
        requestlog::rangeLine(header, sent.first, sent.last, levels, command.valueFormat);
    }
    submit(*request, immediate, kDefaultReplyTimeoutMs);
}

void DeviceRequests::Compressor_Ctrl2(int scene, int source, int first, int last,
                                      std::span<const CompressorSetting2> settings, bool immediate)
{
    const cmd::Command& command = cmd::DSP_COMPRESSOR_SETTING2;
    // Each output takes three fields, read from entry[0], entry[1] and entry[2] in that order.
    const std::span<const wire::Field> entry = command.entry;
    RangeFit sent;
    const auto request = buildRangeSetter(
        command, sceneAndSource(command, scene, source), scene, first, last, settings,
        [entry](RequestBuilder& b, const CompressorSetting2& s) {
            // attack is masked to 16 bits: -1 becomes 0xFFFFFFFF and then 0xFFFF (65535) on the
            // wire, while the log below prints -1.
            b.scaled(entry[0].form, s.threshold)
                .field(entry[1].form, static_cast<std::uint32_t>(s.attack) & 0xFFFF)
                .field(entry[2].form, s.release);
        },
        sent);
    if (!request)
        return;
    // settings[i] is logged against channel sent.first + i, one line for each output that went
    // out.
    for (int i = 0; i < sent.count(); ++i) {
        const CompressorSetting2& s = settings[static_cast<std::size_t>(i)];
        LogWrite("%s: scene(%d), channel(%d), threshold(%.1f), attack(%d), release(%u)\n", command.setter, scene,
                 sent.first + i, static_cast<double>(s.threshold), static_cast<int>(s.attack),
                 static_cast<unsigned>(s.release));
    }
    submit(*request, immediate, kDefaultReplyTimeoutMs);
}

} // namespace dravo
