/*
 * Simulates the amplifier's in-car room calibration. A run command builds a scripted list of
 * status steps; each status poll moves at most one step forward, and a step that announces
 * spectrum or correction data for an output waits until the host has read that data up to its last
 * item. The data itself comes from a fixed model of each speaker's place: a tilt plus three
 * resonances, with a correction that inverts them. Keeping a finished run copies that correction,
 * and optionally the delays, into the live channel settings.
 */
#include "RoomCalibration.h"

#include "RangeReply.h"
#include "WireBytes.h"

#include <algorithm>
#include <cmath>

namespace dravo::sim {
namespace {

// Status codes of the run, as the device reports them.
enum Status : std::uint8_t {
    kStart = 0,
    kSpeakers = 1,
    kLevels = 2,
    kDistances = 3,
    kTrim = 4,
    kEqTest = 5,
    kRtaTest = 6,
    kSpectrumReady = 7,
    kCorrectionReady = 8,
    kDone = 10,
    kExit = 12,
};

// IRC_Ctrl's first byte.
enum Control : std::uint8_t { kStop = 0, kRun = 1, kKeep = 2, kDiscard = 3 };
// Bit of testModule that makes keeping a result also write each output's delay.
constexpr std::uint8_t kCorrectDelay = 0x2;

struct Resonance {
    double hz;
    double db;
    double q;
};

struct SpeakerPlace {
    int distanceCm;
    // Level change per tenfold change of frequency, zero at 1 kHz; it can be negative.
    double tiltDbPerDecade; // about 1 kHz
    std::array<Resonance, 3> modes;
};

// Front tweeters, mids and woofers close to the listener, the rear further
// back, the subwoofers in the boot: each with the peaks and dips its corner
// of the cabin gives it.
constexpr std::array<SpeakerPlace, kOutputCount> kPlaces = {{
    {95, -1.0, {{{2400, 5.0, 3.0}, {7800, -4.0, 4.0}, {12500, 3.0, 2.5}}}},
    {120, -1.5, {{{2200, 4.0, 3.5}, {6900, -5.0, 3.0}, {11000, 2.5, 2.0}}}},
    {88, 0.5, {{{320, 6.0, 2.5}, {900, -4.5, 3.0}, {2100, 3.5, 4.0}}}},
    {130, 0.8, {{{280, 5.5, 3.0}, {1100, -3.5, 2.5}, {2600, 4.0, 3.5}}}},
    {80, 1.5, {{{85, 7.0, 2.0}, {160, -5.0, 3.0}, {420, 4.0, 2.5}}}},
    {140, 1.2, {{{70, 6.5, 2.5}, {190, -6.0, 3.5}, {380, 3.0, 2.0}}}},
    {210, -0.5, {{{150, 4.0, 2.0}, {850, -3.0, 2.5}, {5600, 3.5, 3.0}}}},
    {215, -0.8, {{{130, 4.5, 2.5}, {950, -4.0, 3.0}, {6100, 2.5, 2.5}}}},
    {230, 0.0, {{{110, 5.0, 2.0}, {640, 3.0, 3.0}, {3300, -4.0, 2.5}}}},
    {235, 0.3, {{{95, 4.0, 2.5}, {720, 2.5, 2.0}, {3700, -3.5, 3.0}}}},
    {260, 2.0, {{{45, 8.0, 3.0}, {63, -6.0, 4.0}, {90, 5.0, 3.0}}}},
    {265, 2.0, {{{50, 7.0, 2.5}, {71, -5.0, 3.5}, {100, 4.0, 2.5}}}},
}};

// Where the flat bands of a correction sit.
constexpr std::array<int, kCorrectionBands - 3> kFlatBands = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

// Limit on the modelled room response, which roomResponseDb clamps to -18..18 dB.
constexpr double kMaxRoomDb = 18.0;

std::uint8_t u8(int v)
{
    return static_cast<std::uint8_t>(v);
}

// Whole part and the sign-carrying fraction, as the protocol splits values.
std::pair<int, int> split(double value, int parts)
{
    // Integer division truncates toward zero, so both parts share the value's sign: -1.25 with 100
    // parts gives total -125 and {-1, -25}.
    const int total = static_cast<int>(std::lround(value * parts));
    return {total / parts, total % parts};
}

// Whole part rounded down and a fraction that is never negative, as a
// band's gain travels.
std::pair<int, int> splitDown(double value, int parts)
{
    const int total = static_cast<int>(std::lround(value * parts));
    // For a negative total the whole part is rounded down, which keeps the fraction between 0 and
    // parts-1: -1.25 with 10 parts gives lround(-12.5) = -13, whole -2 and fraction 7, that is -2
    // + 0.7.
    const int whole = total >= 0 ? total / parts : -((-total + parts - 1) / parts);
    return {whole, total - whole * parts};
}

bool running(const RoomCalibration& irc)
{
    return irc.step >= 0 && irc.step < static_cast<int>(irc.steps.size());
}

void startRun(RoomCalibration& irc)
{
    irc.steps.clear();
    irc.steps.push_back({kStart, 0});
    irc.steps.push_back({kSpeakers, 5});
    irc.steps.push_back({kLevels, 10});
    irc.steps.push_back({kDistances, 15});
    irc.steps.push_back({kTrim, 20});
    std::vector<int> outputs;
    for (int c = 0; c < kOutputCount; ++c)
        if (irc.channelMask & (1u << c))
            outputs.push_back(c);
    // n is at least 1 so the progress division never divides by zero. Only the first kOutputCount
    // bits of the mask count.
    const int n = std::max<int>(1, static_cast<int>(outputs.size()));
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        // Progress spreads the outputs evenly between 20 and 95. With two outputs, output one
        // measures at 20 and corrects at 20 + 75/4 = 38, and output two measures at 57 and
        // corrects at 75.
        const int from = 20 + 75 * static_cast<int>(k) / n;
        irc.steps.push_back({kRtaTest, u8(from)});
        irc.steps.push_back({kSpectrumReady, u8(outputs[k])});
        irc.steps.push_back({kEqTest, u8(from + 75 / (2 * n))});
        irc.steps.push_back({kCorrectionReady, u8(outputs[k])});
    }
    irc.steps.push_back({kDone, 100});
    irc.step = 0;
    irc.stepReported = false;
    irc.dataFetched = false;
    irc.resultReady = false;
}

// The live scene takes the correction of every output of the run.
void keepResult(DeviceState& state)
{
    RoomCalibration& irc = state.amp.calibration;
    int farthest = 0;
    for (int c = 0; c < kOutputCount; ++c)
        if (irc.channelMask & (1u << c))
            farthest = std::max(farthest, speakerDistanceCm(c));
    for (int c = 0; c < kOutputCount; ++c) {
        if (!(irc.channelMask & (1u << c)))
            continue;
        ChannelState& channel = state.live.channels[std::size_t(c)];
        const auto bands = correctionFor(c);
        for (int b = 0; b < kCorrectionBands; ++b) {
            BandBytes& out = channel.bands[std::size_t(b)];
            putU16(out.data(), static_cast<unsigned>(bands[std::size_t(b)].hz));
            const auto [qWhole, qThousandths] = split(bands[std::size_t(b)].q, 1000);
            out[2] = u8(qWhole);
            putU16(out.data() + 3, static_cast<unsigned>(qThousandths));
            const auto [gWhole, gTenths] = splitDown(bands[std::size_t(b)].db, 10);
            // Gain travels offset by 18 with a fraction that is never negative, as splitDown
            // gives. A band of -1.25 dB is stored as 16 and 7.
            out[5] = u8(gWhole + 18); // type 0
            out[6] = u8(gTenths);
        }
        if (irc.testModule & kCorrectDelay) {
            // Sound covers 34.3 cm per millisecond: the nearer speakers wait.
            const double ms = (farthest - speakerDistanceCm(c)) / 34.3;
            const auto [whole, thousandths] = split(ms, 1000);
            channel.delay[0] = u8(whole);
            putU16(channel.delay.data() + 1, static_cast<unsigned>(thousandths));
        }
    }
}

} // namespace

