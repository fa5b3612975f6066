/*
 * Simulates a USB HID bus in-process. A shared Bus holds the attached amplifiers, the ones
 * currently off the bus while restarting, and the registered hot-plug monitors, all under one
 * mutex. Attach, detach and restart move amplifiers between those lists and post an arrival or
 * removal event to every monitor, and each monitor delivers events on its own thread in the order
 * they were posted. A connection forwards reports to one amplifier. Its close() sets a flag, wakes
 * the amplifier and then waits until no read or write is still running.
 */
#include "SimBackend.h"

#include "ProductInfo.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace dravo::sim {

namespace {

struct Device {
    std::string id;
    std::shared_ptr<SimulatedAmplifier> amplifier;
    SimDeviceStrings strings;
};

class SimConnection final : public HidConnection {
public:
    SimConnection(std::shared_ptr<SimulatedAmplifier> amplifier, SimDeviceStrings strings)
        : mAmplifier(std::move(amplifier)), mStrings(std::move(strings))
    {
        // Called on every new connection, so each open starts with the amplifier's pending reports
        // discarded.
        mAmplifier->discardPendingReports();
    }
    // Closing here means destruction also waits for any read or write still in progress on another
    // thread.
    ~SimConnection() override { close(); }

    int write(const std::uint8_t* report, std::size_t size) override
    {
        Use use(*this);
        if (!use)
            return fail("device closed");
        if (!mAmplifier->receiveReport(report, size))
            return fail(mAmplifier->pluggedIn() ? "bad report" : "device unplugged");
        return static_cast<int>(size);
    }

    int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override
    {
        Use use(*this);
        if (!use)
            return fail("device closed");
        std::uint8_t report[64];
        // A nonblocking handle asked to wait forever (negative timeout) polls with 0 instead. For
        // example, (true, -1) gives 0, while (true, 50) stays 50. mClosed is passed in so a
        // blocked wait can see a close() from another thread.
        const int n = mAmplifier->nextReport(report, mNonblocking && timeoutMs < 0 ? 0 : timeoutMs, &mClosed);
        // A closed flag set before the failure makes the error "device closed", not "device
        // unplugged".
        if (n < 0)
            return fail(mClosed ? "device closed" : "device unplugged");
        // A report longer than the caller's buffer is cut to fit and the rest is lost: size 10
        // with n 64 copies 10 bytes and returns 10.
        const std::size_t copied = std::min(size, static_cast<std::size_t>(n));
        std::copy_n(report, copied, buffer);
        return static_cast<int>(copied);
    }

    std::optional<std::string> manufacturer() override { return mStrings.manufacturer; }
    std::optional<std::string> product() override { return mStrings.product; }
    std::optional<std::string> serialNumber() override { return mStrings.serialNumber; }
    std::optional<std::string> indexedString(int index) override
    {
        // Only string index 1 can exist; every other index reads as absent.
        return index == 1 ? mStrings.indexedString1 : std::nullopt;
    }
    void setNonblocking(bool on) override { mNonblocking = on; }
    std::string lastError() override
    {
        std::lock_guard lock(mMutex);
        return mLastError;
    }

    void close() override
    {
        // The flag is set before the wake, so a nextReport woken by it sees the close and returns.
        mClosed = true;
        mAmplifier->wake();
        std::unique_lock lock(mMutex);
        // Calling close() again, for example from the destructor, returns at once because nothing
        // is in use.
        mIdle.wait(lock, [this] { return mInUse == 0; });
    }

private:
    // Counts a read or write in progress so close() can wait for it to leave.
    class Use {
    public:
        // The closed check and the increment share one lock with close()'s wait, so a call either
        // fails or is counted before close() can finish.
        explicit Use(SimConnection& c) : mC(c)
        {
            std::lock_guard lock(mC.mMutex);
            mOk = !mC.mClosed;
            if (mOk)
                ++mC.mInUse;
        }
        ~Use()
        {
            if (!mOk)
                return;
            std::lock_guard lock(mC.mMutex);
            if (--mC.mInUse == 0)
                mC.mIdle.notify_all();
        }
        explicit operator bool() const { return mOk; }

    private:
        SimConnection& mC;
        bool mOk = false;
    };

    // Stores the reason for lastError() and returns -1 for write/read to pass straight back.
    int fail(const char* why)
    {
        std::lock_guard lock(mMutex);
        mLastError = why;
        return -1;
    }

    std::shared_ptr<SimulatedAmplifier> mAmplifier;
    SimDeviceStrings mStrings;
    std::atomic<bool> mClosed{false};
    std::atomic<bool> mNonblocking{false};
    std::mutex mMutex;
    std::condition_variable mIdle;
    int mInUse = 0;
    std::string mLastError;
};

} // namespace

