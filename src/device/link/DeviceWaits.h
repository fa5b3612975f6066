#pragma once
// How long each thread has waited for the device: inside a report read, for
// the write turn and inside a report write. The user-interface thread must
// never wait here; tests read its tally to prove that, which stays true on a
// loaded machine where wall-clock gaps of the event loop do not.
#include <cstdint>

namespace dravo {

struct DeviceWaitTally {
    int reads = 0;            // report reads (each waits for an answer)
    int writes = 0;           // report writes, with their wait for the turn
    std::int64_t totalUs = 0; // time spent in both
    std::int64_t longestUs = 0;
};

// The calling thread's tally since it started or was last reset.
DeviceWaitTally DeviceWaitsOfThisThread();
void ResetDeviceWaitsOfThisThread();

// Counts the time from construction to destruction against the calling
// thread.
class DeviceWaitSpan {
public:
    enum class Kind { Read, Write };
    explicit DeviceWaitSpan(Kind kind);
    ~DeviceWaitSpan();

    DeviceWaitSpan(const DeviceWaitSpan&) = delete;
    DeviceWaitSpan& operator=(const DeviceWaitSpan&) = delete;

private:
    Kind mKind;
    std::int64_t mStartUs;
};

} // namespace dravo