double roomResponseDb(int output, double hz)
{
    // An out-of-range output is clamped to the nearest valid one rather than refused.
    const SpeakerPlace& place = kPlaces[std::size_t(std::clamp(output, 0, kOutputCount - 1))];
    double db = place.tiltDbPerDecade * std::log10(hz / 1000.0);
    for (const Resonance& m : place.modes) {
        // Each resonance is a bell that is full height at its own frequency, where x is 0, and
        // falls off faster as q grows.
        const double x = m.q * (hz / m.hz - m.hz / hz);
        db += m.db / (1.0 + x * x);
    }
    return std::clamp(db, -kMaxRoomDb, kMaxRoomDb);
}

int speakerDistanceCm(int output)
{
    return kPlaces[std::size_t(std::clamp(output, 0, kOutputCount - 1))].distanceCm;
}

double spectrumPointHz(int i)
{
    // Logarithmic spacing, from 20 Hz at point 0 to 20 kHz at the last point.
    return 20.0 * std::pow(1000.0, i / double(kSpectrumPoints - 1));
}

std::array<CorrectionBand, kCorrectionBands> correctionFor(int output)
{
    const SpeakerPlace& place = kPlaces[std::size_t(std::clamp(output, 0, kOutputCount - 1))];
    std::array<CorrectionBand, kCorrectionBands> bands{};
    for (std::size_t m = 0; m < place.modes.size(); ++m) {
        // A peak is cut fully; a dip is filled only halfway, as boosting
        // into a cancellation wastes power.
        const Resonance& r = place.modes[m];
        // A 5 dB peak becomes a -5 dB band, and a -4 dB dip becomes +2 dB. The result is rounded
        // to a tenth.
        const double db = r.db > 0 ? -r.db : -r.db / 2;
        bands[m] = {static_cast<int>(r.hz), r.q, std::round(db * 10) / 10};
    }
    for (std::size_t k = 0; k < kFlatBands.size(); ++k)
        bands[place.modes.size() + k] = {kFlatBands[k], 5.8, 0.0};
    return bands;
}

