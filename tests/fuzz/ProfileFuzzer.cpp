// Profile files through the entry points `dravo-cli load` and `curve` use:
// the bytes are a file on disk, read as a Scene Profile and as a Whole
// Config Profile. What either accepts then goes where a loaded profile
// goes: into the response curve of an output and through every request that
// would carry it to the amplifier (into a sink that drops them).
#include "DeviceRequests.h"
#include "ModelSizes.h"
#include "ProfileToDevice.h"
#include "SceneProfile.h"
#include "SenceCurve.h"
#include "WholeProfile.h"

#include "ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class DroppedRequests : public dravo::DeviceRequests {
protected:
    void submit(const dravo::Request&, bool, std::uint32_t) override {}
    bool sendAndRead(const dravo::Request&, std::uint32_t) override { return true; }
    bool sendOnly(const dravo::Request&) override { return true; }
};

void useAccepted(const dravo::SenceConfig& record, std::size_t size)
{
    // One output per input keeps a run short; over a campaign all are drawn.
    const int output = static_cast<int>(size % dravo::kOutputCount);
    auto curve = std::make_unique<dravo::ChannelCurve>();
    dravo::computeChannelCurve(record, output, record.channels[static_cast<std::size_t>(output)].bypass == 1, *curve);
    DroppedRequests requests;
    dravo::SetReadCurProfileToMCU(requests, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const dravo::fuzz::ScratchDir scratch;
    const std::string path = scratch.write("profile", data, size);

    auto live = std::make_unique<dravo::SenceConfig>();
    if (dravo::loadSceneProfile(path, *live).ok())
        useAccepted(*live, size);

    auto wholeLive = std::make_unique<dravo::SenceConfig>();
    auto scenes = std::make_unique<dravo::SceneRecords>();
    auto names = std::make_unique<dravo::SceneNameTable>();
    if (dravo::loadWholeProfile(path, *wholeLive, *scenes, *names).ok()) {
        useAccepted(*wholeLive, size);
        for (const dravo::SenceConfig& scene : *scenes)
            useAccepted(scene, size);
    }
    return 0;
}