// Reports hot-plug events on a thread of its own, in the order they happened.
class SimHotplugMonitor final : public HotplugMonitor {
public:
    SimHotplugMonitor(std::shared_ptr<SimBackend::Bus> bus, std::uint16_t vendorId, std::uint16_t productId,
                      std::function<void(const HotplugEvent&)> callback);
    ~SimHotplugMonitor() override;

    void post(const HotplugEvent& event)
    {
        // Events for other vendor or product ids are dropped before they are queued.
        if (event.vendorId != mVendorId || event.productId != mProductId)
            return;
        std::lock_guard lock(mMutex);
        mEvents.push_back(event);
        mWake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return mStop || !mEvents.empty(); });
            // Stopping wins over queued events: any left in the queue are never delivered.
            if (mStop)
                return;
            const HotplugEvent event = mEvents.front();
            mEvents.pop_front();
            // The lock is released around the callback so that post() is not blocked while it
            // runs.
            lock.unlock();
            mCallback(event);
            lock.lock();
        }
    }

    // Holding the bus keeps it alive for as long as this monitor is registered in it.
    std::shared_ptr<SimBackend::Bus> mBus;
    std::uint16_t mVendorId;
    std::uint16_t mProductId;
    std::function<void(const HotplugEvent&)> mCallback;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<HotplugEvent> mEvents;
    bool mStop = false;
    std::thread mThread;
};

struct SimBackend::Bus {
    mutable std::mutex mutex;
    std::vector<Device> devices;
    std::vector<Device> restarting; // off the bus until they come back
    std::vector<SimHotplugMonitor*> monitors;

    // Restart handlers hold a raw pointer to this Bus (see attach), so they are cleared here. The
    // amplifiers are gathered under the lock and cleared outside it.
    ~Bus()
    {
        std::vector<std::shared_ptr<SimulatedAmplifier>> amplifiers;
        {
            std::lock_guard lock(mutex);
            for (const auto* list : {&devices, &restarting})
                for (const Device& d : *list)
                    amplifiers.push_back(d.amplifier);
        }
        for (const auto& a : amplifiers)
            a->setRestartHandler(nullptr);
    }

    // A restarting amplifier leaves the bus and comes back under its id.
    void restart(SimulatedAmplifier* amplifier, bool back)
    {
        // back=true moves the amplifier from restarting to devices and plugs it in. back=false
        // does the reverse and unplugs it. If the amplifier is in neither list, for example
        // because it was detached meanwhile, nothing happens.
        std::lock_guard lock(mutex);
        auto& from = back ? restarting : devices;
        auto& to = back ? devices : restarting;
        auto it = std::find_if(from.begin(), from.end(), [&](const Device& d) { return d.amplifier.get() == amplifier; });
        if (it == from.end())
            return;
        if (back)
            it->amplifier->plugIn();
        else
            it->amplifier->unplug();
        // The id is copied because *it is moved from on the next line.
        const std::string id = it->id;
        to.push_back(std::move(*it));
        from.erase(it);
        announce(id, back);
    }

    // Callers hold the bus mutex. post() takes only the monitor's own mutex and never runs the
    // callback inline.
    void announce(const std::string& id, bool arrived)
    {
        const HotplugEvent event{arrived, SimBackend::pathOf(id), kAmplifierUsbId.vendorId,
                                 kAmplifierUsbId.productId};
        for (SimHotplugMonitor* m : monitors)
            m->post(event);
    }
};

SimHotplugMonitor::SimHotplugMonitor(std::shared_ptr<SimBackend::Bus> bus, std::uint16_t vendorId,
                                     std::uint16_t productId, std::function<void(const HotplugEvent&)> callback)
    : mBus(std::move(bus)), mVendorId(vendorId), mProductId(productId), mCallback(std::move(callback))
{
    {
        std::lock_guard lock(mBus->mutex);
        // Registering happens before the thread starts, so no event posted after construction is
        // missed.
        mBus->monitors.push_back(this);
    }
    mThread = std::thread([this] { run(); });
}

// Deregistering first stops new posts; only then is the thread stopped and joined.
SimHotplugMonitor::~SimHotplugMonitor()
{
    {
        std::lock_guard lock(mBus->mutex);
        std::erase(mBus->monitors, this);
    }
    {
        std::lock_guard lock(mMutex);
        mStop = true;
        mWake.notify_all();
    }
    mThread.join();
}

SimDeviceStrings defaultDeviceStrings(const std::string& id)
{
    // The fourth field, indexedString1, repeats the manufacturer.
    return {kSimManufacturer, kModelName, "SIM-" + id, kSimManufacturer};
}

SimBackend::SimBackend() : mBus(std::make_shared<Bus>()) {}
// Shares an existing bus; handle() and the pull-out callback use this to reach the same devices.
SimBackend::SimBackend(std::shared_ptr<Bus> bus) : mBus(std::move(bus)) {}
SimBackend::~SimBackend() = default;

