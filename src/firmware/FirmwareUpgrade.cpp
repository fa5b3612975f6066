/*
 * Runs an upgrade over the device link as a step machine whose state lives in the link's shared
 * upgradeStep and sysUpgStatus. UpgradeStart loads the file chosen by its name, asks the device
 * into upgrade mode, follows it through its restart by watching hotplug arrivals, and sends the
 * start request carrying the image's 4-byte HEAD. Each UpgradeStep call then does one of four
 * things: it moves sent to read, does one read, sends one block after an accepted acknowledgement,
 * or ends the run. The hotplug callback runs on the monitor's thread. It shares the arrival count
 * and path under a mutex, and the restarting and gone flags as atomics.
 */
#include "FirmwareUpgrade.h"

#include "CommandCodes.h"
#include "DeviceLink.h"
#include "Log.h"
#include "UpgradeStatus.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace dravo::firmware {
namespace {

using Clock = std::chrono::steady_clock;

// Writes big-endian, so 0x00012345 becomes 00 01 23 45.
void putU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// The requests of each upgrade type: enter, start, block, finish.
struct TypeRequests {
    std::uint8_t type;
    std::uint8_t enterCmd, enterSub;
    std::uint8_t startCmd, startSub;
    std::uint8_t blockCmd, blockSub;
    std::uint8_t finishCmd, finishSub;
    const char* finishedLog;
};

// The DSP type enters upgrade mode with the controller's request, then uses flash requests for
// start, blocks and finish. The bootloader type has its own requests throughout.
constexpr TypeRequests kTypeRequests[] = {
    {UPG_TYPE_DSP, CMD_MCU, MCU_ENTER_UPG_MODE, CMD_FLASH, FLASH_UPG_START, CMD_FLASH, FLASH_UPG_BLOCK, CMD_FLASH,
     FLASH_UPG_FINISH, "upgrade dsp finished!\n"},
    {UPG_TYPE_MCU, CMD_MCU, MCU_ENTER_UPG_MODE, CMD_MCU, MCU_UPG_START, CMD_MCU, MCU_UPG_BLOCK, CMD_MCU,
     MCU_UPG_FINISH, "upgrade mcu finished!\n"},
    {UPG_TYPE_MCU_BL, CMD_MCU, MCU_BL_ENTER_UPG_MODE, CMD_MCU, MCU_BL_UPG_START, CMD_MCU, MCU_BL_UPG_BLOCK, CMD_MCU,
     MCU_BL_UPG_FINISH, "upgrade mcu bootloader finished!\n"},
};

// Linear lookup that returns null for a type not in the table. UpgradeStart turns that null into a
// refusal before any caller dereferences it.
const TypeRequests* requestsOf(std::uint8_t type)
{
    for (const TypeRequests& r : kTypeRequests)
        if (r.type == type)
            return &r;
    return nullptr;
}

// Entering counts as answered only once the status reads UPG_START.
bool entered(std::int32_t status) { return status == UPG_START; }
// The start counts as answered on either acceptance or failure; the caller judges which one it
// was.
bool startAnswered(std::int32_t status) { return status == UPG_STATUS_ACCEPTED || status == UPG_STATUS_FAILED; }

} // namespace

FirmwareUpgrade::FirmwareUpgrade(DeviceLink& link, int modelId, UpgradeTimings timings, std::string devicePath)
    : mLink(link), mModelId(modelId), mTimings(timings), mDevicePath(std::move(devicePath))
{
}

FirmwareUpgrade::~FirmwareUpgrade()
{
    mMonitor.reset(); // no callback runs past this point
}

// Makes the monitor once per object, and later starts reuse it. The callback holds this, which is
// why the destructor resets the monitor first.
void FirmwareUpgrade::watch()
{
    if (!mMonitor)
        mMonitor = mLink.WatchDevices([this](const HotplugEvent& e) { onHotplug(e); });
}

