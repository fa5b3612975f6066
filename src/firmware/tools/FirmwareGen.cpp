// dravo-fwgen: writes a stand-in update file for the simulated amplifier
// (and, with --payload, the bare image bytes it carries, for comparing).
#include "StandInImage.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: dravo-fwgen --kind controller|dsp --out FILE [--version M.N] [--size N] [--seed N]\n"
    "                   [--model N] [--payload FILE]\n";

// Accepts text only when from_chars consumes all of it and the number lies in min..max; "12x", ""
// and "-1" with min 0 fail, and so do a leading space or '+'.
bool toInt(const char* text, long min, long max, long& out)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state after flush tells whether both the write and the flush succeeded.
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    dravo::firmware::StandInRecipe recipe;
    std::string out, payload, kind;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an option in last position is reported before its name is
        // checked.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "dravo-fwgen: %s needs a value\n%s", arg.c_str(), kUsage);
            return 1;
        }
        // Consuming the value here makes the loop move in option/value pairs.
        const char* value = argv[++i];
        long n = 0;
        if (arg == "--kind") {
            kind = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--payload") {
            payload = value;
        } else if (arg == "--version") {
            long major = 0, minor = 0;
            const std::string v = value;
            // The split is at the first dot: "1.33" gives 1 and 33, while "1.2.3" fails because
            // "2.3" is not a whole number.
            const std::size_t dot = v.find('.');
            if (dot == std::string::npos || !toInt(v.substr(0, dot).c_str(), 0, 255, major) ||
                !toInt(v.substr(dot + 1).c_str(), 0, 255, minor)) {
                std::fprintf(stderr, "dravo-fwgen: --version: expected M.N, got %s\n", value);
                return 1;
            }
            recipe.major = static_cast<int>(major);
            recipe.minor = static_cast<int>(minor);
        } else if (arg == "--size" && toInt(value, 0, 2 * 1024 * 1024, n)) {
            recipe.imageSize = static_cast<std::size_t>(n);
        } else if (arg == "--seed" && toInt(value, 1, 0xFFFFFFFF, n)) {
            recipe.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--model" && toInt(value, 0, 255, n)) {
            recipe.modelId = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "dravo-fwgen: bad argument %s %s\n%s", arg.c_str(), value, kUsage);
            return 1;
        }
    }
    // Output path and kind are checked only after every option is read, so options may come in any
    // order.
    if (out.empty() || (kind != "controller" && kind != "dsp")) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    recipe.fwId = kind == "dsp" ? dravo::firmware::kFwIdDsp : dravo::firmware::kFwIdController;
    // The payload is written only when asked and only after the container succeeded; either
    // failure reports the container path.
    if (!writeFile(out, dravo::firmware::standInContainer(recipe)) ||
        (!payload.empty() && !writeFile(payload, dravo::firmware::standInPayload(recipe)))) {
        std::fprintf(stderr, "dravo-fwgen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
