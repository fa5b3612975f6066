/*
 * Keeps per-thread counters of device waits. Each DeviceWaitSpan reads a steady clock when built
 * and, when destroyed, adds its elapsed microseconds to the tally of the thread that destroys it;
 * callers can copy or reset that tally.
 */
#include "DeviceWaits.h"

#include <algorithm>
#include <chrono>

namespace dravo {
namespace {

thread_local DeviceWaitTally tTally;

std::int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DeviceWaitTally DeviceWaitsOfThisThread()
{
    return tTally;
}

void ResetDeviceWaitsOfThisThread()
{
    tTally = {};
}

DeviceWaitSpan::DeviceWaitSpan(Kind kind) : mKind(kind), mStartUs(nowUs()) {}

DeviceWaitSpan::~DeviceWaitSpan()
{
    // Clamped at zero, so a span never lowers the total or the longest wait.
    const std::int64_t spent = std::max<std::int64_t>(0, nowUs() - mStartUs);
    ++(mKind == Kind::Read ? tTally.reads : tTally.writes);
    tTally.totalUs += spent;
    tTally.longestUs = std::max(tTally.longestUs, spent);
}

} // namespace dravo
