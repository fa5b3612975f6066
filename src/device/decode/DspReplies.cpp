// dsp_ack_process: DSP values for the main window, the input-noise dialog and
// the memory window. Calibration replies live in CalibrationReplies.cpp.
#include "CommandCodes.h"
#include "Commands.h"
#include "DspDecoders.h"
#include "Log.h"
#include "MessageIds.h"
#include "Records.h"
#include "Wire.h"

#include <algorithm>
#include <array>
#include <optional>

namespace dravo {

// The sub-command's name for log lines, or the dispatcher's name when the code has none.
const char* dspReplyName(const ReplyContext& c)
{
    const std::string_view name = dspSubCommandName(c.sub);
    return name.empty() ? "dsp_ack_process" : name.data();
}

namespace {

using wire::FieldReader;

// The description of the packet's sub-command; every code in the dispatch
// table below has one.
const cmd::Command& described(const ReplyContext& c)
{
    // A default description is returned for a code that cmd::findDsp does not know, so callers
    // always get a reference rather than a null pointer.
    static constexpr cmd::Command kUnknown{};
    const cmd::Command* command = cmd::findDsp(c.sub);
    return command ? *command : kUnknown;
}

// The value of the one-field entry at `at`, in the command's entry form.
float entryValue(const ReplyContext& c, std::size_t at)
{
    // Reads the first field of the command's entry description at byte offset at, in that field's
    // wire form. Callers cast the float to the type they need.
    return wire::read(described(c).entry[0].form, c.d, at);
}

// ---- posting ----

void postValue(const ReplyContext& c, std::int64_t value)
{
    // Plain values go to the main window as WM_DSP_VALUE, tagged with the sub-command code so the
    // receiver can tell them apart.
    c.postValue(Target::Main, WM_DSP_VALUE, c.sub, value);
}

void postRecord(const ReplyContext& c, std::unique_ptr<Record> record, Target target = Target::Main)
{
    // Records go to the main window unless another target is given; input noise goes to
    // SmallDialog, and memory words are posted through c.postRecord directly.
    c.postRecord(target, WM_DSP_VALUE, c.sub, std::move(record));
}

// Checks that the given number of bytes is present from offset 0. Every decoder calls it before
// reading fixed positions; a short packet is logged and dropped.
bool need(const ReplyContext& c, std::size_t bytes)
{
    if (c.d.has(0, bytes))
        return true;
    logShortReply(dspReplyName(c), c);
    return false;
}

// ---- range replies: scene, source, first, last, then one entry per channel ----

struct RangeHeader {
    int scene, source, first, last;
};
constexpr std::size_t kRangeHeaderSize = wire::sizeOf(cmd::kRangeHeader);

// Reads four bytes: scene, source, first channel and last channel. logIt turns off only the log
// line, never the length check.
bool readRangeHeader(const ReplyContext& c, RangeHeader& h, bool logIt = true)
{
    if (!need(c, kRangeHeaderSize))
        return false;
    h = {c.d.u8(0), c.d.u8(1), c.d.u8(2), c.d.u8(3)};
    if (logIt)
        LogWrite("%s update scene=%d, source=%d, ch %d..%d\n", dspReplyName(c), h.scene, h.source, h.first, h.last);
    return true;
}

// Every entry of the range, as large as the command describes.
template <typename Each>
void forEachOutput(const ReplyContext& c, const RangeHeader& h, Each each)
{
    // forEachEntry starts after the range header, steps by the described entry size and is bounded
    // by kOutputChannelCount. The callback gets the channel, its position and its byte offset.
    forEachEntry(c, dspReplyName(c), h.first, h.last, kRangeHeaderSize, described(c).entrySize(), kOutputChannelCount,
                 each);
}

template <typename T>
void postChannelValue(const ReplyContext& c, int scene, int channel, T value)
{
    // T follows the value passed in: byte flags arrive as int32, while delay and trim pass
    // entryValue's float and so stay floats.
    auto r = std::make_unique<ChannelValueRecord<T>>();
    r->scene = scene;
    r->channel = channel;
    r->value = value;
    postRecord(c, std::move(r));
}

// One byte per output (signed or not as described), posted as an int channel value.
void decodeChannelBytes(const ReplyContext& c)
{
    RangeHeader h;
    // The role report is frequent during a read and carries no header line.
    if (!readRangeHeader(c, h, c.sub != DSP_CH_TYPE))
        return;
    forEachOutput(c, h, [&](int ch, int, std::size_t at) {
        // Whether the byte is read signed depends on the entry form; the resulting float is then
        // cast to an int.
        postChannelValue<std::int32_t>(c, h.scene, ch, static_cast<std::int32_t>(entryValue(c, at)));
    });
}

void decodeFilter(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    forEachOutput(c, h, [&](int ch, int, std::size_t at) {
        // Six integer fields per output: high-pass type, frequency and slope, then the same three
        // for the low-pass.
        const FieldReader f(c.d, at, cmd::kFilterEntry);
        auto r = std::make_unique<FilterRecord>();
        r->scene = h.scene;
        r->channel = ch;
        r->hpType = f.integer(0);
        r->hpFrequency = f.integer(1);
        r->hpSlope = f.integer(2);
        r->lpType = f.integer(3);
        r->lpFrequency = f.integer(4);
        r->lpSlope = f.integer(5);
        postRecord(c, std::move(r));
    });
}

void decodeDelay(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    forEachOutput(c, h, [&](int ch, int, std::size_t at) { postChannelValue(c, h.scene, ch, entryValue(c, at)); });
}

// The sign is flipped: an attenuation of 6 read from the device is posted as a level of −6, as a
// float.
void decodeTrim(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    // The device holds an attenuation; the model a level.
    forEachOutput(c, h, [&](int ch, int, std::size_t at) { postChannelValue(c, h.scene, ch, -entryValue(c, at)); });
}

void decodeMix(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    forEachOutput(c, h, [&](int ch, int, std::size_t at) {
        auto r = std::make_unique<MixRecord>();
        r->scene = h.scene;
        r->source = h.source;
        r->channel = ch;
        // The mask keeps only the low 8 bits of the entry value.
        r->mask = static_cast<std::uint8_t>(entryValue(c, at));
        postRecord(c, std::move(r));
    });
}

void decodeCompressorSetting2(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    forEachOutput(c, h, [&](int ch, int, std::size_t at) {
        const FieldReader f(c.d, at, cmd::kCompressor2Entry);
        auto r = std::make_unique<CompressorRecord>();
        r->scene = h.scene;
        r->channel = ch;
        // This form carries only threshold, attack and release; bypass, ratio and knee keep the
        // record's defaults.
        r->threshold = f.value(0);
        r->attack = f.integer(1);
        r->release = f.integer(2);
        postRecord(c, std::move(r));
    });
}

// The device sends one settings group at fixed positions; every output of the
// range takes it.
void decodeCompressorSetting(const ReplyContext& c)
{
    RangeHeader h;
    // Both the range header and the whole fixed report must be present. Fields 4 to 9 are read
    // from offset 0, and each entry's own offset is ignored.
    if (!readRangeHeader(c, h) || !need(c, described(c).headerSize()))
        return;
    const FieldReader f(c.d, 0, cmd::kCompressorReport);
    forEachOutput(c, h, [&](int ch, int, std::size_t) {
        auto r = std::make_unique<CompressorRecord>();
        r->scene = h.scene;
        r->channel = ch;
        r->bypass = f.integer(4);
        r->threshold = f.value(5) - ranges::kCompressorThresholdOffsetDb;
        r->ratio = f.value(6);
        r->knee = f.value(7);
        r->attack = f.integer(8);
        r->release = f.integer(9);
        postRecord(c, std::move(r));
    });
}

// ---- bands: scene, source, channel, first band, last band, then one entry per band ----

constexpr std::size_t kBandHeaderSize = wire::sizeOf(cmd::kBandHeader);

template <typename Each>
void forEachBand(const ReplyContext& c, int channelLimit, Each each)
{
    // Header: scene, source, channel, first band, last band. A channel at or beyond channelLimit
    // drops the whole packet with a single log line.
    if (!need(c, kBandHeaderSize))
        return;
    const int channel = c.d.u8(2);
    if (channel >= channelLimit) {
        logDroppedEntries(dspReplyName(c), channel, "outside the outputs");
        return;
    }
    // Bands are bounded by kEqBandCount. Each band's frequency is the 16-bit value at the start of
    // its entry; the caller's each fills the remaining fields, and the record is posted after each
    // returns.
    forEachEntry(c, dspReplyName(c), c.d.u8(3), c.d.u8(4), kBandHeaderSize, described(c).entrySize(), kEqBandCount,
                 [&](int band, int, std::size_t at) {
                     auto r = std::make_unique<BandRecord>();
                     r->scene = c.d.u8(0);
                     r->channel = channel;
                     r->band = band;
                     r->frequency = c.d.u16(at);
                     each(*r, at);
                     postRecord(c, std::move(r));
                 });
}

void decodeEq(const ReplyContext& c)
{
    forEachBand(c, kOutputChannelCount, [&](BandRecord& r, std::size_t at) {
        const FieldReader f(c.d, at, cmd::kEqEntry);
        r.q = f.value(1);
        r.gain = f.value(2);
        // The gain type is worked out from the bytes at the gain field's position.
        r.type = wire::eqGainType(c.d, f.at(2));
    });
}

// Input channels carry no array in the record; only the band is bounded.
void decodeInputEq(const ReplyContext& c)
{
    // The channel is a single byte, so it can never reach 256, and no input channel is refused
    // here.
    forEachBand(c, 256, [&](BandRecord& r, std::size_t at) {
        const FieldReader f(c.d, at, cmd::kInputEqEntry);
        r.q = f.value(1);
        r.gain = f.value(2);
        // Input bands have no type, so 0 is posted.
        r.type = 0;
    });
}

// ---- one record for a whole range, array indexed by channel ----

template <typename R>
void fillRangeHeader(R& r, const RangeHeader& h)
{
    // last is left out here: each caller sets it from what forEachEntry returns.
    r.scene = h.scene;
    r.source = h.source;
    r.first = h.first;
}

void decodeInputRange(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    auto r = std::make_unique<InputRangeRecord>();
    fillRangeHeader(*r, h);
    // last takes forEachEntry's return value, not h.last. values is indexed by channel number and
    // bounded by kRangeArraySize.
    r->last =
        forEachEntry(c, dspReplyName(c), h.first, h.last, kRangeHeaderSize, described(c).entrySize(), kRangeArraySize,
                     [&](int in, int, std::size_t at) { r->values[in] = static_cast<std::int8_t>(entryValue(c, at)); });
    postRecord(c, std::move(r));
}

void decodeQFactorMode(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    auto r = std::make_unique<QFactorModeRecord>();
    fillRangeHeader(*r, h);
    // Same shape as decodeInputRange, with one mode byte per channel.
    r->last =
        forEachEntry(c, dspReplyName(c), h.first, h.last, kRangeHeaderSize, described(c).entrySize(), kRangeArraySize,
                     [&](int ch, int, std::size_t at) { r->mode[ch] = static_cast<std::uint8_t>(entryValue(c, at)); });
    postRecord(c, std::move(r));
}

void decodeSpeakerDistance(const ReplyContext& c)
{
    RangeHeader h;
    if (!readRangeHeader(c, h))
        return;
    auto r = std::make_unique<SpeakerDistanceRecord>();
    fillRangeHeader(*r, h);
    // One 16-bit distance per channel, indexed by channel number.
    r->last = forEachEntry(
        c, dspReplyName(c), h.first, h.last, kRangeHeaderSize, described(c).entrySize(), kRangeArraySize,
        [&](int ch, int, std::size_t at) { r->distance[ch] = static_cast<std::uint16_t>(entryValue(c, at)); });
    postRecord(c, std::move(r));
}

// d[0] scene, d[1] source, d[2] input, d[3] first output, d[4] last output;
// the array is indexed by position in the range, so its room bounds k.
void decodeInputMixTrim(const ReplyContext& c)
{
    const std::size_t kHeader = described(c).headerSize();
    if (!need(c, kHeader))
        return;
    auto r = std::make_unique<InputMixTrimRecord>();
    r->scene = c.d.u8(0);
    r->source = c.d.u8(1);
    r->input = c.d.u8(2);
    r->first = c.d.u8(3);
    // With first 4 and last 6, k runs 0, 1, 2 and fills levels[0..2]. The limit first +
    // kRangeArraySize keeps k inside the array.
    r->last = forEachEntry(
        c, dspReplyName(c), r->first, c.d.u8(4), kHeader, described(c).entrySize(), r->first + kRangeArraySize,
        [&](int, int k, std::size_t at) { r->levels[k] = static_cast<std::int8_t>(entryValue(c, at)); });
    postRecord(c, std::move(r));
}

// d[0] source, d[1] first, d[2] last, one signed byte per channel.
void decodeDistort(const ReplyContext& c)
{
    const std::size_t kHeader = described(c).headerSize();
    if (!need(c, kHeader))
        return;
    // No scene byte here: source is byte 0, and the range bounds follow it.
    auto r = std::make_unique<DistortRecord>();
    r->source = c.d.u8(0);
    r->first = c.d.u8(1);
    r->last =
        forEachEntry(c, dspReplyName(c), r->first, c.d.u8(2), kHeader, described(c).entrySize(), kRangeArraySize,
                     [&](int ch, int, std::size_t at) { r->values[ch] = static_cast<std::int8_t>(entryValue(c, at)); });
    postRecord(c, std::move(r));
}

// d[0] first, d[1] last, per input whole + 100 and tenths. Read by the small
// dialog that asked for it, not by the main window.
void decodeInputNoise(const ReplyContext& c)
{
    const std::size_t kHeader = described(c).headerSize();
    if (!need(c, kHeader))
        return;
    auto r = std::make_unique<InputNoiseRecord>();
    r->first = c.d.u8(0);
    r->last = forEachEntry(c, dspReplyName(c), r->first, c.d.u8(1), kHeader, described(c).entrySize(), kRangeArraySize,
                           [&](int in, int, std::size_t at) { r->levels[in] = entryValue(c, at); });
    // Posted to SmallDialog instead of the main window.
    postRecord(c, std::move(r), Target::SmallDialog);
}

// ---- fixed-shape records ----

// The report's fixed fields, once the packet is known to hold them all.
std::optional<FieldReader<ReplyData>> fixedFields(const ReplyContext& c)
{
    // Checks that the whole described header is present and returns a reader over it at offset 0.
    // On a short packet, need has already logged it and nothing is returned.
    const std::span<const wire::Field> header = described(c).header;
    if (!need(c, wire::sizeOf(header)))
        return std::nullopt;
    return FieldReader<ReplyData>(c.d, 0, header);
}

void decodeLink(const ReplyContext& c)
{
    // Needs eight bytes: scene, link, then the bytes array filled from offset 2 onward.
    if (!need(c, 8))
        return;
    auto r = std::make_unique<LinkRecord>();
    r->scene = c.d.u8(0);
    r->link = c.d.u8(1);
    for (std::size_t i = 0; i < r->bytes.size(); ++i)
        r->bytes[i] = c.d.u8(2 + i);
    postRecord(c, std::move(r));
}

void decodeLock(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<LockRecord>();
    r->scene = f->integer(0);
    r->lock = f->integer(1);
    postRecord(c, std::move(r));
}

void decodeSpeakerConfig(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<SpeakerConfigRecord>();
    r->config = f->integer(0);
    postRecord(c, std::move(r));
}

void decodeMixType(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<MixTypeRecord>();
    r->scene = f->integer(0);
    r->source = f->integer(1);
    r->type = f->integer(2);
    postRecord(c, std::move(r));
}

void decodeRemoteOut(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<RemoteOutRecord>();
    // Each of the two outputs keeps only the low 8 bits of its field.
    r->remOut1 = static_cast<std::uint8_t>(f->integer(0));
    r->remOut2 = static_cast<std::uint8_t>(f->integer(1));
    postRecord(c, std::move(r));
}

void decodeCrossSourceMix(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<CrossSourceMixRecord>();
    r->scene = static_cast<std::uint8_t>(f->integer(0));
    r->source = static_cast<std::uint8_t>(f->integer(1));
    r->channel = static_cast<std::uint8_t>(f->integer(2));
    r->secondSource = static_cast<std::uint8_t>(f->integer(3));
    r->secondChannel = static_cast<std::uint8_t>(f->integer(4));
    r->secondGain = static_cast<std::uint8_t>(f->integer(5));
    postRecord(c, std::move(r));
}

// This chip's report orders its bytes differently and carries no gain; it is
// handed on in the order of DSP_CROSS_SOURCE_MIX.
void decodeCrossSourceMixCs47048(const ReplyContext& c)
{
    const auto f = fixedFields(c);
    if (!f)
        return;
    auto r = std::make_unique<CrossSourceMixRecord>();
    // Fields 2, 3 and 4 hold second source, second channel and channel, moved here into the places
    // decodeCrossSourceMix uses. secondGain keeps the record's default.
    r->scene = static_cast<std::uint8_t>(f->integer(0));
    r->source = static_cast<std::uint8_t>(f->integer(1));
    r->secondSource = static_cast<std::uint8_t>(f->integer(2));
    r->secondChannel = static_cast<std::uint8_t>(f->integer(3));
    r->channel = static_cast<std::uint8_t>(f->integer(4));
    postRecord(c, std::move(r));
}

void decodeBridge(const ReplyContext& c)
{
    const std::size_t kHeader = described(c).headerSize();
    // need has made sure the packet holds kHeader bytes, so the subtraction below cannot wrap.
    if (!need(c, kHeader))
        return;
    auto r = std::make_unique<BridgeRecord>();
    r->scene = c.d.u8(0);
    r->source = c.d.u8(1);
    const std::size_t announced = c.d.u8(2);
    // The count is the smallest of three: the number byte 2 announces, the room in the record, and
    // the bytes after the header. Announcing 6 with room for 4 and 10 bytes left gives 4, plus a
    // log line for the rest.
    const std::size_t count = std::min({announced, r->bridges.size(), c.d.size() - kHeader});
    if (count < announced)
        logDroppedEntries(dspReplyName(c), static_cast<int>(count), "outside the record or the packet");
    r->count = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i)
        r->bridges[i] = c.d.u8(kHeader + i);
    postRecord(c, std::move(r));
}

// ---- plain values ----

template <std::size_t Index, bool Signed>
void decodeByteValue(const ReplyContext& c)
{
    // Index picks the byte and Signed picks s8 or u8. decodeByteValue<1, false> needs two bytes
    // and posts byte 1 unsigned.
    if (need(c, Index + 1))
        postValue(c, Signed ? c.d.s8(Index) : c.d.u8(Index));
}

void decodeVolume(const ReplyContext& c)
{
    if (!need(c, 1))
        return;
    // The master volume is read signed, both for the log and for the posted value.
    LogWrite("DSP_VOLUME OP_UPDATE, MVol = %d\n", c.d.s8(0));
    postValue(c, c.d.s8(0));
}

void decodeRemoteChannel(const ReplyContext& c)
{
    // Two bytes read as one 16-bit value at offset 0.
    if (need(c, 2))
        postValue(c, c.d.u16(0));
}

// ---- logged only ----

void decodeSourceConfig(const ReplyContext& c)
{
    if (!need(c, 1))
        return;
    // Byte 0 gives the number of sources, with one byte for each after it. The loop stops at the
    // end of the packet and logs how many sources it read.
    const int count = c.d.u8(0);
    LogWrite("DSP_SOURCE_CONFIG update total source=%d -->\n", count);
    for (int i = 0; i < count; ++i) {
        if (!c.d.has(1 + static_cast<std::size_t>(i))) {
            logDroppedEntries(dspReplyName(c), i, "beyond the packet");
            break;
        }
        LogWrite("source%d = %d\n", i, c.d.u8(1 + i));
    }
}

void decodeEqReset(const ReplyContext& c)
{
    // Only logged; nothing is posted.
    if (need(c, 1))
        LogWrite("DSP_EQ_RESET scene = %d\n", c.d.u8(0));
}

// ---- memory window ----

void decodeMemData(const ReplyContext& c)
{
    if (!need(c, 8))
        return;
    // Two 32-bit little-endian words, address then data, at the positions given by kMemoryWord;
    // the raw bytes are logged as well.
    const FieldReader f(c.d, 0, cmd::kMemoryWord);
    auto r = std::make_unique<MemoryRecord>();
    r->address = wire::readU32le(c.d, f.at(0));
    r->data = wire::readU32le(c.d, f.at(1));
    LogWrite("DSP_MEM_DATA: addr(0x%08x), data(0x%08x)\n", r->address, r->data);
    LogWrite("addr %02x, %02x, %02x, %02x\n", c.d.u8(0), c.d.u8(1), c.d.u8(2), c.d.u8(3));
    LogWrite("data %02x, %02x, %02x, %02x\n", c.d.u8(4), c.d.u8(5), c.d.u8(6), c.d.u8(7));
    // Goes to the memory window as WM_MEMWR_VALUE, not as WM_DSP_VALUE.
    c.postRecord(Target::Memory, WM_MEMWR_VALUE, DSP_MEM_DATA, std::move(r));
}

// ---- dispatch ----

struct DspReplyRow {
    std::uint8_t code;
    Decode decode;              // on OP_UPDATE; null: the code is dropped without a word
    // ackLog is read only when decode is set, because a row with a null decode returns before the
    // op is examined.
    const char* ackLog = nullptr; // logged on OP_ACK
};

// Codes missing from this table are answered "!!! NOT SUPPORT MSG".
constexpr DspReplyRow kDspReplies[] = {
    {DSP_SOURCE_CONFIG, decodeSourceConfig},
    {DSP_SOURCE_SWITCH, decodeByteValue<0, false>},
    {DSP_VOLUME, decodeVolume, "DSP_VOLUME OP_ACK\n"},
    {DSP_SUBWOOFER_VOLUME, decodeByteValue<0, true>},
    {DSP_MUTE, decodeByteValue<0, false>},
    {DSP_FILTER_SET, decodeFilter},
    {DSP_EQ_CH, decodeEq},
    {DSP_DELAY_CH, decodeDelay},
    {DSP_TRIM_CH, decodeTrim},
    {DSP_MUTE_CH, decodeChannelBytes},
    {DSP_PHASE_CH, decodeChannelBytes},
    {DSP_MIX_CH, decodeMix},
    {DSP_REMAP_CH, nullptr},
    {DSP_CH_TYPE, decodeChannelBytes, "DSP_CH_TYPE OP_ACK\n"},
    {DSP_CH_LINK, decodeLink},
    {DSP_CH_LOCK, decodeLock},
    {DSP_BYPASS, nullptr},
    {DSP_EQ_RESET, decodeEqReset},
    {DSP_EQ_BYPASS, decodeChannelBytes},
    {DSP_IRC_CTRL, decodeIrcControl},
    {DSP_IRC_DISTANCE, decodeIrcDistance},
    {DSP_IRC_TRIM, decodeIrcTrim},
    {DSP_IRC_EQ, decodeIrcEq},
    {DSP_IRC_SPK_SIZE, decodeIrcSpeakerByte},
    {DSP_IRC_SPK_PHASE, decodeIrcSpeakerSignedByte},
    {DSP_IRC_SPK_LEVEL, decodeIrcSpeakerByte},
    {DSP_IRC_SPECTRUM, decodeIrcSpectrum},
    {DSP_IRC_NOISE_LEVEL, decodeIrcSpeakerByte},
    {DSP_IRC_RTA, nullptr},
    {DSP_INPUT_TRIM_CH, decodeInputRange},
    {DSP_INPUT_CH_MUTE, decodeInputRange},
    {DSP_INPUT_CH_PHASE, decodeInputRange},
    {DSP_INPUT_EQ_CH, decodeInputEq},
    {DSP_INPUT_MIX_CH_TRIM, decodeInputMixTrim},
    {DSP_INPUT_THRESHOLD, decodeByteValue<0, true>},
    {DSP_INPUT_NOISE, decodeInputNoise},
    {DSP_CH_TRIM_LINK, decodeLink},
    {DSP_CH_DELAY_LINK, decodeLink},
    {DSP_SEL_REMOTE_CH, decodeRemoteChannel},
    {DSP_CH_SOLO, decodeChannelBytes},
    {DSP_SPK_CH_CONFIG, decodeSpeakerConfig},
    {DSP_MIX_TYPE, decodeMixType},
    {DSP_HPF_Q_FACT_MODE, decodeQFactorMode},
    {DSP_LPF_Q_FACT_MODE, decodeQFactorMode},
    {DSP_FACTORY_PRESET, decodeByteValue<0, false>},
    {DSP_SETUP_MODE, decodeByteValue<0, false>},
    {DSP_AUTO_EFFECTION_ON_OFF_CONTROL, decodeByteValue<0, false>},
    {DSP_COMPRESSOR_SETTING, decodeCompressorSetting},
    {DSP_AMP_MUTE, decodeByteValue<0, false>},
    {DSP_INPUT_CH_DISTORT, decodeDistort},
    {DSP_OUTPUT_CH_DISTORT, decodeDistort},
    {DSP_MEM_DATA, decodeMemData},
    {DSP_SPK_DIST, decodeSpeakerDistance},
    {DSP_MIX_SOURCE_SWITCH, decodeByteValue<0, false>},
    {DSP_REM_OUT, decodeRemoteOut},
    {DSP_DSP_STATUS, decodeByteValue<0, false>},
    {DSP_CROSS_SOURCE_MIX, decodeCrossSourceMix},
    {DSP_COMPRESSOR_ON_CH, decodeChannelBytes},
    {DSP_COMPRESSOR_SETTING2, decodeCompressorSetting2},
    {DSP_SPK_OHM, decodeByteValue<0, false>},
    {DSP_OUPUT_BRIDGE, decodeBridge},
    {DSP_CROSS_SOURCE_MIX_CS47048, decodeCrossSourceMixCs47048},
    {DSP_NOISE_GATE, decodeByteValue<0, false>},
    {DSP_NOISE_GATE_DRC_GAIN, decodeByteValue<1, false>},
    {DSP_NOISE_GATE_THRESHOLD, decodeByteValue<1, false>},
    {DSP_MIX_TYPE2, decodeMixType},
};

// Linear scan that returns the first matching row, or nullptr when the code is absent.
const DspReplyRow* findDspReply(std::uint8_t code)
{
    const auto it = std::find_if(std::begin(kDspReplies), std::end(kDspReplies),
                                 [code](const DspReplyRow& row) { return row.code == code; });
    return it == std::end(kDspReplies) ? nullptr : it;
}

} // namespace

void dspAckProcess(const ReplyContext& c, unsigned replyNumber)
{
    const std::string_view name = dspSubCommandName(c.sub);
    // Named sub-commands are logged by name, others by number.
    if (name.empty())
        LogWrite("dsp_ack_process %u, cmd(0x%08x), OP(%02x), %d\n", replyNumber, c.sub, c.op, c.sub);
    else
        LogWrite("dsp_ack_process %u, cmd(0x%08x), OP(%02x), %s\n", replyNumber, c.sub, c.op, name.data());

    const DspReplyRow* row = findDspReply(c.sub);
    if (!row) {
        // An acknowledgement carries no value, not even for a code we do not know.
        if (c.op != OP_ACK)
            LogWrite("!!! NOT SUPPORT MSG\n");
        return;
    }
    // A row with a null decode ends here for every op, so its acknowledgements are not logged
    // either.
    if (!row->decode)
        return;
    // OP_UPDATE decodes the packet; OP_ACK only logs the row's ackLog; any other op is dropped
    // without a log line.
    if (c.op == OP_UPDATE)
        row->decode(c);
    else if (c.op == OP_ACK && row->ackLog)
        LogWrite("%s", row->ackLog);
}

} // namespace dravo