// Runs on the monitor's thread. Each arrival is counted and its path kept under the mutex, and
// waiters are woken on removals too. A removal is ignored while a restart is expected. Otherwise
// only the open device, or any device when no path is known, marks the upgrade gone.
void FirmwareUpgrade::onHotplug(const HotplugEvent& event)
{
    LogWrite("upgrade: device %s %s\n", event.path.c_str(), event.arrived ? "arrived" : "removed");
    {
        std::lock_guard lock(mEventMutex);
        if (event.arrived) {
            ++mArrivals;
            mLastArrivalPath = event.path;
        }
    }
    mEventChanged.notify_all();
    if (event.arrived || mRestarting)
        return;
    // Pulled out while blocks go: close now, so a read in progress returns
    // instead of waiting out its time-out.
    if (mDevicePath.empty() || event.path == mDevicePath) {
        mGone = true;
        mLink.CloseHIDDevice(false);
    }
}

// True when either a removal was seen or the link itself reports no connection.
bool FirmwareUpgrade::deviceGone() const { return mGone || !mLink.IsConnected(); }

unsigned FirmwareUpgrade::arrivals() const
{
    std::lock_guard lock(mEventMutex);
    return mArrivals;
}

// The predicate returns at once if the count has already passed seen, and it skips spurious
// wake-ups. The path returned is the latest arrival, which may not be the first one after seen.
std::string FirmwareUpgrade::waitForArrival(unsigned seen, std::uint32_t timeoutMs)
{
    std::unique_lock lock(mEventMutex);
    if (!mEventChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mArrivals > seen; }))
        return {};
    return mLastArrivalPath;
}

std::size_t FirmwareUpgrade::imageSize() const
{
    return mUpgradeType == UPG_TYPE_DSP ? mDspImage.size() : mMcuImage.size();
}

// Gives the percent of the image sent. DSP counts up: 120 bytes with 50 sent gives 41. Controller
// counts down: 100 bytes with 68 remaining gives 32.
std::uint8_t FirmwareUpgrade::progress() const
{
    const std::size_t size = imageSize();
    // An image without bytes is all sent.
    if (size == 0)
        return 100;
    const std::size_t done = mUpgradeType == UPG_TYPE_DSP ? mDspSent : size - mMcuRemaining;
    return static_cast<std::uint8_t>(done * 100 / size);
}

void FirmwareUpgrade::sendRequest(std::uint8_t cmd, std::uint8_t sub, const std::uint8_t* data, std::uint8_t len)
{
    mLink.SendCtrlCommand(cmd, sub, OP_SET, data, len);
}

// Sends a request and reads until its acknowledgement has moved the status
// (a ping may come first), at most one reply time-out in all.
bool FirmwareUpgrade::sendAwait(std::uint8_t cmd, std::uint8_t sub, const std::uint8_t* data, std::uint8_t len,
                                bool (*done)(std::int32_t status))
{
    sendRequest(cmd, sub, data, len);
    // One deadline covers the whole loop, and each read waits only for the time left, so several
    // non-matching replies cannot stretch the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(mTimings.replyTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // On time-out or disconnect the status is checked one last time, so an acknowledgement
        // decoded by the final read still counts.
        if (left <= 0 || !mLink.IsConnected())
            return done(mLink.State().sysUpgStatus.load());
        mLink.ReadHIDData(mLink.ReadBuffer(), static_cast<std::uint32_t>(left));
        if (done(mLink.State().sysUpgStatus.load()))
            return true;
    }
}

bool FirmwareUpgrade::enterUpgradeMode(bool erase)
{
    // The table entry exists, because UpgradeStart checked the type before calling this.
    const TypeRequests* r = requestsOf(mUpgradeType);
    // Only the DSP type erases, waiting for the erased or failed status; either outcome goes on to
    // the enter request.
    if (mUpgradeType == UPG_TYPE_DSP && erase)
        sendAwait(CMD_FLASH, FLASH_CHIP_ERASE, nullptr, 0,
                  [](std::int32_t s) { return s == UPG_STATUS_ERASED || s == UPG_STATUS_FAILED; });
    return sendAwait(r->enterCmd, r->enterSub, nullptr, 0, entered);
}

