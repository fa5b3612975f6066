// The simulated amplifier's request handling: the input is a run of 65-byte
// output reports (the last one padded with zeros), each handed to a fresh
// amplifier as the host would write it, with every reply read back at once.
// Byte 0 of a report that is not 0 is a report the amplifier must refuse.
#include "Packet.h"
#include "SimulatedAmplifier.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dravo::sim::SimOptions options;
    options.latencyMs = 0; // replies are due at once, so reading never waits
    options.restartMs = 0;
    dravo::sim::SimulatedAmplifier amplifier(options);

    std::array<std::uint8_t, dravo::kInputReportSize> reply{};
    for (std::size_t offset = 0; offset < size; offset += dravo::kOutputReportSize) {
        dravo::OutputReport report{};
        std::copy_n(data + offset, std::min(dravo::kOutputReportSize, size - offset), report.begin());
        amplifier.receiveReport(report.data(), report.size());
        while (amplifier.nextReport(reply.data(), 0) > 0) {
        }
    }
    return 0;
}
