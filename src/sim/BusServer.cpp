/*
 * Presents a SimulatedAmplifier to host processes as a Unix stream socket plus a JSON identity
 * file in one directory, both named after the device id. runBusServer brings the pair up and
 * accepts one host at a time. It hands each host to serveHost, which feeds received bytes to the
 * amplifier as whole output reports on this thread while a second thread sends input reports back.
 * The amplifier's restart handler and unplug callback share atomic flags with the accept loop. A
 * restart takes both files away until the device returns, and an unplug ends the server.
 */
#include "BusServer.h"

#include "Log.h"
#include "Packet.h"
#include "ProductInfo.h"

#include <cjson/cJSON.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dravo::sim {
namespace {

// How often the server looks at its stop flag while it waits.
constexpr int kPollMs = 50;

// Reports errno's text together with the failing step to both the log and stderr. It returns 1,
// which runBusServer passes on as its result.
int setupFailed(const std::string& what)
{
    const std::string text = "dravo-sim: " + what + ": " + std::strerror(errno);
    LogWrite("%s\n", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

// Owns one descriptor and closes it on destruction or reset; -1 means none. Copying is deleted so
// a descriptor is never closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    ~FileDescriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }
    void reset(int fd = -1)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

bool sendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A send that moves zero bytes is treated as an error, so the loop cannot spin on it.
        if (n <= 0)
            return false;
        // After a partial send, the loop advances through the buffer until every byte is out.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    // The temporary file sits beside the target, e.g. ".dev1.json.tmp" for "dev1.json". The rename
    // therefore stays in one directory, and readers see either no file or the whole new one.
    const std::filesystem::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream's scope ends before the rename, so the file is closed first.
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

// One host connection: output reports in on this thread, input reports out
// on another, until either side goes away or the server stops.
void serveHost(int fd, SimulatedAmplifier& amplifier, const std::atomic<bool>& stop, const std::atomic<bool>& offline)
{
    LogWrite("dravo-sim: host connected\n");
    // Plugging in and discarding pending reports means no report queued during an earlier
    // connection reaches this host.
    amplifier.plugIn();
    amplifier.discardPendingReports();
    // Both threads share over, and either side sets it to end the connection.
    std::atomic<bool> over{false};

    std::thread writer([&] {
        std::uint8_t report[kInputReportSize];
        while (!over) {
            const int n = amplifier.nextReport(report, kPollMs, &over);
            // A positive count sends one whole input report. A negative count ends the connection
            // only once the amplifier is no longer plugged in.
            if ((n > 0 && !sendAll(fd, report, sizeof report)) || (n < 0 && !amplifier.pluggedIn()))
                over = true;
        }
    });

    std::vector<std::uint8_t> pending;
    // There is room for four output reports per recv, but stream reads may split or join reports
    // anywhere.
    std::uint8_t chunk[4 * kOutputReportSize];
    while (!over && !stop && !offline) {
        pollfd p{fd, POLLIN, 0};
        // The timeout lets the loop notice stop, offline or over within kPollMs even when no bytes
        // arrive.
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Bytes accumulate until whole reports can be handed over. For example, if a recv brings
        // one and a half reports, one goes to the amplifier and the half waits for the next read.
        pending.insert(pending.end(), chunk, chunk + n);
        std::size_t used = 0;
        for (; pending.size() - used >= kOutputReportSize; used += kOutputReportSize)
            amplifier.receiveReport(pending.data() + used, kOutputReportSize);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }

    over = true;
    // Waking the amplifier lets the writer thread see over. The join must come before returning
    // because the writer uses fd, which the caller closes afterwards.
    amplifier.wake();
    writer.join();
    LogWrite("dravo-sim: host gone\n");
}

} // namespace

// Vendor and product ids are always written; each string is added only when its optional holds a
// value.
std::string deviceJson(const SimDeviceStrings& strings)
{
    cJSON* root = cJSON_CreateObject();
    cJSON_AddNumberToObject(root, "vendor_id", kAmplifierUsbId.vendorId);
    cJSON_AddNumberToObject(root, "product_id", kAmplifierUsbId.productId);
    const std::pair<const char*, const std::optional<std::string>*> keys[] = {
        {"serial_number", &strings.serialNumber},
        {"manufacturer", &strings.manufacturer},
        {"product", &strings.product},
        {"indexed_string_1", &strings.indexedString1},
    };
    for (const auto& [key, value] : keys)
        if (*value)
            cJSON_AddStringToObject(root, key, (*value)->c_str());
    char* printed = cJSON_PrintUnformatted(root);
    // A null print result becomes "{}" instead of being passed to std::string.
    std::string text = printed ? printed : "{}";
    cJSON_free(printed);
    cJSON_Delete(root);
    return text;
}

namespace {

// The socket and the identity file, in the order hosts rely on: a device is
// attached once its json exists, so that comes last and whole.
int bringUp(const std::filesystem::path& socketPath, const std::filesystem::path& jsonPath,
            const BusServerOptions& options, FileDescriptor& listener)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the terminating NUL, hence >=. The error is reported as
    // ENAMETOOLONG.
    if (socketPath.native().size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return setupFailed("socket path " + socketPath.string());
    }
    std::strcpy(address.sun_path, socketPath.c_str());

    listener.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.get() < 0)
        return setupFailed("socket");
    // A socket file left by a simulator that was killed would block the bind.
    ::unlink(socketPath.c_str());
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        return setupFailed("bind " + socketPath.string());
    // A backlog of 1 matches serving one host at a time. On this failure and the next one, the
    // bound socket file is removed so it is not left behind.
    if (::listen(listener.get(), 1) < 0) {
        ::unlink(socketPath.c_str());
        return setupFailed("listen");
    }
    if (!writeFileAtomically(jsonPath, deviceJson(options.strings))) {
        ::unlink(socketPath.c_str());
        return setupFailed("write " + jsonPath.string());
    }
    // 0 means both files are in place; any failure returns setupFailed's 1.
    return 0;
}

void takeDown(const std::filesystem::path& socketPath, const std::filesystem::path& jsonPath, FileDescriptor& listener)
{
    // Errors are ignored because either file may already be gone. The identity file is removed
    // before the socket.
    std::error_code ignored;
    std::filesystem::remove(jsonPath, ignored);
    std::filesystem::remove(socketPath, ignored);
    listener.reset();
}

} // namespace

