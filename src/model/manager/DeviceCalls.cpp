#include "DeviceCalls.h"

#include "DeviceLink.h"
#include "Log.h"
#include "ManagerHost.h"

#include <exception>

namespace dravo {

DeviceCalls::DeviceCalls(DeviceLink& link, ManagerHost& host) : mLink(link), mHost(host) {}

void DeviceCalls::run(std::function<void(DeviceLink&)> call)
{
    {
        std::lock_guard lock(mMutex);
        mCalls.push_back(std::move(call));
        // The worker taking calls picks this one up after the ones before.
        if (mDraining)
            return;
        mDraining = true;
    }
    mHost.startWorker("DeviceCallsThread", [this] { drain(); });
}

bool DeviceCalls::Busy() const
{
    std::lock_guard lock(mMutex);
    return mDraining;
}

void DeviceCalls::drain()
{
    for (;;) {
        std::function<void(DeviceLink&)> call;
        {
            std::lock_guard lock(mMutex);
            if (mCalls.empty()) {
                mDraining = false;
                return;
            }
            call = std::move(mCalls.front());
            mCalls.pop_front();
        }
        // One failing call must not leave the rest waiting for a worker
        // that has gone.
        try {
            call(mLink);
        } catch (const std::exception& e) {
            LogWrite("DeviceCallsThread: a call ended by an exception: %s\n", e.what());
        } catch (...) {
            LogWrite("DeviceCallsThread: a call ended by an exception\n");
        }
    }
}

} // namespace dravo
