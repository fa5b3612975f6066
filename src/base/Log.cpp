/*
 * Keeps one log for the whole process, and copies every message to standard output and, while a
 * file is open, to that file. LogStartup or LogOpen turn it on. LogWrite and LogDump format their
 * text and pass it through writeLockedText, which counts writes to decide when to flush.
 * LogShutdown closes the file and restores the defaults. All state lives in one function-local
 * LogState guarded by its mutex; the atomic on flag is also read first without the lock.
 */
#include "Log.h"

#include "ProductInfo.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <unistd.h>

namespace dravo {
namespace {

struct LogState {
    std::mutex busy; // one writer at a time: messages never interleave
    std::FILE* file = nullptr;
    // Atomic so that LogWrite and LogDump can return early without taking the mutex while the log
    // is off.
    std::atomic<bool> on{false};
    bool timestamps = true;
    // Writes since the last flush, reset to 0 when a file is opened or the log is shut down.
    int sinceFlush = 0;
    // Formatting space reused by LogWrite and touched only under the lock.
    std::string buffer;
};

LogState& state()
{
    static LogState s;
    return s;
}

// The console copy comes first; the file copy is skipped while no file is open, as after a failed
// fopen.
void emit(LogState& s, const char* text, std::size_t len)
{
    std::fwrite(text, 1, len, stdout);
    if (s.file)
        std::fwrite(text, 1, len, s.file);
}

void writeLockedText(LogState& s, const std::string& text);

int writeLocked(LogState& s, const char* format, std::va_list args)
{
    if (s.timestamps) {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t t = system_clock::to_time_t(now);
        // The milliseconds within the current second, e.g. an epoch count ending in 123456 ms
        // gives 456.
        const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        std::tm local{};
        localtime_r(&t, &local);
        char prefix[32];
        const int n = std::snprintf(prefix, sizeof prefix, "[%02d:%02d:%02d.%03d] ", local.tm_hour, local.tm_min,
                                    local.tm_sec, ms);
        emit(s, prefix, static_cast<std::size_t>(n));
    }

    // vsnprintf consumes a va_list, so the sizing pass runs on a copy and args stays usable for
    // the real pass.
    std::va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0)
        return 0;
    // One extra byte for the NUL that vsnprintf writes; the resize after the call drops it, so the
    // string's size is the message length.
    s.buffer.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(s.buffer.data(), s.buffer.size(), format, args);
    s.buffer.resize(static_cast<std::size_t>(needed));
    writeLockedText(s, s.buffer);
    return needed;
}

void writeLockedText(LogState& s, const std::string& text)
{
    emit(s, text.data(), text.size());

    // Protocol traffic logs a great deal; flushing only now and then keeps
    // the cost down while a crash loses at most a few lines.
    if (s.sinceFlush > 10) {
        if (s.file)
            std::fflush(s.file);
        std::fflush(stdout);
        s.sinceFlush = 0;
    }
    // Counted after the check, so the first flush comes on the twelfth write; the reset leaves the
    // count at 1, so after that a flush comes every eleventh write.
    ++s.sinceFlush;
}

bool switchFilePresent(const std::filesystem::path& file)
{
    // A file we may not read still says the user wants the log.
    return ::access(file.c_str(), F_OK) == 0 || errno == EACCES;
}

} // namespace

bool LogOpen(const std::filesystem::path& path)
{
    LogState& s = state();
    std::lock_guard lock(s.busy);
    // Reopening closes the earlier file first, so repeated calls do not leak handles.
    if (s.file)
        std::fclose(s.file);
    s.sinceFlush = 0;
    s.file = std::fopen(path.c_str(), "wb");
    s.on = true; // the console copy works even when the file cannot be created
    return s.file != nullptr;
}

bool LogStartup(const std::filesystem::path& dir)
{
    return LogStartupAt(switchFilePresent(dir / "savelog.ini"), dir / "save.log");
}

bool LogStartupAt(bool on, const std::filesystem::path& logFile)
{
    if (!on)
        return false;
    std::fputs("InitConsoleWindow OK!\n", stdout);
    LogOpen(logFile);
    LogWrite("MODEL_NAME: %s\n", kModelName);
    LogWrite("MODEL_ID: %d\n", kModelId);
    LogWrite("VERSION: %s\n", kSoftwareVersion);
    LogWrite("INNER_FW: %d, %d\n", kInnerFirmwareMajor, kInnerFirmwareMinor);
    return true;
}

int LogWrite(const char* format, ...)
{
    LogState& s = state();
    // A cheap unlocked test comes first. It is repeated under the lock because LogShutdown may
    // turn the log off in between.
    if (!s.on.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard lock(s.busy);
    if (!s.on)
        return 0;
    std::va_list args;
    va_start(args, format);
    const int n = writeLocked(s, format, args);
    va_end(args);
    return n;
}

void LogDump(const void* data, std::size_t size)
{
    LogState& s = state();
    if (!s.on.load(std::memory_order_relaxed))
        return;
    // The hex line is built before the lock is taken, so a large dump does not hold other writers
    // up; each byte becomes three characters, e.g. 0x0a becomes "0a ".
    std::string line;
    line.reserve(size * 3 + 1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    char group[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(group, sizeof group, "%02x ", bytes[i]);
        line += group;
    }
    line += '\n';
    std::lock_guard lock(s.busy);
    if (!s.on)
        return;
    writeLockedText(s, line); // a dump never carries a time prefix
}

void LogSetTimestamps(bool on)
{
    LogState& s = state();
    std::lock_guard lock(s.busy);
    s.timestamps = on;
}

bool LogIsOn()
{
    return state().on;
}

void LogShutdown()
{
    LogState& s = state();
    std::lock_guard lock(s.busy);
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    s.on = false;
    s.timestamps = true;
    s.sinceFlush = 0;
}

} // namespace dravo