int runBusServer(const std::filesystem::path& dir, const std::string& id, const BusServerOptions& options,
                 const std::atomic<bool>& stop)
{
    const std::filesystem::path socketPath = dir / (id + ".sock");
    const std::filesystem::path jsonPath = dir / (id + ".json");
    // Uses the amplifier given in options when there is one; otherwise builds one from
    // options.sim.
    std::shared_ptr<SimulatedAmplifier> amplifier =
        options.amplifier ? options.amplifier : std::make_shared<SimulatedAmplifier>(options.sim);

    FileDescriptor listener;
    if (const int failed = bringUp(socketPath, jsonPath, options, listener))
        return failed;
    LogWrite("dravo-sim: %s on %s\n", id.c_str(), socketPath.c_str());
    // The unplug fault: the host's connection closes and the device leaves
    // the bus, as a pulled cable does.
    std::atomic<bool> pulledOut{false};
    amplifier->setOnPulledOut([&pulledOut] { pulledOut = true; });
    if (options.onReady)
        options.onReady(socketPath);

    // A restart (into the loader, or into new firmware) takes the device off
    // the bus for a while, as pulling the cable would.
    std::atomic<bool> offline{false};
    // With back false, the handler unplugs the amplifier and sets offline, which also ends a
    // connected host's read loop. With back true, it clears offline so the loop brings the files
    // up again.
    amplifier->setRestartHandler([&](bool back) {
        if (!back)
            amplifier->unplug();
        offline = !back;
    });

    int result = 0;
    while (!stop && !pulledOut) {
        // Restart path: remove both files, sleep in 5 ms steps until the device is back or stop is
        // set, then rebuild both files.
        if (offline) {
            LogWrite("dravo-sim: %s restarts\n", id.c_str());
            takeDown(socketPath, jsonPath, listener);
            while (offline && !stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (stop)
                break;
            // A failed bringUp after a restart ends the server with its result.
            if ((result = bringUp(socketPath, jsonPath, options, listener)) != 0)
                break;
            LogWrite("dravo-sim: %s back on %s\n", id.c_str(), socketPath.c_str());
            continue;
        }
        pollfd p{listener.get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        // Timeouts and poll errors both just loop, which re-checks stop and pulledOut.
        if (ready <= 0)
            continue;
        // serveHost blocks until its host leaves, so another host waits in the listen backlog
        // meanwhile.
        FileDescriptor host(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (host.get() >= 0)
            serveHost(host.get(), *amplifier, stop, offline);
    }

    // Both callbacks capture this function's locals by reference, so they are cleared before those
    // locals go away.
    amplifier->setOnPulledOut({});
    amplifier->setRestartHandler(nullptr);
    takeDown(socketPath, jsonPath, listener);
    LogWrite("dravo-sim: %s stopped\n", id.c_str());
    // The result is 0 after a stop or an unplug, or the failure from a bringUp after a restart.
    return result;
}

} // namespace dravo::sim
