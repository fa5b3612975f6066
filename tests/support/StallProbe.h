#pragma once
// Watches the user-interface thread while a test drives the window: how long
// the thread waited for the device (the figure tests assert on, robust on a
// loaded machine) and the longest gap between two ticks of a fast timer on
// its event loop (the wall-clock stall, for reports and the bench tool).
// Make it on the user-interface thread; it measures from then on.
#include "DeviceWaits.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace dravo::test {

class StallProbe {
public:
    // A device wait of the window's thread at or above this is a stall.
    static constexpr std::int64_t kStallMs = 100;

    StallProbe()
    {
        ResetDeviceWaitsOfThisThread();
        mClock.start();
        mTicker.setTimerType(Qt::PreciseTimer);
        mTicker.setInterval(kTickMs);
        QObject::connect(&mTicker, &QTimer::timeout, [this] { tick(); });
        mTicker.start();
    }

    // The longest time the event loop did not come round, in ms, up to now.
    std::int64_t LongestGapMs()
    {
        tick();
        return mLongestGapMs;
    }

    DeviceWaitTally DeviceWaits() const { return DeviceWaitsOfThisThread(); }
    std::int64_t LongestDeviceWaitMs() const { return DeviceWaits().longestUs / 1000; }

private:
    static constexpr int kTickMs = 2;

    void tick()
    {
        const std::int64_t now = mClock.elapsed();
        mLongestGapMs = std::max(mLongestGapMs, now - mLastTickMs);
        mLastTickMs = now;
    }

    QElapsedTimer mClock;
    QTimer mTicker;
    std::int64_t mLastTickMs = 0;
    std::int64_t mLongestGapMs = 0;
};

} // namespace dravo::test
