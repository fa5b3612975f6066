/*
 * Carries fixed-length reports over a nonblocking socket: each output report goes out padded to
 * full length, and input reports are put back together from partial receives in pending_. Reads,
 * writes, the string getters and peerGone first take a pass through gate_. This lets close() shut
 * the gate, signal wake_ to break any poll in progress, and wait for those calls to leave before
 * closing the descriptor. A failure stores its text in lastError_ and returns -1. Failures showing
 * the peer is gone also set peerGone_, after which reads and writes fail at once.
 */
#include "BusConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Log.h"
#include "Packet.h"

namespace dravo {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline` for poll(), -1 (no limit) without one.
int remainingMs(const std::optional<Clock::time_point>& deadline) {
    if (!deadline)
        return -1;
    // Rounding up makes a deadline 0.3 ms away give 1 ms rather than 0, so poll does not wake
    // early and spin; the clamp turns a passed deadline into 0 and keeps large ones within int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

std::optional<Clock::time_point> deadlineAfter(int timeoutMs) {
    // A negative time-out means waiting without limit.
    if (timeoutMs < 0)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace

BusConnection::BusConnection(int fd, BusDescriptor descriptor) : fd_(fd), descriptor_(std::move(descriptor)) {
    pending_.reserve(kInputReportSize);
}

BusConnection::~BusConnection() {
    close();
}

// Returning -1 lets callers write `return fail(...)`; peerGone_ is only ever set here, never
// cleared.
int BusConnection::fail(const std::string& error, bool peerGone) {
    if (peerGone)
        peerGone_ = true;
    std::lock_guard lock(errorMutex_);
    lastError_ = error;
    return -1;
}

BusConnection::Wait BusConnection::waitFor(short events, int timeoutMs) {
    // The second descriptor is wake_'s, so a close() on another thread ends this poll.
    pollfd fds[2] = {{fd_, events, 0}, {wake_.fd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? Wait::Ready : Wait::Failed; // EINTR: the caller looks again
    // A shutdown wins over readiness of the socket itself.
    if (fds[1].revents || gate_.closing())
        return Wait::Closing;
    return ready == 0 ? Wait::TimedOut : Wait::Ready;
}

int BusConnection::write(const std::uint8_t* report, std::size_t size) {
    CallGate::Pass pass(gate_);
    if (!pass)
        return fail("device closed");
    if (size == 0 || size > kOutputReportSize)
        return fail("an output report is 1.." + std::to_string(kOutputReportSize) + " bytes");
    std::lock_guard lock(writeMutex_);
    if (peerGone_)
        return fail("device pulled out");
    // Every report on the wire has the full length; a short one is padded
    // with zeros as the HID driver would.
    std::uint8_t frame[kOutputReportSize] = {};
    std::memcpy(frame, report, size);
    const auto deadline = deadlineAfter(kWriteTimeoutMs);
    std::size_t sent = 0;
    // send may take part of the frame; the loop goes on until all kOutputReportSize bytes are out
    // or the one deadline for the whole report passes.
    while (sent < sizeof frame) {
        const ssize_t n = ::send(fd_, frame + sent, sizeof frame - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            switch (waitFor(POLLOUT, remainingMs(deadline))) {
            case Wait::Ready:
                continue;
            case Wait::Closing:
                // Once some bytes have gone out, the failure also marks the peer gone, since the
                // next report would begin mid-frame.
                return fail("device closed", sent > 0);
            case Wait::TimedOut:
                return fail("write timed out", sent > 0);
            case Wait::Failed:
                return fail(std::string("poll: ") + std::strerror(errno), sent > 0);
            }
        }
        // A zero return or any other errno is taken as the device being gone.
        return fail(std::string("device pulled out (") + std::strerror(errno) + ")", true);
    }
    // The caller's size comes back, not the padded length.
    return static_cast<int>(size);
}

int BusConnection::read(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
    CallGate::Pass pass(gate_);
    if (!pass)
        return fail("device closed");
    std::lock_guard lock(readMutex_);
    const auto deadline = deadlineAfter(timeoutMs);
    // pending_ outlives the call, so a read that times out keeps its partial report for the next
    // read.
    while (pending_.size() < kInputReportSize) {
        if (peerGone_)
            return fail("device pulled out");
        std::uint8_t piece[kInputReportSize];
        // Only the missing bytes are asked for, so no bytes of the following report are taken.
        const ssize_t n = ::recv(fd_, piece, kInputReportSize - pending_.size(), 0);
        if (n > 0) {
            pending_.insert(pending_.end(), piece, piece + n);
            continue;
        }
        if (n == 0) {
            pending_.clear();
            return fail("device pulled out (connection closed)", true);
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            pending_.clear();
            return fail(std::string("device pulled out (") + std::strerror(errno) + ")", true);
        }
        // With a time-out of 0, the first EAGAIN lands here and returns 0 without polling.
        if (deadline && Clock::now() >= *deadline)
            return 0;
        switch (waitFor(POLLIN, remainingMs(deadline))) {
        case Wait::Ready:
        case Wait::TimedOut: // the loop tries once more, then sees the deadline
            continue;
        case Wait::Closing:
            return fail("device closed");
        case Wait::Failed:
            return fail(std::string("poll: ") + std::strerror(errno));
        }
    }
    // As with hidraw, a buffer shorter than the report gets its start.
    const std::size_t count = std::min(size, pending_.size());
    std::memcpy(buffer, pending_.data(), count);
    pending_.clear();
    return static_cast<int>(count);
}

std::optional<std::string> BusConnection::deviceString(const std::optional<std::string>& value) {
    CallGate::Pass pass(gate_);
    if (!pass) {
        fail("device closed");
        return std::nullopt;
    }
    if (peerGone_) {
        fail("device pulled out");
        return std::nullopt;
    }
    // A missing string still returns nullopt, but the reason is recorded.
    if (!value)
        fail("string not available");
    return value;
}

std::optional<std::string> BusConnection::manufacturer() {
    return deviceString(descriptor_.manufacturer);
}

std::optional<std::string> BusConnection::product() {
    return deviceString(descriptor_.product);
}

std::optional<std::string> BusConnection::serialNumber() {
    return deviceString(descriptor_.serialNumber);
}

std::optional<std::string> BusConnection::indexedString(int index) {
    return deviceString(descriptor_.indexedString(index));
}

bool BusConnection::peerGone() {
    CallGate::Pass pass(gate_);
    if (!pass)
        return false; // being closed by us, not gone
    if (peerGone_)
        return true;
    pollfd fd{fd_, POLLRDHUP, 0};
    // A zero time-out probe; POLLRDHUP reports the peer shutting its side.
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)))
        peerGone_ = true;
    return peerGone_;
}

void BusConnection::setNonblocking(bool) {
    // Every read here carries its own time-out, so there is nothing to switch.
}

std::string BusConnection::lastError() {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

void BusConnection::close() {
    std::lock_guard lock(closeMutex_);
    if (fd_ < 0)
        return;
    // The order matters: no new call enters, calls waiting in poll are woken, and all have left
    // before the descriptor is closed and its number can be reused.
    gate_.shut();
    wake_.signal(); // stays signalled: every wait in flight or to come sees it
    gate_.waitIdle();
    ::close(fd_);
    fd_ = -1;
    LogWrite("bus device closed\n");
}

} // namespace dravo
