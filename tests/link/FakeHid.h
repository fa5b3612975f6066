/*
 * FakeBackend hands out FakeConnection objects that all share one FakeDevice through a shared_ptr,
 * so a test keeps the device and steers or inspects it while the code under test holds the
 * connection. Every read, write and close takes the device's mutex and signals its condition
 * variable, which lets a test block in waitFor until a write has landed, a report was read or a
 * call is in flight. A write can feed replies into the inbox through the answer callback, and the
 * next read pops them. close marks the device closed, wakes blocked callers so they fail, and
 * returns only once no call is still inside read or write; opening again clears the closed flag.
 */
#pragma once
// A scripted HID backend: one fake amplifier whose string answers, input
// reports and write behaviour a test sets, and which records every report
// written to it.
#include "transport/HidTransport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dravo::test {

using Bytes = std::vector<std::uint8_t>;

// All fields but readCalls are changed under mutex; readCalls is atomic because read bumps it
// before taking the lock.
struct FakeDevice {
    std::mutex mutex;
    std::condition_variable changed;

    // Answers to the four string requests; nullopt fails that request.
    std::optional<std::string> manufacturer = "Dravo";
    std::optional<std::string> product = "DRAVO-8.12";
    std::optional<std::string> serial = "SN1";
    std::optional<std::string> indexed = "idx";

    std::deque<Bytes> inbox;             // input reports still to be read
    std::vector<Bytes> written;          // completed writes, in order
    std::vector<std::size_t> readsBeforeWrite; // reports read when each write completed
    // Counts reports popped by read; each write copies its current value into readsBeforeWrite.
    std::size_t reportsRead = 0;
    int writeCalls = 0;
    std::atomic<int> readCalls{0};
    int closeCalls = 0;
    // Reads and writes between taking the lock and returning, including ones blocked in a wait;
    // close waits for this to reach zero.
    int inFlight = 0;
    bool closed = false;
    bool nonblocking = false;
    bool holdWrites = false; // writes wait until released or closed
    bool pulledOut = false;  // reads fail at once
    bool writeErrors = false; // writes fail (EIO, EPIPE …) while the device stays open

    // Reports the device sends back for each written report.
    std::function<std::vector<Bytes>(const Bytes& report)> answer;

    void push(Bytes report)
    {
        // Pads with zeros to the 64 bytes that write also gives answered replies, e.g. a 3-byte
        // push is queued as those 3 bytes plus 61 zeros.
        report.resize(64, 0);
        {
            std::lock_guard lock(mutex);
            inbox.push_back(std::move(report));
        }
        // Notified after the lock is released so a read blocked in wait_for wakes and pops the
        // report.
        changed.notify_all();
    }

    void releaseWrites()
    {
        {
            std::lock_guard lock(mutex);
            // Lets writes blocked at the holdWrites wait go on and record their report.
            holdWrites = false;
        }
        changed.notify_all();
    }

    // Waits until `pred` holds (checked under the lock) or 5 s pass.
    bool waitFor(const std::function<bool()>& pred)
    {
        std::unique_lock lock(mutex);
        // Returns the predicate's last value, so false means 5 s passed without it holding; pred
        // runs with the lock held and may read any field directly.
        return changed.wait_for(lock, std::chrono::seconds(5), pred);
    }

    std::vector<Bytes> writtenCopy()
    {
        // A copy taken under the lock, so the caller can inspect it while writes go on from other
        // threads.
        std::lock_guard lock(mutex);
        return written;
    }
};

