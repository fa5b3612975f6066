#pragma once
// What the calibration window and its worker share: single values, each
// read and written whole, so neither side needs a lock. The worker keeps
// its own reference, so a window that closes first leaves it nothing
// dangling.
#include <atomic>

namespace dravo {

struct CalibrationRun {
    std::atomic<int> status{0}; // last status the device reported
    std::atomic<int> progress{0};
    std::atomic<int> fetchChannel{0}; // output named by the last data-ready report
    std::atomic<bool> stopRequest{false};
    std::atomic<bool> running{false};
    std::atomic<bool> testData{false};
};

// Status codes of the device's calibration reports.
namespace irc {
inline constexpr int kStartTest = 0;
inline constexpr int kSpectrumTest = 6;
inline constexpr int kSpectrumReady = 7;
inline constexpr int kCorrectionReady = 8;
inline constexpr int kTestData = 9;
inline constexpr int kDone = 10;
inline constexpr int kFailed = 11;
inline constexpr int kExit = 12;
inline constexpr int kDistanceReady = 14;
} // namespace irc

} // namespace dravo