bool setIrcControl(CommandContext& ctx, const Request& r)
{
    if (r.data.size() < 4)
        return false;
    RoomCalibration& irc = ctx.state.amp.calibration;
    switch (r.data[0]) {
    case kRun:
        // Bytes 1 and 2 are the mask of outputs to calibrate, and byte 3 is the EQ mode. A new run
        // replaces any earlier step list.
        irc.channelMask = static_cast<std::uint16_t>(getU16(r.data.data() + 1));
        irc.eqMode = r.data[3];
        startRun(irc);
        break;
    case kStop:
        irc.steps.clear();
        irc.step = -1;
        irc.resultReady = false;
        break;
    case kKeep:
        // Keep and discard act only on a finished run's result. Either way the result can be used
        // once.
        if (irc.resultReady) {
            keepResult(ctx.state);
            ++irc.keptRuns;
        }
        irc.resultReady = false;
        break;
    case kDiscard:
        if (irc.resultReady)
            ++irc.discardedRuns;
        irc.resultReady = false;
        break;
    default:
        // An unknown control byte is refused without an acknowledgement and leaves irc.on
        // unchanged.
        return false;
    }
    // Remembering the last command lets the Done step mark a result as ready only for a run that
    // was started and not followed by keep or discard.
    irc.on = r.data[0];
    ctx.ack(r, ACK_READY);
    return true;
}

