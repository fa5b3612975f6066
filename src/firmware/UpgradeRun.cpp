/*
 * Drives one firmware upgrade on a worker thread. UpgradeStart must succeed before UpgradeStep is
 * called in a loop, and every outcome goes back to the window through the post callback.
 */
#include "UpgradeRun.h"

#include "Log.h"
#include "MessageIds.h"

namespace dravo::firmware {

void runUpgradeWorker(FirmwareUpgrade& upgrade, const std::string& path, const std::atomic<bool>& stop,
                      std::uint32_t startedMessage, const PostUpgradeMessage& post)
{
    LogWrite("upgrade thread start\n");
    const std::uint8_t started = upgrade.UpgradeStart(path, false);
    if (started != UPG_FILE_VALID) {
        post(WM_UPGRADE_LOAD_FAILED, started);
        LogWrite("upgrade thread end: start returned %u\n", started);
        return;
    }
    if (startedMessage)
        post(startedMessage, 0);
    int value = 0;
    int shown = -1;
    while (!stop) {
        value = upgrade.UpgradeStep();
        // A value above 100 ends stepping. Afterwards kStepFailed posts WM_UPGRADE_FAILED, and any
        // other last value posts WM_UPGRADE_OK, including a percentage left by a stop request.
        if (value > 100)
            break;
        // Two calls per block: report a percentage once, not thousands of
        // times.
        if (value != shown)
            post(WM_UPGRADE_PROGRESS, value);
        shown = value;
    }
    post(value == kStepFailed ? WM_UPGRADE_FAILED : WM_UPGRADE_OK, 0);
    LogWrite("upgrade thread end: %d\n", value);
}

} // namespace dravo::firmware
