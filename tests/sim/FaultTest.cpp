// Injected faults and device modes: what a host has to survive.
#include "SimBackend.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dravo::sim::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Options start from instantOptions and the given function changes only the fault being tested.
SimOptions with(void (*change)(SimOptions&))
{
    SimOptions o = instantOptions();
    change(o);
    return o;
}

// Each round sets an attenuation of 10, 20 or 30 and then queries the volume; only the query
// replies are collected.
std::vector<Packet> threeVolumeQueries(SimulatedAmplifier& amp)
{
    std::vector<Packet> packets;
    for (std::uint8_t attenuation : {10, 20, 30}) {
        send(amp, CMD_DSP, DSP_VOLUME, OP_SET, {attenuation});
        // Draining here throws away the set's acknowledgement, so only the query's reply is
        // collected.
        drainReports(amp);
        for (const Packet& p : exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET))
            packets.push_back(p);
    }
    return packets;
}

TEST(SimFault, DroppedReplyNeverArrives)
{
    SimulatedAmplifier amp(with([](SimOptions& o) { o.dropReply = 4; }));
    // replies: ack 1, volume 2, ack 3, volume 4 (dropped), ack 5, volume 6
    EXPECT_EQ(threeVolumeQueries(amp),
              (std::vector<Packet>{update(CMD_DSP, DSP_VOLUME, {0xFC}), update(CMD_DSP, DSP_VOLUME, {0xE8})}));
}

TEST(SimFault, CorruptedReplyFailsItsChecksumOnly)
{
    SimulatedAmplifier amp(with([](SimOptions& o) { o.corruptReply = 1; }));
    send(amp, CMD_DSP, DSP_VOLUME, OP_GET);
    const std::vector<Bytes> reports = drainReports(amp);
    ASSERT_EQ(reports.size(), 1u);
    // The header bytes arrive unchanged and only the checksum fails, so parse gives nothing; the
    // next query is answered normally.
    EXPECT_EQ(Bytes(reports[0].begin(), reports[0].begin() + 8), (Bytes{0xAA, 0x55, 0x04, 0x01, 0x02, 0xDD, 0xFB, 0x22}));
    EXPECT_TRUE(parse(reports).empty());
    EXPECT_EQ(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET), (std::vector<Packet>{update(CMD_DSP, DSP_VOLUME, {0xFB})}));
}

TEST(SimFault, SplitReplyStraddlesTwoReports)
{
    SimulatedAmplifier amp(with([](SimOptions& o) { o.splitReplies = true; }));
    send(amp, CMD_MCU, MCU_HANDSHAKE, OP_SET);
    const std::vector<Bytes> reports = drainReports(amp);
    // The first report alone holds half a packet and parses to nothing; the two together give the
    // one handshake reply.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(parse({reports[0]}).empty()) << "half a packet";
    EXPECT_EQ(parse(reports), (std::vector<Packet>{update(CMD_MCU, MCU_HANDSHAKE, {0x01, 0x60, 0x01, 0x21})}));
}

TEST(SimFault, PingsArriveUnasked)
{
    SimulatedAmplifier amp(with([](SimOptions& o) { o.pingMs = 10; }));
    std::uint8_t report[64];
    std::vector<Bytes> reports;
    for (int i = 0; i < 2; ++i) {
        // No request is sent; with pingMs at 10, each wait of up to 1000 ms still returns a full
        // 64-byte report.
        ASSERT_EQ(amp.nextReport(report, 1000), 64);
        reports.emplace_back(report, report + 64);
    }
    EXPECT_EQ(parse(reports), (std::vector<Packet>{update(CMD_MCU, MCU_PING, {}), update(CMD_MCU, MCU_PING, {})}));
}

TEST(SimFault, LatencyHoldsEachReportBack)
{
    // Plain SimOptions is used instead of instantOptions so that the 30 ms latency applies: two
    // reports take at least 60 ms, and a zero-timeout read finds nothing yet.
    SimOptions o;
    o.latencyMs = 30;
    SimulatedAmplifier amp(o);
    const auto start = Clock::now();
    send(amp, CMD_DSP, DSP_EQ_CH, OP_GET, {0, 0, 0, 0, 13}); // two reports
    std::uint8_t report[64];
    EXPECT_EQ(amp.nextReport(report, 0), 0) << "not ready at once";
    EXPECT_EQ(amp.nextReport(report, 1000), 64);
    EXPECT_EQ(amp.nextReport(report, 1000), 64);
    EXPECT_GE(Clock::now() - start, milliseconds(60)) << "one interval per report";
}

TEST(SimFault, LoaderModeAnswersTheHandshakeWithF0AndNothingElse)
{
    SimulatedAmplifier amp(with([](SimOptions& o) { o.loaderMode = true; }));
    // In loader mode the handshake reply starts with 0xF0, and the volume and flash queries get no
    // reply.
    EXPECT_EQ(exchange(amp, CMD_MCU, MCU_HANDSHAKE, OP_SET),
              (std::vector<Packet>{update(CMD_MCU, MCU_HANDSHAKE, {0xF0, 0x60, 0x01, 0x21})}));
    EXPECT_TRUE(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET).empty());
    EXPECT_TRUE(exchange(amp, CMD_FLASH, FLASH_SCENE_VALID, OP_GET).empty());
}

