/*
 * Simulates the amplifier's side of a report link. receiveReport feeds output reports to
 * mReceiver, whose handler is onPacket. onPacket applies the unplug and stall faults, records the
 * request, dispatches it by packet type to a command handler that works on mState, and frames the
 * replies into mQueue. nextReport pops that queue on the reader's thread, adds periodic pings, and
 * sleeps on mChanged until a report is due. A request that leaves restartDue set wakes a restart
 * thread that calls the restart handler twice. mMutex guards all of this; the restart handler has
 * its own mutex.
 */
#include "SimulatedAmplifier.h"

#include "CommandContext.h"
#include "ControllerCommands.h"
#include "DspCommands.h"
#include "FactoryDefaults.h"
#include "FlashCommands.h"
#include "KaraokeCommands.h"
#include "Log.h"
#include "Packet.h"

#include <algorithm>
#include <utility>

namespace dravo::sim {
namespace {

// One dispatch entry: the packet type, a handler returning true when it understood the request,
// and whether the entry is offered while the device is in loader mode.
struct PacketTypeHandler {
    std::uint8_t type;
    bool (*handle)(CommandContext&, const Request&);
    bool inLoader; // the loader takes some of these packets (it decides which)
};

// Searched front to back by type in onPacket. A type not listed here goes unanswered, and in
// loader mode only the entries marked true are tried.
constexpr PacketTypeHandler kPacketTypeHandlers[] = {
    {CMD_DSP, handleDspRequest, false},
    {CMD_FLASH, handleFlashRequest, true},
    {CMD_MCU, handleControllerRequest, true},
    {CMD_KTV, handleKaraokeRequest, false},
};

std::vector<std::uint8_t> framePacket(const Reply& reply)
{
    // Sized for the data plus 7 more bytes, then trimmed to the length buildPacket reports
    // writing.
    std::vector<std::uint8_t> packet(reply.data.size() + 7);
    packet.resize(buildPacket(reply.cmd, reply.sub, reply.op, reply.data.data(), reply.data.size(), packet.data()));
    return packet;
}

} // namespace

// The fault thresholds from the options are absolute request numbers, since mRequestCount starts
// at 0; a value of 3 hits the third request.
SimulatedAmplifier::SimulatedAmplifier(SimOptions options)
    : mOptions(options), mState(factoryDevice(options.loaderMode)), mQueue(mOptions),
      mNextPing(ReportQueue::Clock::now() + std::chrono::milliseconds(options.pingMs)), mUnplugAt(options.unplugAfter),
      mStallAt(options.stallAfter), mStallMs(options.stallMs)
{
    mState.masterVersion = options.masterVersion;
    mState.slaveVersion = options.slaveVersion;
    // onPacket runs inside mReceiver.drain, which receiveReport calls with mMutex held, so
    // onPacket and what it calls use members without locking.
    mReceiver.setHandler([this](std::uint8_t L, std::uint8_t type, const std::uint8_t* bytes) { onPacket(L, type, bytes); });
}

// Setting the stop flag under mMutex and notifying ends any wait in restartLoop; join still waits
// out a handler call in progress.
SimulatedAmplifier::~SimulatedAmplifier()
{
    {
        std::lock_guard lock(mMutex);
        mStopRestarts = true;
        mRestartWake.notify_all();
    }
    if (mRestartThread.joinable())
        mRestartThread.join();
}

void SimulatedAmplifier::setRestartHandler(RestartHandler handler)
{
    std::lock_guard lock(mHandlerMutex);
    mRestartHandler = std::move(handler);
}

void SimulatedAmplifier::restartLoop()
{
    // Long enough for the host to read the answer sent before the restart.
    const auto grace = std::chrono::milliseconds(20 + 2 * mOptions.latencyMs);
    std::unique_lock lock(mMutex);
    for (;;) {
        // Restarts are handled one at a time; each pending one is counted down before its grace
        // period starts.
        mRestartWake.wait(lock, [this] { return mStopRestarts || mRestartsPending > 0; });
        if (mStopRestarts)
            return;
        --mRestartsPending;
        // Grace example: latencyMs 30 gives 20 + 60 = 80 ms. Stopping during this wait returns
        // without calling the handler.
        if (mRestartWake.wait_for(lock, grace, [this] { return mStopRestarts; }))
            return;
        // mMutex is released before the handler runs, so the handler can call members that take
        // mMutex without deadlocking.
        lock.unlock();
        {
            std::lock_guard handlerLock(mHandlerMutex);
            if (mRestartHandler)
                mRestartHandler(false);
        }
        lock.lock();
        if (mRestartWake.wait_for(lock, std::chrono::milliseconds(mOptions.restartMs), [this] { return mStopRestarts; }))
            return;
        lock.unlock();
        {
            std::lock_guard handlerLock(mHandlerMutex);
            if (mRestartHandler)
                mRestartHandler(true);
        }
        lock.lock();
    }
}

bool SimulatedAmplifier::receiveReport(const std::uint8_t* report, std::size_t size)
{
    // Report id 0 and the exact size are checked before locking; byte 0 is then dropped and the
    // remaining bytes are parsed.
    if (size != kOutputReportSize || report[0] != 0)
        return false;
    // The pull-out callback is copied under the lock and called after the lock is released.
    // std::exchange clears the flag, so the callback runs once per pull-out.
    std::function<void()> pulledOut;
    {
        std::lock_guard lock(mMutex);
        if (!mPlugged)
            return false;
        mReceiver.append(report + 1, size - 1);
        mReceiver.drain();
        mChanged.notify_all();
        if (std::exchange(mPulledOutNow, false))
            pulledOut = mOnPulledOut;
    }
    if (pulledOut)
        pulledOut();
    return true;
}

void SimulatedAmplifier::unplugAfter(int moreRequests)
{
    std::lock_guard lock(mMutex);
    // Relative to requests counted so far: with 5 counted, moreRequests 1 arms request 6.
    mUnplugAt = mRequestCount + moreRequests;
}

void SimulatedAmplifier::stallAfter(int moreRequests, int stallMs)
{
    std::lock_guard lock(mMutex);
    mStallAt = mRequestCount + moreRequests;
    mStallMs = stallMs;
}

void SimulatedAmplifier::setLatencyMs(int ms)
{
    std::lock_guard lock(mMutex);
    mQueue.setLatencyMs(ms);
}

void SimulatedAmplifier::setOnPulledOut(std::function<void()> pulledOut)
{
    std::lock_guard lock(mMutex);
    mOnPulledOut = std::move(pulledOut);
}

bool SimulatedAmplifier::faultSwallows(const Request& request)
{
    // Requests are counted only while plugged, so the thresholds ignore what arrives after a
    // pull-out.
    if (!mPlugged)
        return true; // the rest of a report that arrived as the cable came out
    ++mRequestCount;
    // Equality, so the unplug fault fires at most once per arming; unread replies are discarded
    // with the queue.
    if (mRequestCount == mUnplugAt) {
        LogWrite("dravo-sim: pulled out as request %d (sub 0x%02x) arrived\n", mRequestCount, request.sub);
        mPlugged = false;
        mPulledOutNow = true;
        mQueue.clear();
        mChanged.notify_all();
        return true;
    }
    if (mStallAt <= 0 || mRequestCount < mStallAt)
        return false;
    const auto now = ReportQueue::Clock::now();
    // The stall clock starts at the stall request. Example: stallAt 3, stallMs 500 leaves request
    // 3 and any later request within 500 ms of it unanswered. The first request after that window
    // is answered, and so is every one after it.
    if (mRequestCount == mStallAt)
        mStallEnds = now + std::chrono::milliseconds(mStallMs);
    if (now >= mStallEnds)
        return false;
    LogWrite("dravo-sim: stalled, request %d (sub 0x%02x) unanswered\n", mRequestCount, request.sub);
    return true;
}

void SimulatedAmplifier::onPacket(std::uint8_t length, std::uint8_t type, const std::uint8_t* bytes)
{
    // bytes[0] is sub and bytes[1] is op; length counts three bytes besides the data, so length 5
    // carries 2 data bytes.
    const Request request{type, bytes[0], bytes[1], {bytes + 2, static_cast<std::size_t>(length - 3)}};
    if (faultSwallows(request))
        return;
    LogWrite("dravo-sim: request type %u sub 0x%02x op 0x%02x, %zu data bytes\n", type, request.sub, request.op,
             request.data.size());
    // Recorded before dispatch, so an unanswered request is listed too; a swallowed one is not.
    mReceived.push_back({request.cmd, request.sub, request.op, {request.data.begin(), request.data.end()}});

    std::vector<Reply> replies;
    CommandContext ctx{mState, mOptions, replies};
    const auto* handler = std::find_if(std::begin(kPacketTypeHandlers), std::end(kPacketTypeHandlers),
                                       [&](const PacketTypeHandler& h) { return h.type == type; });
    // Short-circuit: in loader mode a non-loader handler is never called. Replies a handler queued
    // before returning false are dropped.
    const bool understood = handler != std::end(kPacketTypeHandlers) &&
                            (handler->inLoader || !mState.loaderMode) && handler->handle(ctx, request);
    if (!understood) {
        LogWrite("dravo-sim: no answer to type %u sub 0x%02x op 0x%02x with %zu data bytes\n", type, request.sub,
                 request.op, request.data.size());
        return;
    }
    const auto now = ReportQueue::Clock::now();
    for (const Reply& reply : replies)
        mQueue.pushReply(framePacket(reply), now);
    if (mState.restartDue) {
        mState.restartDue = false;
        // Counted rather than flagged, so two restarts requested close together each run; the
        // thread starts on the first restart and is reused afterwards.
        ++mRestartsPending;
        mRestartWake.notify_all();
        if (!mRestartThread.joinable())
            mRestartThread = std::thread([this] { restartLoop(); });
    }
}

void SimulatedAmplifier::queueDuePing(ReportQueue::Clock::time_point now)
{
    // Called from nextReport under mMutex, so pings are produced only while someone is reading.
    if (mOptions.pingMs <= 0 || now < mNextPing)
        return;
    mQueue.pushUnsolicited(framePacket({CMD_MCU, MCU_PING, OP_UPDATE, {}}), now);
    // A reader that was away for long gets one ping, not a burst.
    mNextPing = std::max(mNextPing + std::chrono::milliseconds(mOptions.pingMs), now);
}

int SimulatedAmplifier::nextReport(std::uint8_t* out, int timeoutMs, const std::atomic<bool>* abandon)
{
    using Clock = ReportQueue::Clock;
    const Clock::time_point deadline =
        timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mMutex);
    for (;;) {
        // Checked on every pass, so unplug() or wake() ends a wait with -1.
        if (!mPlugged || (abandon && abandon->load()))
            return -1;
        const Clock::time_point now = Clock::now();
        queueDuePing(now);
        if (mQueue.frontReady(now)) {
            const ReportQueue::Report report = mQueue.pop();
            std::copy(report.begin(), report.end(), out);
            return static_cast<int>(report.size());
        }
        if (now >= deadline)
            return 0;
        // Sleeps until the earliest of the deadline, the front report's ready time and the next
        // ping. receiveReport, unplug and wake notify early; a spurious wake just loops.
        Clock::time_point wakeAt = deadline;
        if (!mQueue.empty())
            wakeAt = std::min(wakeAt, mQueue.frontReadyAt());
        if (mOptions.pingMs > 0)
            wakeAt = std::min(wakeAt, mNextPing);
        mChanged.wait_until(lock, wakeAt);
    }
}

