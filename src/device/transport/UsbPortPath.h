#pragma once
// Where a hidraw node sits on the USB tree ("1-2.3": bus 1, port 2, port 3
// of the hub behind it). Unlike the node's number, which changes at every
// replug, the port path stays the same as long as the amplifier goes back
// into the same socket, so it can name a device that has no serial number.
#include <filesystem>
#include <optional>
#include <string>

namespace dravo {

// Reads `sysRoot`/class/hidraw/<node name> and walks up to the USB device
// it belongs to. Empty when `devicePath` is not a hidraw node or sysfs does
// not say (a device on another bus, or sysfs not mounted).
std::optional<std::string> usbPortPathOfHidraw(const std::string& devicePath,
                                               const std::filesystem::path& sysRoot = "/sys");

} // namespace dravo
