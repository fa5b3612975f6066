/*
 * Builds the simulated amplifier's update file from a recipe. standInPayload fills imageSize bytes
 * from a seeded xorshift generator, so one recipe always gives the same bytes. standInContainer
 * wraps those bytes with id, model, head mark, version and four zero bytes, then appends byteSum
 * of everything before it, most significant byte first.
 */
#include "StandInImage.h"

#include "StandInFirmware.h"

namespace dravo::firmware {

std::vector<std::uint8_t> standInPayload(const StandInRecipe& recipe)
{
    std::vector<std::uint8_t> bytes(recipe.imageSize);
    // A small xorshift: every byte value occurs, nothing repeats in a block.
    std::uint32_t x = recipe.seed ? recipe.seed : 1;
    for (std::uint8_t& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

std::vector<std::uint8_t> standInContainer(const StandInRecipe& recipe)
{
    const std::vector<std::uint8_t> image = standInPayload(recipe);
    std::vector<std::uint8_t> c;
    c.reserve(image.size() + kContainerOverhead);
    c.push_back(recipe.fwId);
    c.push_back(static_cast<std::uint8_t>(recipe.modelId));
    c.push_back(kStandInHeadMark[0]);
    c.push_back(kStandInHeadMark[1]);
    c.push_back(static_cast<std::uint8_t>(recipe.major));
    c.push_back(static_cast<std::uint8_t>(recipe.minor));
    c.insert(c.end(), image.begin(), image.end());
    for (int i = 0; i < 4; ++i)
        c.push_back(0);
    const std::uint32_t sum = byteSum(c);
    for (int shift : {24, 16, 8, 0})
        c.push_back(static_cast<std::uint8_t>(sum >> shift));
    return c;
}

} // namespace dravo::firmware