// The device restarts into its loader: it leaves the bus and comes back.
// Opens it as soon as it is back, within the same limits as a fixed wait
// and ten retries would allow.
bool FirmwareUpgrade::followRestart(unsigned arrivalsBefore)
{
    // Closing first drops the handle of the device that is leaving.
    mLink.CloseHIDDevice(false);
    // Counts against arrivals taken before the enter request, so a return during the
    // acknowledgement is not missed. When no device arrives in time the path is empty, and the
    // known device path is tried instead.
    std::string path = waitForArrival(arrivalsBefore, mTimings.restartWaitMs);
    unsigned seen = arrivals();
    for (int attempt = 0; attempt < mTimings.reopenAttempts; ++attempt) {
        mLink.OpenHIDDevice(path.empty() ? mDevicePath : path);
        if (mLink.IsConnected()) {
            if (!path.empty())
                mDevicePath = path;
            return true;
        }
        // Between attempts, waits up to the interval for a newer arrival and switches to its path
        // if one comes. Seen moves on so the same arrival does not end the next wait at once.
        const std::string again = waitForArrival(seen, mTimings.reopenIntervalMs);
        if (!again.empty())
            path = again;
        seen = arrivals();
    }
    return false;
}

std::uint8_t FirmwareUpgrade::UpgradeStart(const std::string& path, bool erase)
{
    LinkState& state = mLink.State();
    const std::string name = upperBaseName(path);
    LogWrite("UpgradeStart %s\n", name.c_str());
    // Per-run flags are reset first, so a previous run's removal or silent reads do not carry
    // over.
    mGone = false;
    mSilentReads = 0;
    mToolPath = false;

    const FileKind kind = kindFromName(path);
    if (kind == FileKind::Unknown) {
        // Any other unknown name is refused. This one is accepted without a device or file check,
        // with one-byte images and zero counters.
        if (name.find("DOWNLOAD.BAT") != std::string::npos) {
            // The vendor's tool writes the device; nothing is loaded here.
            mDspSent = mMcuRemaining = 0;
            mToolPath = true;
            mMcuImage.assign(1, 0);
            mDspImage.assign(1, 0);
            return UPG_FILE_VALID;
        }
        LogWrite("UpgradeStart UPG_FILE_INVALID\n");
        LogWrite("return UPG_FILE_INVALID %s %d\n", path.c_str(), __LINE__);
        state.sysUpgStatus.store(UPG_STATUS_IDLE);
        return UPG_FILE_INVALID;
    }

    // Counters are cleared before loading; a controller loader then sets the remaining count to
    // its image size.
    mDspSent = 0;
    mMcuRemaining = 0;
    const std::uint8_t parsed = loadByName(kind, path);
    LogWrite("Parsing return 0x%0x\n", parsed);
    if (parsed != UPG_FILE_VALID)
        return parsed;

    // Guards the table lookups below, so a type without requests is refused before any request is
    // sent.
    if (!requestsOf(mUpgradeType)) {
        LogWrite("unknown upg_device: 0x%0x\n", mUpgradeType);
        return UPG_DEVICE_REFUSED;
    }
    // Watch before asking: the device may leave the bus right after it
    // acknowledges.
    watch();
    // Taken before entering, so the restart's arrival is counted after it.
    const unsigned arrivalsBefore = arrivals();
    // While this is set, removals do not mark the device gone, since the restart makes it leave
    // the bus. The guard clears it on every return below.
    mRestarting = true;
    struct RestartEnd {
        std::atomic<bool>& flag;
        ~RestartEnd() { flag = false; }
    } restartEnd{mRestarting};

    if (!enterUpgradeMode(erase)) {
        freeImages();
        state.sysUpgStatus.store(UPG_STATUS_IDLE);
        return UPG_DEVICE_REFUSED;
    }
    // Only a device reporting normal mode restarts, and the bootloader type never follows. The
    // result is not used directly; the connection check below decides.
    if (state.mcuIsNormalMode.load() == 1 && mUpgradeType != UPG_TYPE_MCU_BL)
        followRestart(arrivalsBefore);

    state.bootloaderVersion.store(0);
    if (!mLink.IsConnected()) {
        LogWrite("UpgradeStart Device not Connected\n");
        freeImages();
        state.sysUpgStatus.store(UPG_STATUS_IDLE);
        LogWrite("UpgradeStart UPG_CONNECT_FAIL\n");
        return UPG_CONNECT_FAIL;
    }
    LogWrite("UpgradeStart Device Connected\n");
    // Discards data received before the start request, so its answer is read fresh.
    mLink.Receiver().clearRing();

    const TypeRequests* r = requestsOf(mUpgradeType);
    const auto& head = mUpgradeType == UPG_TYPE_DSP ? mDspHead : mMcuHead;
    std::uint8_t result = UPG_FILE_VALID;
    // The start payload is the 4-byte HEAD of the image being sent.
    const bool answered = sendAwait(r->startCmd, r->startSub, head.data(), 4, startAnswered);
    // A start nobody answered is a refusal too: stepping on would wait for
    // an acknowledgement that never comes.
    if (!answered)
        state.sysUpgStatus.store(UPG_STATUS_FAILED);
    // For the bootloader type a refusal still returns 0 and leaves the status FAILED, for
    // UpgradeStep to end the run on.
    if (state.sysUpgStatus.load() == UPG_STATUS_FAILED) {
        if (mUpgradeType != UPG_TYPE_MCU_BL) {
            freeImages();
            state.sysUpgStatus.store(UPG_STATUS_IDLE);
            result = UPG_DEVICE_REFUSED;
        }
    } else {
        // The first UpgradeStep then sees the accepted status and sends the first block.
        state.upgradeStep.store(UPG_STEP_ACT);
    }
    const char* which = mUpgradeType == UPG_TYPE_DSP ? "Flash" : mUpgradeType == UPG_TYPE_MCU ? "Mcu" : "McuBL";
    LogWrite("UpgradeStart %sStart return 0x%0x\n", which, result);
    return result;
}