TEST(SimFault, ModelAndVersionsAreWhatTheOptionsSay)
{
    SimulatedAmplifier amp(with([](SimOptions& o) {
        o.model = 97;
        o.masterVersion = 2;
        o.slaveVersion = 3;
    }));
    EXPECT_EQ(exchange(amp, CMD_MCU, MCU_HANDSHAKE, OP_SET),
              (std::vector<Packet>{update(CMD_MCU, MCU_HANDSHAKE, {0x01, 97, 2, 3})}));
}

TEST(SimFault, UnplugFailsABlockedReadAtOnceAndRefusesWrites)
{
    SimulatedAmplifier amp(instantOptions());
    // The thread unplugs after 30 ms while the main thread is blocked in a 5000 ms read; the read
    // must return -1 well within 2000 ms.
    std::thread puller([&] {
        std::this_thread::sleep_for(milliseconds(30));
        amp.unplug();
    });
    const auto start = Clock::now();
    std::uint8_t report[64];
    EXPECT_EQ(amp.nextReport(report, 5000), -1);
    EXPECT_LT(Clock::now() - start, milliseconds(2000));
    puller.join();

    const OutputReport request = buildOutputReport(CMD_DSP, DSP_VOLUME, OP_GET, nullptr, 0);
    // Writes are refused while unplugged; after plugIn the same request is accepted and answered.
    EXPECT_FALSE(amp.receiveReport(request.data(), request.size()));
    amp.plugIn();
    EXPECT_TRUE(amp.receiveReport(request.data(), request.size()));
    EXPECT_EQ(amp.nextReport(report, 1000), 64);
}

TEST(SimFault, UnplugAfterTheNthRequestLeavesItUnansweredAndTellsTheBus)
{
    SimBackend bus;
    // With unplugAfter at 2, the first request is answered and the second unplugs the amplifier.
    // The bus drops it by name, and only the first request is counted as received.
    const auto amp = bus.attach("amp1", with([](SimOptions& o) { o.unplugAfter = 2; }));
    EXPECT_EQ(exchange(*amp, CMD_DSP, DSP_VOLUME, OP_GET).size(), 1u);
    send(*amp, CMD_DSP, DSP_VOLUME, OP_GET);
    std::uint8_t report[64];
    EXPECT_EQ(amp->nextReport(report, 100), -1);
    EXPECT_FALSE(amp->pluggedIn());
    EXPECT_EQ(bus.amplifier("amp1"), nullptr) << "gone from the bus as a pulled cable is";
    EXPECT_EQ(amp->receivedRequests().size(), 1u);

    // Armed again later, counting from then.
    const auto again = bus.attach("amp1", instantOptions());
    // Arming a freshly attached amplifier with 1 counts from that point, so its very next request
    // unplugs it.
    again->unplugAfter(1);
    send(*again, CMD_DSP, DSP_VOLUME, OP_GET);
    EXPECT_FALSE(again->pluggedIn());
}

TEST(SimFault, AStallSwallowsRequestsForItsLengthThenAnswersAgain)
{
    // The first request is answered; from the second on, requests go unanswered for 150 ms,
    // whatever the command, and after a 200 ms wait the amplifier answers again.
    SimulatedAmplifier amp(with([](SimOptions& o) {
        o.stallAfter = 2;
        o.stallMs = 150;
    }));
    EXPECT_EQ(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET).size(), 1u);
    EXPECT_TRUE(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET).empty());
    EXPECT_TRUE(exchange(amp, CMD_DSP, DSP_MUTE, OP_GET).empty());
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET).size(), 1u);
}

// The rubbish shares the reply's report (a host reads one report per
// request) and stands in front of the reply, which still parses.
TEST(SimFault, RubbishComesInFrontOfTheReplyInItsReport)
{
    // With garbageEvery at 2, the first exchange comes back clean; the second reply's report holds
    // three rubbish packets ahead of the real reply.
    SimulatedAmplifier amp(with([](SimOptions& o) { o.garbageEvery = 2; }));
    EXPECT_EQ(exchange(amp, CMD_DSP, DSP_VOLUME, OP_GET), (std::vector<Packet>{update(CMD_DSP, DSP_VOLUME, {0xFB})}));
    send(amp, CMD_DSP, DSP_VOLUME, OP_GET);
    const std::vector<Bytes> reports = drainReports(amp);
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<Packet> packets = parse(reports);
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0], update(CMD_DSP, DSP_VOLUME, {0xFF, 0xFF}));
    EXPECT_EQ(packets[1].type, 0x7F);
    EXPECT_EQ(packets[2].type, CMD_DSP);
    EXPECT_NE(packets[2].sub, DSP_VOLUME);
    EXPECT_EQ(packets[3], update(CMD_DSP, DSP_VOLUME, {0xFB}));
}

} // namespace
} // namespace dravo::sim::test
