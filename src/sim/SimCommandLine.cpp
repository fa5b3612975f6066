/*
 * Parses the dravo-sim command line into SimCommandLine. A table of integer options, each with a
 * range, writes straight into SimOptions; string options and flags are handled one by one. After
 * the loop, the bus directory, id and stall pairing are checked. Stall seconds become
 * milliseconds, and the device strings are derived from the id, with --serial overriding the
 * serial.
 */
#include "SimCommandLine.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace dravo::sim {
namespace {

// The whole text must be a decimal number in [min, max]: "12x", " 5" and "+5" fail, while "-3"
// parses and then meets the range check. out is left alone on failure.
bool parseInt(const std::string& text, int min, int max, int& out)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = value;
    return true;
}

// "M.N": master and slave firmware versions.
bool parseVersion(const std::string& text, int& master, int& slave)
{
    // Splits at the first dot, so "1.2.3" fails on "2.3". master may already be written when the
    // slave part fails.
    const std::size_t dot = text.find('.');
    return dot != std::string::npos && parseInt(text.substr(0, dot), 0, 255, master) &&
           parseInt(text.substr(dot + 1), 0, 255, slave);
}

// Names become file names in the bus directory.
bool validId(const std::string& id)
{
    // Any name starting with a dot is refused, which already covers "." and "..".
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos && id.front() != '.';
}

} // namespace

std::optional<SimCommandLine> parseSimCommandLine(int argc, const char* const* argv, std::string& error)
{
    SimCommandLine line;
    std::optional<std::string> serial;
    SimOptions& sim = line.server.sim;
    // Seconds are read here and stored as milliseconds only after every check passes.
    int stallSeconds = 0;

    struct IntOption {
        const char* name;
        int min;
        int max;
        int* target;
    };
    const IntOption intOptions[] = {
        {"--model", 0, 255, &sim.model},
        {"--latency-ms", 0, 10000, &sim.latencyMs},
        {"--drop-reply", 0, INT_MAX, &sim.dropReply},
        {"--corrupt-reply", 0, INT_MAX, &sim.corruptReply},
        {"--ping-ms", 0, 3600000, &sim.pingMs},
        {"--unplug-after", 0, INT_MAX, &sim.unplugAfter},
        {"--stall-after", 0, INT_MAX, &sim.stallAfter},
        {"--stall-s", 0, 3600, &stallSeconds},
        {"--garbage-every", 0, INT_MAX, &sim.garbageEvery},
        {"--restart-ms", 0, 60000, &sim.restartMs},
    };

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing i; a trailing option with no value sets error
        // and fails.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // Help returns at once, ignoring later arguments and skipping the required-option checks.
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        if (arg == "--loader") {
            sim.loaderMode = true;
            continue;
        }
        if (arg == "--split-replies") {
            sim.splitReplies = true;
            continue;
        }
        const IntOption* intOption = nullptr;
        for (const IntOption& o : intOptions)
            if (arg == o.name)
                intOption = &o;
        if (intOption) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            // A value out of range, such as "--stall-s 4000", fails the whole parse.
            if (!parseInt(*v, intOption->min, intOption->max, *intOption->target)) {
                error = arg + ": not a number from " + std::to_string(intOption->min) + " to " +
                        std::to_string(intOption->max) + ": " + *v;
                return std::nullopt;
            }
            continue;
        }
        if (arg == "--bus" || arg == "--id" || arg == "--version" || arg == "--serial" || arg == "--log" ||
            arg == "--image-dir") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            // A repeated option overwrites the earlier value.
            if (arg == "--bus")
                line.busDir = *v;
            else if (arg == "--id")
                line.id = *v;
            else if (arg == "--serial")
                serial = *v;
            else if (arg == "--log")
                line.logFile = *v;
            else if (arg == "--image-dir")
                sim.imageDir = *v;
            else if (!parseVersion(*v, sim.masterVersion, sim.slaveVersion)) {
                error = "--version: expected M.N, got " + *v;
                return std::nullopt;
            }
            continue;
        }
        error = "unknown argument " + arg;
        return std::nullopt;
    }

    if (line.busDir.empty()) {
        error = "--bus is required";
        return std::nullopt;
    }
    if (!validId(line.id)) {
        error = line.id.empty() ? "--id is required" : "--id must be a plain file name: " + line.id;
        return std::nullopt;
    }
    // Both stall options must be set or neither: "--stall-after 3" alone fails, as does "--stall-s
    // 5" alone.
    if ((sim.stallAfter > 0) != (stallSeconds > 0)) {
        error = "--stall-after and --stall-s go together";
        return std::nullopt;
    }
    // At most 3600 s, so the product is at most 3600000 ms, within int.
    sim.stallMs = stallSeconds * 1000;
    line.server.strings = defaultDeviceStrings(line.id);
    if (serial)
        line.server.strings.serialNumber = *serial;
    return line;
}

} // namespace dravo::sim
