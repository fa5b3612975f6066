#pragma once
// Puts a firmware file into the amplifier over HID: load and check the file,
// bring the device into its upgrade mode (following it through its restart
// into the loader), announce the image, send it block by block with one
// acknowledgement per block, finish, and report progress. Driven from one
// worker thread: UpgradeStart once, then UpgradeStep until it returns more
// than 100.
#include "FirmwareFile.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dravo {
class DeviceLink;
class HotplugMonitor;
struct HotplugEvent;
} // namespace dravo

namespace dravo::firmware {

inline constexpr std::uint8_t UPG_TYPE_NONE = 0;
inline constexpr std::uint8_t UPG_TYPE_DSP = 1;
inline constexpr std::uint8_t UPG_TYPE_MCU = 2;
inline constexpr std::uint8_t UPG_TYPE_MCU_BL = 3;

inline constexpr std::uint8_t kStepFinished = 101;
inline constexpr std::uint8_t kStepFailed = 255;

inline constexpr std::size_t kControllerBlockSize = 32;
inline constexpr std::size_t kDspBlockSize = 50;

struct UpgradeTimings {
    std::uint32_t replyTimeoutMs = 10000;
    // The device restarts into its loader: wait this long for it to come
    // back, then try to open it this many times, this far apart. A device
    // that reappears sooner is opened at once.
    std::uint32_t restartWaitMs = 8000;
    int reopenAttempts = 10;
    std::uint32_t reopenIntervalMs = 500;
    // Reads in a row that bring nothing before the upgrade is given up.
    int silentReadLimit = 3;
};

class FirmwareUpgrade {
public:
    // `devicePath` is the device the link has open (empty: the first
    // matching one); a removal of it ends the upgrade at once.
    explicit FirmwareUpgrade(DeviceLink& link, int modelId, UpgradeTimings timings = {},
                             std::string devicePath = {});
    ~FirmwareUpgrade();
    FirmwareUpgrade(const FirmwareUpgrade&) = delete;
    FirmwareUpgrade& operator=(const FirmwareUpgrade&) = delete;

    // 0 ready to step, 1 cannot open, 2 invalid file or name, 3 no device,
    // 4 the device did not enter upgrade mode or refused the start.
    std::uint8_t UpgradeStart(const std::string& path, bool erase);
    // 0..100 progress, 101 finished, 255 failed. At most one send or one
    // read per call.
    std::uint8_t UpgradeStep();

    // The loaders; each returns a code as UpgradeStart does.
    std::uint8_t CopyFileToBuffer(const std::string& path);
    std::uint8_t MCUUpgParsingFile(const std::string& path);
    std::uint8_t MCUUpgBLParsingFile(const std::string& path);
    std::uint8_t FlashUpgParsingFile(const std::string& path);
    std::uint8_t ParsingUpgFWFile(const std::string& path);

    std::uint8_t upgradeType() const { return mUpgradeType; }
    const std::vector<std::uint8_t>& controllerImage() const { return mMcuImage; }
    const std::vector<std::uint8_t>& dspImage() const { return mDspImage; }
    std::uint32_t controllerRemaining() const { return mMcuRemaining; }
    std::uint32_t dspSent() const { return mDspSent; }
    std::uint8_t progress() const;
    // The size of the image being sent (controller or DSP by the type), and
    // how much of it has gone; both 0 once the upgrade has ended.
    std::size_t imageSize() const;
    std::size_t bytesSent() const { return mUpgradeType == UPG_TYPE_DSP ? mDspSent : imageSize() - mMcuRemaining; }

    // Devices that arrived since this object was made (needs a start, which
    // begins watching). Waits up to `timeoutMs` for the count to pass
    // `seen`; returns the path of the last arrival, empty on time-out.
    unsigned arrivals() const;
    std::string waitForArrival(unsigned seen, std::uint32_t timeoutMs);

private:
    std::uint8_t loadByName(FileKind kind, const std::string& path);
    bool requireDevice(const char* who);
    bool enterUpgradeMode(bool erase);
    bool followRestart(unsigned arrivalsBefore);
    bool sendAwait(std::uint8_t cmd, std::uint8_t sub, const std::uint8_t* data, std::uint8_t len,
                   bool (*done)(std::int32_t status));
    void sendRequest(std::uint8_t cmd, std::uint8_t sub, const std::uint8_t* data, std::uint8_t len);
    std::uint8_t readAnswer();
    std::uint8_t sendNextBlock();
    std::uint8_t finishUpgrade();
    void freeImages();
    void watch();
    void onHotplug(const HotplugEvent& event);
    bool deviceGone() const;

    DeviceLink& mLink;
    const int mModelId;
    const UpgradeTimings mTimings;
    std::string mDevicePath;

    std::uint8_t mUpgradeType = UPG_TYPE_NONE;
    std::vector<std::uint8_t> mMcuImage;
    std::uint32_t mMcuRemaining = 0;
    std::vector<std::uint8_t> mDspImage;
    std::uint32_t mDspSent = 0;
    std::uint8_t mFwId = 0;
    std::uint8_t mFwModelId = 0;
    std::array<std::uint8_t, 4> mMcuHead{};
    std::array<std::uint8_t, 4> mDspHead{};
    bool mToolPath = false; // the external download tool takes over
    int mSilentReads = 0;

    mutable std::mutex mEventMutex;
    std::condition_variable mEventChanged;
    unsigned mArrivals = 0;
    std::string mLastArrivalPath;
    std::atomic<bool> mRestarting{false};
    std::atomic<bool> mGone{false};
    std::unique_ptr<HotplugMonitor> mMonitor;
};

} // namespace dravo::firmware