// Does at most one read. A failed read adds to the silent count; with a limit of 3, the third
// failed read in a row ends the run as failed. Any successful read resets the count.
std::uint8_t FirmwareUpgrade::readAnswer()
{
    LinkState& state = mLink.State();
    if (deviceGone()) {
        state.upgradeStep.store(UPG_STEP_DONE);
        state.sysUpgStatus.store(UPG_STATUS_FAILED);
        return progress();
    }
    LogWrite("begain to read data...\n");
    if (!mLink.ReadHIDData(mLink.ReadBuffer(), mTimings.replyTimeoutMs)) {
        LogWrite("read data error! %d\n", errno);
        if (deviceGone() || ++mSilentReads >= mTimings.silentReadLimit) {
            // The device stopped answering: give up instead of reading on
            // without end.
            LogWrite("upgrade gives up: %s\n", deviceGone() ? "device gone" : "no answer");
            state.upgradeStep.store(UPG_STEP_DONE);
            state.sysUpgStatus.store(UPG_STATUS_FAILED);
        }
        return progress();
    }
    mSilentReads = 0;
    const int count = mLink.LastReadLength();
    LogWrite("has send out %d dtata... \n", count);
    LogWrite("data return from devices is:\n");
    for (int i = 0; i < count; ++i)
        LogWrite("%02X ", mLink.ReadBuffer()[i]);
    LogWrite("\n\r");
    // The read already decoded the answer (an ACK_NOT_READY put the step back
    // to "sent"); what it did not change, the status rules below act on.
    std::uint16_t expected = UPG_STEP_READ;
    // Moves read to act only when the decode left the step at read; a step put back to sent is
    // kept.
    state.upgradeStep.compare_exchange_strong(expected, UPG_STEP_ACT);
    return progress();
}

