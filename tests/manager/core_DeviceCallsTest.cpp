// The window's device calls: run in the order made, off the calling thread,
// by one worker at a time, and a failing call does not strand the rest. The
// per-thread device-wait tally the window's stall checks rely on.
#include "DeviceCalls.h"
#include "DeviceLink.h"
#include "DeviceWaits.h"
#include "ManagerHost.h"
#include "SimBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dravo::test {
namespace {

// Workers are real threads, joined when the host goes.
class ThreadHost final : public ManagerHost {
public:
    ~ThreadHost() override
    {
        // Joins every worker, so lambdas capturing a test's locals must finish first; the tests
        // declare the host before DeviceCalls so it outlives the calls.
        for (std::thread& t : mThreads)
            t.join();
    }
    void post(Message) override {}
    void startTimer(int, int) override {}
    void killTimer(int) override {}
    std::int64_t nowMs() override { return 0; }
    void startWorker(const std::string&, std::function<void()> work) override
    {
        // Counted so a test can check how many workers the calls started.
        ++workersStarted;
        mThreads.emplace_back(std::move(work));
    }
    // UI work runs inline on whichever thread asks for it.
    void runOnUiThread(std::function<void()> work) override { work(); }
    void sleepMs(int) override {}
    int showMessage(const std::string&, const std::string&, const std::vector<std::string>&) override { return 0; }
    int askChoice(const std::string&, const std::string&, const std::string&, const std::string&) override { return 0; }

    std::atomic<int> workersStarted{0};

private:
    std::vector<std::thread> mThreads;
};

class DeviceCallsTest : public ::testing::Test {
protected:
    sim::SimBackend bus;
    // Built on the simulated bus; only the third test attaches and opens an amplifier.
    DeviceLink link{bus.handle()};
};

TEST_F(DeviceCallsTest, CallsRunInTheirOrderOffTheCallingThreadOnOneWorker)
{
    ThreadHost host;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    {
        DeviceCalls calls(link, host);
        // The first call holds the worker while the others are made.
        calls.run([&](DeviceLink&) {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
            ran.push_back(0);
            threads.push_back(std::this_thread::get_id());
        });
        for (int i = 1; i <= 5; ++i)
            calls.run([&, i](DeviceLink&) {
                std::lock_guard lock(mutex);
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        // Busy while a call runs or waits.
        EXPECT_TRUE(calls.Busy());
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        // Polls for up to about 2 s for the queue to drain.
        for (int i = 0; i < 1000 && calls.Busy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(calls.Busy());
    }
    // Checked after DeviceCalls is gone, when no worker still writes to ran; one worker started in
    // all shows that the queued calls did not each get a thread.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(host.workersStarted.load(), 1);
    for (const std::thread::id id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(DeviceCallsTest, ACallThatThrowsLeavesTheLaterOnesRunning)
{
    ThreadHost host;
    std::atomic<int> after{0};
    DeviceCalls calls(link, host);
    // The throwing call must neither stop the worker nor leave Busy set.
    calls.run([](DeviceLink&) { throw std::runtime_error("device call failed"); });
    calls.run([&](DeviceLink&) { ++after; });
    for (int i = 0; i < 1000 && calls.Busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(after.load(), 1);
    // And the lane takes new calls afterwards.
    calls.run([&](DeviceLink&) { ++after; });
    for (int i = 0; i < 1000 && calls.Busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(after.load(), 2);
}

TEST_F(DeviceCallsTest, DeviceWaitsAreCountedAgainstTheThreadThatWaited)
{
    bus.attach("amp", sim::SimOptions{});
    link.OpenHIDDevice(sim::SimBackend::pathOf("amp"));
    ASSERT_TRUE(link.IsConnected());
    ResetDeviceWaitsOfThisThread();

    // A device call on another thread must add nothing to this thread's tally.
    std::thread other([&] { link.Get_Main_Volume(); });
    other.join();
    EXPECT_EQ(DeviceWaitsOfThisThread().reads, 0);
    EXPECT_EQ(DeviceWaitsOfThisThread().writes, 0);

    // One query counts one write and one read against this thread.
    EXPECT_TRUE(link.Get_Source());
    const DeviceWaitTally here = DeviceWaitsOfThisThread();
    EXPECT_EQ(here.reads, 1);
    EXPECT_EQ(here.writes, 1);
    // longestUs is one of the waits summed into totalUs, and a real wait measures above zero.
    EXPECT_GE(here.totalUs, here.longestUs);
    EXPECT_GT(here.longestUs, 0);

    ResetDeviceWaitsOfThisThread();
    EXPECT_EQ(DeviceWaitsOfThisThread().reads, 0);
}

} // namespace
} // namespace dravo::test
