// dravo-cli firmware: check an update file, or write it to the amplifier
// over HID (also one that is stuck in its loader after a broken update).
#include "AmplifierChecks.h"
#include "CliCommands.h"
#include "CommandCodes.h"
#include "DeviceLink.h"
#include "HandshakeCatcher.h"
#include "FirmwareUpgrade.h"
#include "MessageIds.h"
#include "ProductInfo.h"
#include "Records.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace dravo::cli {
namespace {

using Clock = std::chrono::steady_clock;
using namespace dravo::firmware;

// Prints one line on standard error with the command prefix. The format may use up to two %s,
// filled from a and b, which default to empty strings.
int fail(int code, const char* format, const std::string& a = {}, const std::string& b = {})
{
    std::fprintf(stderr, "dravo-cli firmware: ");
    std::fprintf(stderr, format, a.c_str(), b.c_str());
    std::fputc('\n', stderr);
    return code;
}

void printCheck(const std::string& path, const FileCheck& check)
{
    std::printf("file: %s\n", path.c_str());
    std::printf("kind: %s\n", kindName(check.kind));
    // The size line appears only for a file that could be opened and has a nonzero size.
    if (check.opened && check.fileSize)
        std::printf("file size: %llu bytes\n", static_cast<unsigned long long>(check.fileSize));
    for (const FileCheck::Part& p : check.parts) {
        // With more than one part, each line starts with the part's role and a space; a single
        // part's lines have no prefix.
        const char* prefix = check.parts.size() > 1 ? p.role : "";
        const char* gap = check.parts.size() > 1 ? " " : "";
        std::printf("%s%smodel: %u\n", prefix, gap, p.modelId);
        std::printf("%s%simage size: %zu bytes\n", prefix, gap, p.imageSize);
        std::printf("%s%schecksum: stored 0x%08x, computed 0x%08x\n", prefix, gap, p.stored, p.computed);
    }
    if (check.valid)
        std::printf("valid\n");
    else
        std::printf("invalid: %s\n", check.reason.c_str());
}

// A bar that redraws itself on a terminal; one line per tenth elsewhere.
class ProgressReport {
public:
    explicit ProgressReport(std::size_t total) : mTotal(total), mTerminal(::isatty(STDOUT_FILENO) != 0) {}

    void show(int percent, std::size_t sent)
    {
        if (mTerminal) {
            // Redraw when the percentage moves, and a few times a second.
            const auto now = Clock::now();
            // Skips the redraw when the percentage is unchanged and less than 200 ms have passed
            // since the last draw.
            if (percent == mLastPercent && now - mLastDraw < std::chrono::milliseconds(200))
                return;
            mLastPercent = percent;
            mLastDraw = now;
            const double seconds = std::chrono::duration<double>(Clock::now() - mStart).count();
            // The average rate since construction in KiB/s, or 0 when no time has passed, so there
            // is no division by zero.
            const double rate = seconds > 0 ? static_cast<double>(sent) / 1024.0 / seconds : 0.0;
            char bar[31];
            // The bar has thirty cells, e.g. 45 percent fills 45*30/100 = 13 of them.
            const int filled = percent * 30 / 100;
            for (int i = 0; i < 30; ++i)
                bar[i] = i < filled ? '#' : '.';
            bar[30] = 0;
            // The carriage return sends the cursor back to the line start, so the bar overwrites
            // itself; end() adds the line end.
            std::printf("\r[%s] %3d%%  %zu/%zu bytes  %.1f KiB/s", bar, percent, sent, mTotal, rate);
            std::fflush(stdout);
            return;
        }
        // Prints every tenth that has been passed, so a jump from 5 to 37 percent prints 10%, 20%
        // and 30% in one call; stops after 100.
        while (mNextTenth <= 100 && percent >= mNextTenth) {
            std::printf("%d%% (%zu/%zu bytes)\n", mNextTenth, sent, mTotal);
            mNextTenth += 10;
        }
        std::fflush(stdout);
    }
    void end()
    {
        if (mTerminal)
            std::printf("\n");
    }

private:
    std::size_t mTotal;
    bool mTerminal;
    int mNextTenth = 10;
    int mLastPercent = -1;
    Clock::time_point mStart = Clock::now();
    Clock::time_point mLastDraw = mStart;
};

int check(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return fail(kUsage, "check needs exactly one FILE");
    const FileCheck result = checkFile(args[0], kModelId);
    printCheck(args[0], result);
    return result.valid ? kOk : kBadFirmware;
}

bool confirm(const std::string& path, const FileCheck& check)
{
    std::size_t size = 0;
    // The sum of all part images, shown as the size to be written.
    for (const FileCheck::Part& p : check.parts)
        size += p.imageSize;
    std::printf("Write the %s image %s (%zu bytes) to the amplifier? [y/N] ", kindName(check.kind), path.c_str(),
                size);
    std::fflush(stdout);
    std::string answer;
    // End of input or a read error counts as no.
    if (!std::getline(std::cin, answer))
        return false;
    // Only y, Y or yes accept; anything else, an empty line included, declines.
    return answer == "y" || answer == "Y" || answer == "yes";
}

// Returns a format for fail(); the first two carry one %s for the file name.
const char* startFailure(std::uint8_t code)
{
    switch (code) {
    case UPG_FILE_CANNOT_OPEN: return "cannot open %s";
    case UPG_FILE_INVALID: return "%s is not a valid update file";
    case UPG_CONNECT_FAIL: return "the amplifier did not come back after restarting into its loader";
    default: return "the amplifier did not enter its upgrade mode or refused the image";
    }
}

int flash(const std::vector<std::string>& args)
{
    std::string file, path;
    bool yes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --device needs a following value, so a trailing --device on its own falls through to the
        // error branch. Only the first non-option argument becomes the file.
        if (args[i] == "--device" && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == "--yes")
            yes = true;
        else if (file.empty() && args[i].rfind("--", 0) != 0)
            file = args[i];
        else
            return fail(kUsage, "unexpected argument '%s'", args[i]);
    }
    if (file.empty())
        return fail(kUsage, "flash needs a FILE");