// DSP blocks go forward as a 4-byte big-endian offset, a 1-byte length and up to 50 image bytes.
// 120 bytes go as 0/50, 50/50 and 100/20, and the next call sends finish. Controller blocks go
// backward, each with a 4-byte offset and 32 data bytes.
std::uint8_t FirmwareUpgrade::sendNextBlock()
{
    LinkState& state = mLink.State();
    const TypeRequests* r = requestsOf(mUpgradeType);
    std::uint8_t request[128] = {};

    if (mUpgradeType == UPG_TYPE_DSP) {
        const std::uint32_t size = static_cast<std::uint32_t>(mDspImage.size());
        if (mDspSent == size) {
            sendRequest(r->finishCmd, r->finishSub, nullptr, 0);
            state.upgradeStep.store(UPG_STEP_DONE);
            state.sysUpgStatus.store(UPG_STATUS_FINISHED);
            LogWrite("%s", r->finishedLog);
            return progress();
        }
        const std::uint32_t n = std::min<std::uint32_t>(kDspBlockSize, size - mDspSent);
        const std::uint32_t offset = mDspSent;
        mDspSent += n;
        LogWrite("Total file len %ld; current read pos: %ld;  has read len %ld.\n", static_cast<long>(size),
                 static_cast<long>(n), static_cast<long>(mDspSent));
        if (deviceGone()) {
            state.upgradeStep.store(UPG_STEP_DONE);
            state.sysUpgStatus.store(UPG_STATUS_FAILED);
            return progress();
        }
        putU32(request, offset);
        request[4] = static_cast<std::uint8_t>(n);
        std::copy_n(mDspImage.begin() + offset, n, request + 5);
        // At most 55 bytes, which fits the buffer and the one-byte length.
        sendRequest(r->blockCmd, r->blockSub, request, static_cast<std::uint8_t>(5 + n));
    } else {
        const std::uint32_t size = static_cast<std::uint32_t>(mMcuImage.size());
        if (mMcuRemaining == 0) {
            sendRequest(r->finishCmd, r->finishSub, nullptr, 0);
            state.upgradeStep.store(UPG_STEP_DONE);
            state.sysUpgStatus.store(UPG_STATUS_FINISHED);
            LogWrite("%s", r->finishedLog);
            return progress();
        }
        if (deviceGone()) {
            state.upgradeStep.store(UPG_STEP_DONE);
            state.sysUpgStatus.store(UPG_STATUS_FAILED);
            return progress();
        }
        // From the end to the start, the short piece (if any) first.
        const std::uint32_t rest = size % kControllerBlockSize;
        // Example with 100 bytes: rest is 4, so the first block is 4 bytes at offset 96, followed
        // by 32 bytes each at 64, 32 and 0. The request is always 36 bytes; the short block is
        // padded with the buffer's zeros.
        const std::uint32_t b = mMcuRemaining == size && rest != 0 ? rest : kControllerBlockSize;
        mMcuRemaining -= b;
        putU32(request, mMcuRemaining);
        std::copy_n(mMcuImage.begin() + mMcuRemaining, b, request + 4);
        sendRequest(r->blockCmd, r->blockSub, request, static_cast<std::uint8_t>(4 + kControllerBlockSize));
    }
    // Every block waits for its acknowledgement; the next UpgradeStep only moves sent to read.
    state.sysUpgStatus.store(UPG_STATUS_WAITING_ACK);
    state.upgradeStep.store(UPG_STEP_SENT);
    return progress();
}

// The status is read before it is reset, and it decides whether 101 or 255 is returned. A DSP
// upgrade reboots the controller, except when the external tool took over.
std::uint8_t FirmwareUpgrade::finishUpgrade()
{
    LinkState& state = mLink.State();
    const std::int32_t status = state.sysUpgStatus.load();
    if (mUpgradeType == UPG_TYPE_DSP && !mToolPath)
        mLink.MCU_Reboot_Ctrl();
    freeImages();
    state.sysUpgStatus.store(UPG_STATUS_IDLE);
    state.upgradeStep.store(UPG_STEP_DONE);
    return status == UPG_STATUS_FINISHED ? kStepFinished : kStepFailed;
}

// A sent step becomes read with no I/O, and a read step does one read. Otherwise the status
// decides: finished or failed ends the run, and accepted sends the next block. A done step with
// any other status returns 255, and any other step reads again.
std::uint8_t FirmwareUpgrade::UpgradeStep()
{
    LinkState& state = mLink.State();
    const std::uint16_t step = state.upgradeStep.load();
    if (step == UPG_STEP_SENT) {
        state.upgradeStep.store(UPG_STEP_READ);
        return progress();
    }
    if (step == UPG_STEP_READ)
        return readAnswer();

    const std::int32_t status = state.sysUpgStatus.load();
    if (status == UPG_STATUS_FINISHED || status == UPG_STATUS_FAILED)
        return finishUpgrade();
    if (status == UPG_STATUS_ACCEPTED)
        return sendNextBlock();
    if (step == UPG_STEP_DONE) {
        // Nothing is under way (never started, or already reported).
        return kStepFailed;
    }
    // The answer read was not the awaited acknowledgement: read again.
    state.upgradeStep.store(UPG_STEP_READ);
    return progress();
}

} // namespace dravo::firmware