void SimulatedAmplifier::wake()
{
    std::lock_guard lock(mMutex);
    mChanged.notify_all();
}

void SimulatedAmplifier::unplug()
{
    std::lock_guard lock(mMutex);
    // The queue is cleared and readers are woken so that they return -1; mState is kept.
    mPlugged = false;
    mQueue.clear();
    mChanged.notify_all();
}

void SimulatedAmplifier::plugIn()
{
    std::lock_guard lock(mMutex);
    mPlugged = true;
}

bool SimulatedAmplifier::pluggedIn() const
{
    std::lock_guard lock(mMutex);
    return mPlugged;
}

void SimulatedAmplifier::discardPendingReports()
{
    std::lock_guard lock(mMutex);
    mQueue.clear();
}

DeviceState SimulatedAmplifier::state() const
{
    std::lock_guard lock(mMutex);
    // Returns a copy taken under the lock, so the caller sees one consistent state.
    return mState;
}

void SimulatedAmplifier::edit(const std::function<void(DeviceState&)>& change)
{
    std::lock_guard lock(mMutex);
    // change runs with mMutex held and must not call members that lock it, since std::mutex is not
    // recursive.
    change(mState);
}

std::vector<ReceivedRequest> SimulatedAmplifier::receivedRequests() const
{
    std::lock_guard lock(mMutex);
    return mReceived;
}

void SimulatedAmplifier::clearReceivedRequests()
{
    std::lock_guard lock(mMutex);
    mReceived.clear();
}

} // namespace dravo::sim
