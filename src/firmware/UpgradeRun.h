#pragma once
// The worker of the update windows: start the upgrade, then step it and
// report every percentage until it ends or the window asks it to stop.
// Reports go out as the window messages the windows understand.
#include "FirmwareUpgrade.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace dravo::firmware {

using PostUpgradeMessage = std::function<void(std::uint32_t id, std::int64_t wParam)>;

// A start that fails posts WM_UPGRADE_LOAD_FAILED with the start's code
// (stepping an upgrade that never started would wait for nothing);
// otherwise `startedMessage` (0: none), the percentages as
// WM_UPGRADE_PROGRESS, and WM_UPGRADE_OK or WM_UPGRADE_FAILED at the end.
void runUpgradeWorker(FirmwareUpgrade& upgrade, const std::string& path, const std::atomic<bool>& stop,
                      std::uint32_t startedMessage, const PostUpgradeMessage& post);

} // namespace dravo::firmware