class FakeConnection : public HidConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeDevice> device) : mDevice(std::move(device)) {}

    int write(const std::uint8_t* report, std::size_t size) override
    {
        std::unique_lock lock(mDevice->mutex);
        // A refused write is neither counted nor recorded and leaves inFlight alone, so close
        // never waits on it.
        if (mDevice->closed || mDevice->writeErrors)
            return -1;
        ++mDevice->writeCalls;
        ++mDevice->inFlight;
        // Notifies before blocking so a test waiting on writeCalls or inFlight sees the write has
        // started even while holdWrites keeps it here.
        mDevice->changed.notify_all();
        // The wait releases the mutex; a close also ends it, and the write then returns -1 without
        // recording anything.
        mDevice->changed.wait(lock, [&] { return !mDevice->holdWrites || mDevice->closed; });
        int result = -1;
        if (!mDevice->closed) {
            Bytes bytes(report, report + size);
            mDevice->written.push_back(bytes);
            // Kept index for index with written: how many reports had been read when this write
            // completed.
            mDevice->readsBeforeWrite.push_back(mDevice->reportsRead);
            // Replies are queued in the same locked section that records the write, so no read can
            // pop a reply before its request is in written.
            if (mDevice->answer)
                for (Bytes& reply : mDevice->answer(bytes)) {
                    reply.resize(64, 0);
                    mDevice->inbox.push_back(std::move(reply));
                }
            // A successful write reports the whole size as sent.
            result = static_cast<int>(size);
        }
        --mDevice->inFlight;
        mDevice->changed.notify_all();
        return result;
    }

    int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override
    {
        // Counted before the lock, so calls that then fail on a closed or pulled-out device are
        // included.
        ++mDevice->readCalls;
        std::unique_lock lock(mDevice->mutex);
        if (mDevice->closed || mDevice->pulledOut)
            return -1;
        ++mDevice->inFlight;
        // With a timeoutMs of 0 the inbox is checked once without waiting.
        mDevice->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return !mDevice->inbox.empty() || mDevice->closed; });
        // Stays 0 when the timeout passes with an empty inbox.
        int result = 0;
        // Closing wins over queued reports: they stay in the inbox and can be read after a reopen.
        if (mDevice->closed) {
            result = -1;
        } else if (!mDevice->inbox.empty()) {
            Bytes report = std::move(mDevice->inbox.front());
            mDevice->inbox.pop_front();
            ++mDevice->reportsRead;
            // Copies at most the caller's size; a 64-byte report read into a 32-byte buffer
            // returns 32 and the other 32 bytes are dropped with the popped report.
            result = static_cast<int>(std::min(size, report.size()));
            std::copy_n(report.begin(), result, buffer);
        }
        --mDevice->inFlight;
        mDevice->changed.notify_all();
        return result;
    }

    std::optional<std::string> manufacturer() override { return mDevice->manufacturer; }
    std::optional<std::string> product() override { return mDevice->product; }
    std::optional<std::string> serialNumber() override { return mDevice->serial; }
    // The index is ignored, so every indexed request gets the same answer.
    std::optional<std::string> indexedString(int) override { return mDevice->indexed; }

    void setNonblocking(bool on) override
    {
        std::lock_guard lock(mDevice->mutex);
        mDevice->nonblocking = on;
    }
    std::string lastError() override { return "fake error"; }

    void close() override
    {
        // Sets closed and wakes all waiters first, so blocked reads and held writes end with -1;
        // then waits, with the mutex released, until none of them is left inside.
        std::unique_lock lock(mDevice->mutex);
        ++mDevice->closeCalls;
        mDevice->closed = true;
        mDevice->changed.notify_all();
        mDevice->changed.wait(lock, [&] { return mDevice->inFlight == 0; });
    }

private:
    std::shared_ptr<FakeDevice> mDevice;
};

class FakeBackend : public HidBackend {
public:
    explicit FakeBackend(std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>())
        : device(std::move(device))
    {
    }

    bool init() override { return true; }

    // Ignores the vendor and product ids and returns whatever the test put in devices.
    std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return devices; }

    OpenResult open(const std::string& path) override
    {
        openedPath = path;
        return connect();
    }

    OpenResult openFirst(std::uint16_t, std::uint16_t) override
    {
        openedFirst = true;
        return connect();
    }

    std::unique_ptr<HotplugMonitor> watch(std::uint16_t, std::uint16_t,
                                          std::function<void(const HotplugEvent&)>) override
    {
        // No hotplug monitor: callers receive nullptr.
        return nullptr;
    }

    std::shared_ptr<FakeDevice> device;
    std::vector<HidDeviceInfo> devices;
    std::optional<OpenResult> failure; // when set, opening fails like this
    std::string openedPath;
    bool openedFirst = false;

private:
    OpenResult connect()
    {
        // A set failure is returned on every open, with a null connection and without touching the
        // device, until the test clears it.
        if (failure)
            return OpenResult{nullptr, failure->error, failure->message};
        {
            std::lock_guard lock(device->mutex);
            // Reopening after a close lets the new connection read and write again; counters,
            // inbox and records are kept.
            device->closed = false;
        }
        OpenResult result;
        result.connection = std::make_unique<FakeConnection>(device);
        return result;
    }
};

} // namespace dravo::test
