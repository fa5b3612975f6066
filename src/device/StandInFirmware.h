#pragma once
// Firmware images made for the simulated amplifier only (the program's
// packaged firmware when the vendor's images are not built in). Their HEAD
// bytes start with this mark and carry the version they install.
#include <array>
#include <cstdint>

namespace dravo {

inline constexpr std::array<std::uint8_t, 2> kStandInHeadMark = {0x53, 0x49};

inline constexpr bool isStandInHead(const std::array<std::uint8_t, 4>& head)
{
    return head[0] == kStandInHeadMark[0] && head[1] == kStandInHeadMark[1];
}

} // namespace dravo
