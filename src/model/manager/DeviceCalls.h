#pragma once
// Device calls that wait for the amplifier's answer (queries, and the
// setters that read their acknowledgement) made on behalf of the window. They
// run one after the other, in the order they were made, on one of the host's
// workers, so the window never waits for the device; their answers reach it
// as messages through the reply decoding, as before.
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace dravo {

class DeviceLink;
class ManagerHost;

class DeviceCalls {
public:
    DeviceCalls(DeviceLink& link, ManagerHost& host);

    DeviceCalls(const DeviceCalls&) = delete;
    DeviceCalls& operator=(const DeviceCalls&) = delete;

    // Queues `call`; a worker is started when none is taking calls. Never
    // waits for more than a short lock.
    void run(std::function<void(DeviceLink&)> call);

    // True while calls are queued or one is running.
    bool Busy() const;

private:
    void drain();

    DeviceLink& mLink;
    ManagerHost& mHost;
    mutable std::mutex mMutex;
    std::deque<std::function<void(DeviceLink&)>> mCalls;
    bool mDraining = false;
};

} // namespace dravo
