// Writing a 64 KiB image to the simulated amplifier at 1 ms per report, as
// a full-speed USB interrupt endpoint would: the time per block against one
// request-and-answer round trip over the same simulated latency. Target:
// per block within 1.2 round trips.
#include "DeviceLink.h"
#include "FirmwareUpgrade.h"
#include "SimBackend.h"
#include "StandInImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace dravo;

namespace {

// Every simulated report takes this long, so a BM_RoundTrip iteration is the round trip that the
// ms_per_block counter is compared against.
constexpr int kLatencyMs = 1;
constexpr std::size_t kImageSize = 64 * 1024;

// Brings up one simulated amplifier and a link to it. The members are destroyed in reverse order,
// so the link goes before the amplifier and the bus it uses.
struct Bench {
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<DeviceLink> link;

    Bench()
    {
        sim::SimOptions options;
        options.latencyMs = kLatencyMs;
        options.loaderMode = true; // no restart in the measured part
        amp = bus.attach("amp", options);
        link = std::make_unique<DeviceLink>(bus.handle());
        // The device is opened and both connect steps are done here, outside any timed region, so
        // the first timed request finds a connected link.
        link->OpenHIDDevice(sim::SimBackend::pathOf("amp"));
        link->PC_Connect(1);
        link->Hand_Connect();
    }
};

// Builds a container for fwId holding a kImageSize image and writes it to the temporary directory.
// The process id is put in front of the name, so pid 4242 with "_FLASH_UPG.BIN" gives
// "4242_FLASH_UPG.BIN" and two runs at once don't overwrite each other's file.
std::string writeImage(std::uint8_t fwId, const char* name)
{
    firmware::StandInRecipe recipe;
    recipe.fwId = fwId;
    recipe.imageSize = kImageSize;
    const std::string path = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
    const auto bytes = firmware::standInContainer(recipe);
    // The ofstream is a temporary and is closed at the end of this statement, so the file is
    // complete before UpgradeStart reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Each iteration is one Hand_Connect request and its answer over the simulated latency, 500 times.
void BM_RoundTrip(benchmark::State& state)
{
    Bench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.link->Hand_Connect());
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMillisecond)->Iterations(500);

void upload(benchmark::State& state, std::uint8_t fwId, const char* name, std::size_t blockSize)
{
    const std::string path = writeImage(fwId, name);
    Bench b;
    double blocks = 0;
    double ms = 0;
    for (auto _ : state) {
        // Building and starting the upgrade stays out of the benchmark's time; ms has its own
        // clock that starts just before the steps.
        state.PauseTiming();
        firmware::FirmwareUpgrade upgrade(*b.link, kModelId);
        if (upgrade.UpgradeStart(path, false) != 0) {
            state.SkipWithError("the upgrade did not start");
            break;
        }
        // The arrival count from before the upload lets waitForArrival wait for the restart this
        // upload causes, not for an earlier one.
        const unsigned seen = upgrade.arrivals();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        int v = 0;
        // Values up to 100 keep the loop going; the first value above 100 ends it, and only
        // kStepFinished counts as success.
        while ((v = upgrade.UpgradeStep()) <= 100) {
        }
        if (v != firmware::kStepFinished) {
            state.SkipWithError("the upgrade failed");
            break;
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The block count is rounded up: 65536 bytes in blocks of 50 gives 1311, and in blocks of
        // 32 gives 2048.
        blocks += static_cast<double>((kImageSize + blockSize - 1) / blockSize);
        // The new firmware restarts the device; the next round starts again
        // from its loader.
        state.PauseTiming();
        upgrade.waitForArrival(seen, 5000);
        // Putting the device back into its loader with no intact application makes every iteration
        // start from the same state as the first.
        b.amp->edit([](sim::DeviceState& s) {
            s.loaderMode = true;
            s.upgrade.applicationIntact = false;
        });
        b.link->OpenHIDDevice(sim::SimBackend::pathOf("amp"));
        b.link->Hand_Connect();
        state.ResumeTiming();
    }
    state.counters["blocks"] = blocks;
    // If every iteration was skipped, blocks stays 0 and the counter reports 0 instead of dividing
    // by zero.
    state.counters["ms_per_block"] = blocks > 0 ? ms / blocks : 0.0;
    std::filesystem::remove(path);
}

// blockSize is used only to count blocks for the counters.
void BM_DspUpload64K(benchmark::State& state) { upload(state, firmware::kFwIdDsp, "_FLASH_UPG.BIN", 50); }
void BM_ControllerUpload64K(benchmark::State& state)
{
    upload(state, firmware::kFwIdController, "_MCU_UPG.BIN", 32);
}
BENCHMARK(BM_DspUpload64K)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ControllerUpload64K)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
