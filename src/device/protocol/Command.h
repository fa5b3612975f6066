#pragma once
// The description of one command: packet type, code, log name and the
// layouts of its request and its report.
#include "Wire.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace dravo::cmd {

struct Command {
    std::uint8_t type = 0; // packet type (CMD_DSP, ...)
    std::uint8_t code = 0; // sub-command
    std::string_view name; // the logs' name of the code
    // A setter's fixed fields; for a per-channel setter the range header,
    // followed by one `entry` per channel.
    std::span<const wire::Field> request{};
    // A query's fields.
    std::span<const wire::Field> query{};
    // The report's fixed fields, followed by one `entry` per channel, band
    // or input of the range the header names.
    std::span<const wire::Field> header{};
    std::span<const wire::Field> entry{};
    // The setter's name in the log, and the format of one entry's value in
    // a per-channel setter's log line.
    const char* setter = nullptr;
    const char* valueFormat = nullptr;

    constexpr std::size_t headerSize() const { return wire::sizeOf(header); }
    constexpr std::size_t entrySize() const { return wire::sizeOf(entry); }
};

} // namespace dravo::cmd
