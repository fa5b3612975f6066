// Firmware update files through the program's readers: the check
// `dravo-cli firmware check` runs, under each of the names that select a
// kind (the same bytes as a controller, bootloader, DSP and merged file),
// and the upgrade's own loaders for single and merged files. No device is
// attached; the loaders read and check the file before they need one.
#include "DeviceLink.h"
#include "FirmwareFile.h"
#include "FirmwareUpgrade.h"
#include "ProductInfo.h"
#include "SimBackend.h"

#include "ScratchFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

constexpr std::array kKindNames{"DRAVO_MCU_UPG.BIN", "DRAVO_BL_UPG.BIN", "DRAVO_FLASH_UPG.BIN", "UPG_FW.BIN"};

struct Rig {
    dravo::fuzz::ScratchDir scratch;
    std::string content = scratch.path("content");
    dravo::DeviceLink link{std::make_unique<dravo::sim::SimBackend>()};
    dravo::firmware::FirmwareUpgrade upgrade{link, dravo::kModelId};

    Rig()
    {
        // Every kind's name leads to the one file the input is written to.
        for (const char* name : kKindNames)
            std::filesystem::create_symlink(content, scratch.path(name));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rig rig;
    rig.scratch.write("content", data, size);
    for (const char* name : kKindNames)
        dravo::firmware::checkFile(rig.scratch.path(name), dravo::kModelId);
    rig.upgrade.CopyFileToBuffer(rig.content);
    rig.upgrade.ParsingUpgFWFile(rig.content);
    return 0;
}
