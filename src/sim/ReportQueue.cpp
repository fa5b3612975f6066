#include "ReportQueue.h"

#include "CommandCodes.h"
#include "Log.h"
#include "Packet.h"

#include <algorithm>

namespace dravo::sim {

ReportQueue::ReportQueue(const SimOptions& options) : mOptions(options), mLatencyMs(options.latencyMs) {}

namespace {

constexpr std::uint8_t kUnknownType = 0x7F;
constexpr std::uint8_t kUnknownSub = 0xC7;

std::vector<std::uint8_t> packetOf(std::uint8_t type, std::uint8_t sub, std::uint8_t op,
                                   std::initializer_list<std::uint8_t> data)
{
    std::vector<std::uint8_t> packet(data.size() + 7);
    packet.resize(buildPacket(type, sub, op, data.begin(), data.size(), packet.data()));
    return packet;
}

// Bytes that never start a packet (no 0xAA), different for every report.
void fillWithNoise(std::uint8_t* from, std::uint8_t* to, std::uint32_t seed)
{
    for (; from != to; ++from) {
        seed = seed * 1103515245u + 12345u;
        const auto b = static_cast<std::uint8_t>(seed >> 16);
        *from = b == kHeader1 ? 0 : b;
    }
}

} // namespace

// Ahead of the reply, in the same report (the host reads one report per
// request, so a report of its own would put every later answer one behind):
// noise, a short copy of the reply whose index bytes are all 0xFF, a packet
// of an unknown type and one of an unknown DSP command. (An unsolicited ping
// is no rubbish: it says the amplifier left its application.) Whatever does
// not fit beside the reply is left out, first things first.
void ReportQueue::pushWithGarbage(const std::vector<std::uint8_t>& packet, Clock::time_point now)
{
    const std::uint8_t type = packet[3];
    const std::uint8_t sub = packet[4];
    const std::uint8_t op = packet[5];
    const std::vector<std::vector<std::uint8_t>> pieces = {
        {0x55, 0x13, 0x00},
        packetOf(type, sub, op, {0xFF, 0xFF}),
        packetOf(kUnknownType, 0x01, OP_UPDATE, {0x01}),
        packetOf(CMD_DSP, kUnknownSub, OP_UPDATE, {0x00, 0x01}),
    };
    Report report{};
    std::size_t room = report.size() - std::min(packet.size(), report.size());
    std::size_t first = 0;
    std::size_t size = 0;
    for (const auto& piece : pieces)
        size += piece.size();
    while (first < pieces.size() && size > room)
        size -= pieces[first++].size();
    auto out = report.begin();
    for (std::size_t i = first; i < pieces.size(); ++i)
        out = std::copy(pieces[i].begin(), pieces[i].end(), out);
    out = std::copy_n(packet.begin(), std::min(packet.size(), report.size()), out);
    fillWithNoise(report.data() + (out - report.begin()), report.data() + report.size(),
                  static_cast<std::uint32_t>(mReplyCount));
    LogWrite("dravo-sim: reply %d comes with garbage\n", mReplyCount);
    pushReport(report, now);
}

void ReportQueue::pushReply(std::vector<std::uint8_t> packet, Clock::time_point now)
{
    ++mReplyCount;
    if (mOptions.silentAfterReply > 0 && mReplyCount > mOptions.silentAfterReply) {
        LogWrite("dravo-sim: reply %d not sent, the device hangs\n", mReplyCount);
        return;
    }
    if (mOptions.garbageEvery > 0 && mReplyCount % mOptions.garbageEvery == 0) {
        pushWithGarbage(packet, now);
        return;
    }
    if (mReplyCount == mOptions.dropReply) {
        LogWrite("dravo-sim: reply %d dropped\n", mReplyCount);
        return;
    }
    if (mReplyCount == mOptions.corruptReply) {
        LogWrite("dravo-sim: reply %d sent with a wrong checksum\n", mReplyCount);
        packet.back() = static_cast<std::uint8_t>(packet.back() + 1);
    }
    if (!mOptions.splitReplies) {
        pushUnsolicited(packet, now);
        return;
    }
    // The first half closes one report and the rest opens the next; the
    // zeros in front of the packet are skipped by a reader hunting for 0xAA.
    const std::size_t half = packet.size() / 2;
    Report first{};
    std::copy(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(half), first.end() - half);
    Report second{};
    std::copy(packet.begin() + static_cast<std::ptrdiff_t>(half), packet.end(), second.begin());
    pushReport(first, now);
    pushReport(second, now);
}

void ReportQueue::pushUnsolicited(const std::vector<std::uint8_t>& packet, Clock::time_point now)
{
    Report report{};
    std::copy_n(packet.begin(), std::min(packet.size(), report.size()), report.begin());
    pushReport(report, now);
}

void ReportQueue::pushReport(const Report& report, Clock::time_point now)
{
    if (mReports.size() >= kCapacity) {
        LogWrite("dravo-sim: nobody reads, report lost\n");
        return;
    }
    const Clock::time_point readyAt = std::max(now, mLastReadyAt) + std::chrono::milliseconds(std::max(0, mLatencyMs));
    mLastReadyAt = readyAt;
    mReports.push_back({report, readyAt});
}

ReportQueue::Report ReportQueue::pop()
{
    Report r = mReports.front().bytes;
    mReports.pop_front();
    return r;
}

} // namespace dravo::sim
