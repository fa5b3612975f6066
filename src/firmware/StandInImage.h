#pragma once
// Update files for the simulated amplifier: made from a seed, never carried
// as opaque bytes. Their HEAD names the version the simulator then reports.
#include "FirmwareFile.h"

#include <cstdint>
#include <vector>

namespace dravo::firmware {

struct StandInRecipe {
    std::uint8_t fwId = kFwIdController;
    int modelId = 96;
    int major = 1;
    int minor = 33;
    std::size_t imageSize = 4096;
    std::uint32_t seed = 1;
};

// The image bytes alone.
std::vector<std::uint8_t> standInPayload(const StandInRecipe& recipe);
// The whole container: id, model, HEAD (mark and version), image, trailer,
// checksum.
std::vector<std::uint8_t> standInContainer(const StandInRecipe& recipe);

} // namespace dravo::firmware
