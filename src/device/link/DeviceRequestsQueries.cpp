// DSP and room-calibration queries. Each is sent at once and read on the
// calling thread; the value comes back through the reply decoding.
#include "CommandCodes.h"
#include "Commands.h"
#include "DeviceRequests.h"
#include "RequestBuilder.h"

namespace dravo {
namespace {

// A query laid out as its command describes: `values` fill the query's
// fields in order.
template <class... V>
Request query(const cmd::Command& command, V... values)
{
    // Builds an OP_GET request from the command's query layout, which is separate from the request
    // layout the setters use. With no values, as in Get_Source, no data bytes are written, and
    // values past the layout's end are dropped.
    return RequestBuilder(command.type, command.code, OP_GET).fields(command.query, values...).request();
}

RequestBuilder dspGet(std::uint8_t subcmd)
{
    // Starts a raw DSP read for a subcommand with no field table, so callers append each argument
    // themselves as one byte.
    return RequestBuilder(CMD_DSP, subcmd, OP_GET);
}

} // namespace

bool DeviceRequests::Get_Source()
{
    // The request goes out and its reply is read on this thread; the returned flag is whatever
    // sendAndRead reports.
    return sendAndRead(query(cmd::DSP_SOURCE_SWITCH), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Main_Volume()
{
    return sendAndRead(query(cmd::DSP_VOLUME), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Subwoofer_Volume()
{
    return sendAndRead(query(cmd::DSP_SUBWOOFER_VOLUME), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Mute()
{
    return sendAndRead(query(cmd::DSP_MUTE), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Filter(int scene, int source, int first, int last)
{
    // first and last follow scene and source in the query's field order; the other four-argument
    // getters below share this shape.
    return sendAndRead(query(cmd::DSP_FILTER_SET, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_EQ(int scene, int source, int channel, int firstBand, int lastBand)
{
    // The channel comes before the band bounds, so this query carries five fields rather than
    // four.
    const Request request = query(cmd::DSP_EQ_CH, scene, source, channel, firstBand, lastBand);
    return sendAndRead(request, kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Delay(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_DELAY_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Trim(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_TRIM_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Mute_Ch(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_MUTE_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Phase(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_PHASE_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Mix_Ch(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_MIX_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_CH_Type(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_CH_TYPE, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_CH_Link(int scene)
{
    // Only the scene is sent; the link and lock queries take no channel bounds.
    return sendAndRead(query(cmd::DSP_CH_LINK, scene), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_CH_Lock(int scene)
{
    return sendAndRead(query(cmd::DSP_CH_LOCK, scene), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_PEQ_Bypass(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_EQ_BYPASS, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Input_Mix_CH_Trim(int scene, int source, int input, int firstOutput, int lastOutput)
{
    const Request request = query(cmd::DSP_INPUT_MIX_CH_TRIM, scene, source, input, firstOutput, lastOutput);
    return sendAndRead(request, kDefaultReplyTimeoutMs);
}

// The noise-threshold window polls these every half second through the
// command worker, so they may be queued like a setter.
bool DeviceRequests::Get_Input_Threshold(int scene, int source, bool immediate)
{
    const Request request = query(cmd::DSP_INPUT_THRESHOLD, scene, source);
    // With immediate set, the reply is awaited here and its result returned. Otherwise the request
    // goes through submit with immediate false and the method returns false at once, so a false
    // from the queued path does not mean the read failed.
    if (immediate)
        return sendAndRead(request, kDefaultReplyTimeoutMs);
    submit(request, false, kDefaultReplyTimeoutMs);
    return false;
}

bool DeviceRequests::Get_Input_Noise(int firstInput, int lastInput, bool immediate)
{
    // Same two paths as Get_Input_Threshold, with the input bounds as the only fields.
    const Request request = query(cmd::DSP_INPUT_NOISE, firstInput, lastInput);
    if (immediate)
        return sendAndRead(request, kDefaultReplyTimeoutMs);
    submit(request, false, kDefaultReplyTimeoutMs);
    return false;
}

bool DeviceRequests::Get_Ch_Solo(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_CH_SOLO, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Speaker_Config()
{
    return sendAndRead(query(cmd::DSP_SPK_CH_CONFIG), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_AUTO_ON()
{
    // Sends no fields, unlike Auto_On_Ctrl, which also carries a scene.
    return sendAndRead(query(cmd::DSP_AUTO_EFFECTION_ON_OFF_CONTROL), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Compressor(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_COMPRESSOR_SETTING, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Amp_Mute()
{
    return sendAndRead(query(cmd::DSP_AMP_MUTE), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_InDistort(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_INPUT_CH_DISTORT, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_OutDistort(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_OUTPUT_CH_DISTORT, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_MemData(std::uint32_t address)
{
    // The zero fills the field after the address, the place where the setter puts the value.
    return sendAndRead(query(cmd::DSP_MEM_DATA, address, 0), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Rem_Out()
{
    return sendAndRead(query(cmd::DSP_REM_OUT), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Cross_Source_Mix(int scene, int source, int channel)
{
    // Zeros fill the fields after channel, where the setter sends vice source, vice channel and
    // gain; any zeros beyond the query layout are dropped.
    const Request request = query(cmd::DSP_CROSS_SOURCE_MIX, scene, source, channel, 0, 0, 0);
    return sendAndRead(request, kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Compressor_Ch_On(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_COMPRESSOR_ON_CH, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Compressor2(int scene, int source, int first, int last)
{
    return sendAndRead(query(cmd::DSP_COMPRESSOR_SETTING2, scene, source, first, last), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Spk_Ohm()
{
    return sendAndRead(query(cmd::DSP_SPK_OHM), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Ouput_Bridge(int scene, int source, int count)
{
    // The count goes in as the third query field, after scene and source.
    return sendAndRead(query(cmd::DSP_OUPUT_BRIDGE, scene, source, count), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Cross_Source_Mix_CS47048(int scene, int source, int channel)
{
    // Channel goes last after two zeros, matching the CS47048 setter's order, in which the two
    // middle places hold vice source and vice channel.
    const Request request = query(cmd::DSP_CROSS_SOURCE_MIX_CS47048, scene, source, 0, 0, channel);
    return sendAndRead(request, kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Noise_Gate()
{
    return sendAndRead(query(cmd::DSP_NOISE_GATE), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Noise_Gate_Gain()
{
    return sendAndRead(query(cmd::DSP_NOISE_GATE_DRC_GAIN), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::Get_Noise_Gate_Threshold()
{
    return sendAndRead(query(cmd::DSP_NOISE_GATE_THRESHOLD), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::IRC_Get()
{
    return sendAndRead(query(cmd::DSP_IRC_CTRL), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::IRC_Get_Distance(int firstChannel, int lastChannel)
{
    // Bypasses the command table: each bound is written as its low byte by u8, so values above 255
    // wrap, for example 257 becomes 1.
    return sendAndRead(dspGet(DSP_IRC_DISTANCE).u8(firstChannel).u8(lastChannel).request(), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::IRC_Get_EQ(int channel, int firstBand, int lastBand)
{
    // Channel, then the two band bounds, each as one byte.
    return sendAndRead(dspGet(DSP_IRC_EQ).u8(channel).u8(firstBand).u8(lastBand).request(), kDefaultReplyTimeoutMs);
}

bool DeviceRequests::IRC_Get_Spectrum(int channel, int firstBand, int lastBand)
{
    // Same three-byte shape as IRC_Get_EQ, under the spectrum subcommand.
    const Request request = dspGet(DSP_IRC_SPECTRUM).u8(channel).u8(firstBand).u8(lastBand).request();
    return sendAndRead(request, kDefaultReplyTimeoutMs);
}

} // namespace dravo