std::unique_ptr<HidBackend> SimBackend::handle() const
{
    // Uses new rather than make_unique because this constructor is private.
    return std::unique_ptr<HidBackend>(new SimBackend(mBus));
}

std::shared_ptr<SimulatedAmplifier> SimBackend::attach(const std::string& id, SimOptions options)
{
    auto amplifier = std::make_shared<SimulatedAmplifier>(options);
    attach(id, amplifier, defaultDeviceStrings(id));
    return amplifier;
}

void SimBackend::attach(const std::string& id, std::shared_ptr<SimulatedAmplifier> amplifier,
                        SimDeviceStrings strings)
{
    // A device with the same id is removed first, so monitors see its removal before the new
    // arrival.
    detach(id);
    amplifier->plugIn();
    // The unplug fault takes the amplifier off this bus as a pull-out would.
    amplifier->setOnPulledOut([weakBus = std::weak_ptr<Bus>(mBus), id, device = amplifier.get()] {
        if (const auto bus = weakBus.lock())
            SimBackend(bus).detachIfStill(id, device);
    });
    Bus* bus = mBus.get();
    SimulatedAmplifier* raw = amplifier.get();
    amplifier->setRestartHandler([bus, raw](bool back) { bus->restart(raw, back); });
    std::lock_guard lock(mBus->mutex);
    mBus->devices.push_back({id, std::move(amplifier), std::move(strings)});
    mBus->announce(id, true);
}

void SimBackend::detach(const std::string& id)
{
    std::lock_guard lock(mBus->mutex);
    // A restarting entry with this id is dropped without any event, since it was already announced
    // as gone.
    std::erase_if(mBus->restarting, [&](const Device& d) { return d.id == id; });
    auto it = std::find_if(mBus->devices.begin(), mBus->devices.end(), [&](const Device& d) { return d.id == id; });
    if (it == mBus->devices.end())
        return;
    it->amplifier->unplug();
    mBus->devices.erase(it);
    mBus->announce(id, false);
}

void SimBackend::detachIfStill(const std::string& id, const SimulatedAmplifier* amplifier)
{
    {
        std::lock_guard lock(mBus->mutex);
        const bool same = std::any_of(mBus->devices.begin(), mBus->devices.end(),
                                      [&](const Device& d) { return d.id == id && d.amplifier.get() == amplifier; });
        // The lock is released before detach(), which takes the same non-recursive mutex itself.
        if (!same)
            return;
    }
    detach(id);
}

std::shared_ptr<SimulatedAmplifier> SimBackend::amplifier(const std::string& id) const
{
    std::lock_guard lock(mBus->mutex);
    for (const auto* list : {&mBus->devices, &mBus->restarting})
        for (const Device& d : *list)
            if (d.id == id)
                return d.amplifier;
    return nullptr;
}

bool SimBackend::init() { return true; }

std::vector<HidDeviceInfo> SimBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> found;
    std::lock_guard lock(mBus->mutex);
    // Vendor and product both 0 match any device; restarting devices are never listed.
    const bool any = vendorId == 0 && productId == 0;
    if (!any && (vendorId != kAmplifierUsbId.vendorId || productId != kAmplifierUsbId.productId))
        return found;
    for (const Device& d : mBus->devices)
        found.push_back({pathOf(d.id), kAmplifierUsbId.vendorId, kAmplifierUsbId.productId, d.strings.serialNumber, std::nullopt});
    return found;
}

OpenResult SimBackend::open(const std::string& path)
{
    std::lock_guard lock(mBus->mutex);
    // Only devices on the bus can be opened; a restarting one gives NotFound.
    for (const Device& d : mBus->devices)
        if (pathOf(d.id) == path)
            return {std::make_unique<SimConnection>(d.amplifier, d.strings), OpenError::None, {}};
    return {nullptr, OpenError::NotFound, "no simulated device at " + path};
}

OpenResult SimBackend::openFirst(std::uint16_t vendorId, std::uint16_t productId)
{
    // Takes the first in attach order. The lock is dropped between enumerate and open, so a device
    // detached in between gives NotFound.
    const std::vector<HidDeviceInfo> devices = enumerate(vendorId, productId);
    if (devices.empty())
        return {nullptr, OpenError::NotFound, "no simulated device"};
    return open(devices.front().path);
}

std::unique_ptr<HotplugMonitor> SimBackend::watch(std::uint16_t vendorId, std::uint16_t productId,
                                                  std::function<void(const HotplugEvent&)> callback)
{
    return std::make_unique<SimHotplugMonitor>(mBus, vendorId, productId, std::move(callback));
}

} // namespace dravo::sim