    // The file is checked, and the confirmation asked, before any device is opened.
    const FileCheck fileCheck = checkFile(file, kModelId);
    if (!fileCheck.valid)
        return fail(kBadFirmware, "%s: %s", file, fileCheck.reason);
    if (!yes && !confirm(file, fileCheck))
        return fail(kDeclined, "nothing written");

    DeviceLink link(makeDefaultBackend());
    HandshakeCatcher catcher;
    link.SetTarget(Target::Main, &catcher);
    // Declared after link and catcher, so its destructor unregisters the catcher on every return
    // path before either of them is destroyed.
    struct Unregister {
        DeviceLink& link;
        ~Unregister() { link.SetTarget(Target::Main, nullptr); }
    } unregister{link};

    link.OpenHIDDevice(path);
    if (!link.IsConnected())
        return openFailure("firmware", link.LastOpenError(), path);
    link.PC_Connect(1);
    if (!link.Hand_Connect())
        return fail(kNoAnswer, "the device did not answer the handshake");
    // take() clears the stored handshake, so the record read after the restart must be a fresh
    // answer.
    const auto before = catcher.take();
    const bool inLoader = link.State().mcuIsNormalMode.load() == 0;
    // The model can only be checked outside the loader and when a handshake record arrived. In the
    // loader the update goes ahead as a recovery.
    if (!inLoader && before && before->model != kModelId)
        return fail(kWrongModel, "wrong model %s (this program updates the %s)", std::to_string(before->model),
                    kModelName);
    if (inLoader)
        std::printf("the amplifier is in its loader: recovering it\n");

    FirmwareUpgrade upgrade(link, kModelId, {}, path);
    const std::uint8_t started = upgrade.UpgradeStart(file, false);
    if (started != UPG_FILE_VALID)
        return fail(started == UPG_CONNECT_FAIL ? kNoDevice : kUpgradeFailed, startFailure(started), file);

    const std::uint8_t type = upgrade.upgradeType();
    const std::size_t total = upgrade.imageSize();
    // The arrival count before writing, given to waitForArrival later as its starting point.
    const unsigned arrivalsBefore = upgrade.arrivals();
    ProgressReport progress(total);
    int value = 0;
    // While working, UpgradeStep returns percentages up to 100. Any larger value ends the loop,
    // and kStepFailed among those values means failure.
    while ((value = upgrade.UpgradeStep()) <= 100)
        progress.show(value, upgrade.bytesSent());
    if (value == kStepFailed) {
        progress.end();
        return fail(kUpgradeFailed, "the upgrade failed: the amplifier stopped answering or refused a block");
    }
    // Draws the finished state, since the last step seen may have been below 100.
    progress.show(100, total);
    progress.end();

    // The new firmware starts: the amplifier leaves the bus and comes back.
    std::string back;
    // For an image of type UPG_TYPE_MCU_BL the link is not reopened, and the handshake below runs
    // on the current connection.
    if (type != UPG_TYPE_MCU_BL) {
        std::printf("written; waiting for the amplifier to restart\n");
        std::fflush(stdout);
        const UpgradeTimings limits;
        // Waits as long as the restart time plus all reopen attempts together.
        back = upgrade.waitForArrival(arrivalsBefore,
                                      limits.restartWaitMs + limits.reopenAttempts * limits.reopenIntervalMs);
        if (back.empty())
            return fail(kNoDevice, "the amplifier did not come back after the update");
        // The old handle is closed before reopening at the path on which the amplifier came back.
        link.CloseHIDDevice(false);
        // Up to reopenAttempts opens, with a sleep of reopenIntervalMs after each one that fails.
        for (int attempt = 0; attempt < limits.reopenAttempts && !link.IsConnected(); ++attempt) {
            link.OpenHIDDevice(back);
            if (!link.IsConnected())
                std::this_thread::sleep_for(std::chrono::milliseconds(limits.reopenIntervalMs));
        }
        if (!link.IsConnected())
            return fail(kCannotOpen, "cannot open the restarted amplifier at %s", back);
        link.PC_Connect(1);
    }
    if (!link.Hand_Connect())
        return fail(kNoAnswer, "the restarted amplifier did not answer the handshake");
    const auto after = catcher.take();
    // Mode 0 or a missing handshake record means the new firmware did not start.
    if (link.State().mcuIsNormalMode.load() == 0 || !after) {
        link.CloseHIDDevice(true);
        return fail(kUpgradeFailed, "written, but the amplifier is still in its loader");
    }
    std::printf("firmware version %d.%d\n", after->master, after->slave);
    link.CloseHIDDevice(true);
    return kOk;
}

} // namespace

// Dispatches on the first word and passes the remaining arguments on.
int firmware(const std::vector<std::string>& args)
{
    if (args.empty())
        return fail(kUsage, "expected 'check FILE' or 'flash FILE [--device PATH] [--yes]'");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "check")
        return check(rest);
    if (args[0] == "flash")
        return flash(rest);
    return fail(kUsage, "unknown firmware command '%s'", args[0]);
}

} // namespace dravo::cli
