#include "UsbPortPath.h"

#include <regex>
#include <system_error>

namespace dravo {

std::optional<std::string> usbPortPathOfHidraw(const std::string& devicePath, const std::filesystem::path& sysRoot)
{
    const std::string node = std::filesystem::path(devicePath).filename().string();
    if (node.rfind("hidraw", 0) != 0)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(sysRoot / "class" / "hidraw" / node, error);
    if (error)
        return std::nullopt;
    // A USB device's folder is named "<bus>-<port>[.<port>…]"; its interfaces
    // add ":<config>.<interface>", so the deepest folder of that form is the
    // device the hidraw node hangs off.
    static const std::regex usbDevice(R"(\d+-\d+(\.\d+)*)");
    std::optional<std::string> port;
    for (const auto& part : real)
        if (std::regex_match(part.string(), usbDevice))
            port = part.string();
    return port;
}

} // namespace dravo
