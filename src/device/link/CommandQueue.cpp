/*
 * Implements the worker's queue. append pushes a record and clears the owner's idle flag under one
 * lock, and takeOrMarkIdle pops the oldest record or sets idle when none is left. The wait calls
 * block the worker on one condition variable until a record arrives or its run flag drops.
 */
#include "CommandQueue.h"

#include <chrono>

namespace dravo {

void CommandQueue::append(CommandRecord record)
{
    {
        std::lock_guard lock(mMutex);
        mRecords.push_back(std::move(record));
        // Cleared in the same critical section as the push, so no reader sees idle while this
        // record is still queued.
        mIdle = 0;
    }
    mWork.notify_one();
}

std::optional<CommandRecord> CommandQueue::takeOrMarkIdle()
{
    std::lock_guard lock(mMutex);
    if (mRecords.empty()) {
        mIdle = 1;
        return std::nullopt;
    }
    CommandRecord record = std::move(mRecords.front());
    mRecords.pop_front();
    return record;
}

void CommandQueue::markIdleIfEmpty()
{
    std::lock_guard lock(mMutex);
    if (mRecords.empty())
        mIdle = 1;
}

void CommandQueue::waitForWork(const std::atomic<std::uint8_t>& keepRunning)
{
    std::unique_lock lock(mMutex);
    // The predicate is rechecked on every wake-up, so this returns only when a record waits or
    // keepRunning reads 0.
    mWork.wait(lock, [&] { return !mRecords.empty() || !keepRunning; });
}

void CommandQueue::waitForWorkFor(const std::atomic<std::uint8_t>& keepRunning, int ms)
{
    std::unique_lock lock(mMutex);
    mWork.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !mRecords.empty() || !keepRunning; });
}

void CommandQueue::wakeAll()
{
    // Taking the lock orders this wake-up after a waiter's predicate check,
    // so it cannot be lost between the check and the wait.
    { std::lock_guard lock(mMutex); }
    mWork.notify_all();
}

std::vector<CommandRecord> CommandQueue::takeAll()
{
    std::lock_guard lock(mMutex);
    // Moving the records hands each data vector to the result; clear then drops the emptied
    // shells.
    std::vector<CommandRecord> rest(std::make_move_iterator(mRecords.begin()),
                                    std::make_move_iterator(mRecords.end()));
    mRecords.clear();
    return rest;
}

std::size_t CommandQueue::size() const
{
    std::lock_guard lock(mMutex);
    return mRecords.size();
}

} // namespace dravo
