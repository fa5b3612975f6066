#pragma once
// The codes of a packet header besides the command: packet types, op types
// and acknowledge codes.
#include <cstdint>

namespace dravo {

inline constexpr std::uint8_t CMD_DSP = 1;
inline constexpr std::uint8_t CMD_FLASH = 2;
inline constexpr std::uint8_t CMD_MCU = 3;
inline constexpr std::uint8_t CMD_DSP_DWRITE = 4;
inline constexpr std::uint8_t CMD_KTV = 7;
inline constexpr std::uint8_t OP_SET = 0xBB;
inline constexpr std::uint8_t OP_GET = 0x66;
inline constexpr std::uint8_t OP_UPDATE = 0xDD;
inline constexpr std::uint8_t OP_ACK = 0xEE;
inline constexpr std::uint8_t ACK_READY = 0x0A;
inline constexpr std::uint8_t ACK_NOT_READY = 0x60;
inline constexpr std::uint8_t HANDSHAKE_NOT_NORMAL = 0xF0;

} // namespace dravo