bool getIrcStatus(CommandContext& ctx, const Request& r)
{
    RoomCalibration& irc = ctx.state.amp.calibration;
    if (!running(irc)) {
        // Without a run in progress the device reports Exit, including after Stop or before any
        // run.
        ctx.update(r, {kExit, 0, 0, 0, 0});
        return true;
    }
    const auto& now = irc.steps[std::size_t(irc.step)];
    const bool dataStep = now[0] == kSpectrumReady || now[0] == kCorrectionReady;
    const bool last = irc.step + 1 == static_cast<int>(irc.steps.size());
    // The step moves forward only after it has been reported once, and a data step moves on only
    // after its data has been read. The last step repeats forever.
    if (irc.stepReported && !last && (!dataStep || irc.dataFetched)) {
        ++irc.step;
        irc.stepReported = false;
        irc.dataFetched = false;
    }
    const auto& step = irc.steps[std::size_t(irc.step)];
    irc.stepReported = true;
    if (step[0] == kDone)
        irc.resultReady = irc.resultReady || irc.on == kRun;
    const bool names = step[0] == kSpectrumReady || step[0] == kCorrectionReady;
    // Data steps carry the output number in byte 1, while the other steps carry progress in byte
    // 3.
    ctx.update(r, {step[0], u8(names ? step[1] : 0), 0, u8(names ? 0 : step[1]), 0});
    return true;
}

// The data step waiting for this output's data is over once its last item
// has been asked for.
void noteFetched(RoomCalibration& irc, std::uint8_t status, int output, int last, int lastItem)
{
    if (!running(irc))
        return;
    const auto& step = irc.steps[std::size_t(irc.step)];
    // last is the end index as the host asked for it, before clamping, so asking past the end also
    // ends the step.
    if (step[0] == status && step[1] == output && last >= lastItem)
        irc.dataFetched = true;
}

bool getIrcSpectrum(CommandContext& ctx, const Request& r)
{
    if (r.data.size() < 3 || r.data[0] >= kOutputCount)
        return false;
    const int output = r.data[0];
    // Each point takes five bytes: frequency as a 16-bit whole plus hundredths, then dB as whole
    // and hundredths. Negative parts keep only their low eight bits.
    replyRange(ctx, r, {r.data[0]}, clampRange(r.data[1], r.data[2], kSpectrumPoints), 5,
               [output](int i, std::uint8_t* out) {
                   const double hz = spectrumPointHz(i);
                   const auto [hzWhole, hzHundredths] = split(hz, 100);
                   putU16(out, static_cast<unsigned>(hzWhole));
                   out[2] = u8(hzHundredths);
                   const auto [dbWhole, dbHundredths] = split(roomResponseDb(output, hz), 100);
                   out[3] = u8(dbWhole);
                   out[4] = u8(dbHundredths);
               });
    noteFetched(ctx.state.amp.calibration, kSpectrumReady, output, r.data[2], kSpectrumPoints - 1);
    return true;
}

bool getIrcCorrection(CommandContext& ctx, const Request& r)
{
    if (r.data.size() < 3 || r.data[0] >= kOutputCount)
        return false;
    const auto bands = correctionFor(r.data[0]);
    replyRange(ctx, r, {r.data[0]}, clampRange(r.data[1], r.data[2], kCorrectionBands), 6,
               [&bands](int b, std::uint8_t* out) {
                   const CorrectionBand& band = bands[std::size_t(b)];
                   putU16(out, static_cast<unsigned>(band.hz));
                   const auto [qWhole, qHundredths] = split(band.q, 100);
                   out[2] = u8(qWhole);
                   out[3] = u8(qHundredths);
                   // Gain is offset by 18 so that cuts down to -18 dB travel as a non-negative
                   // whole part. The q fraction here is in hundredths, not the thousandths that
                   // keepResult stores.
                   const auto [gWhole, gTenths] = split(band.db + 18, 10);
                   out[4] = u8(gWhole);
                   out[5] = u8(gTenths);
               });
    noteFetched(ctx.state.amp.calibration, kCorrectionReady, r.data[0], r.data[2], kCorrectionBands - 1);
    return true;
}

bool getIrcDistance(CommandContext& ctx, const Request& r)
{
    if (r.data.size() < 2)
        return false;
    replyRange(ctx, r, {}, clampRange(r.data[0], r.data[1], kOutputCount), 2, [](int c, std::uint8_t* out) {
        // Distance travels as metres and centimetres: 265 cm is sent as 2 and 65.
        out[0] = u8(speakerDistanceCm(c) / 100);
        out[1] = u8(speakerDistanceCm(c) % 100);
    });
    return true;
}

} // namespace dravo::sim
