/*
 * Opens the amplifier, runs the handshake, and prints the model and firmware version, or the
 * reason the device cannot be used. The model comes from the handshake record that
 * HandshakeCatcher keeps from the reading thread. The handshake result, the record and the mode
 * are all read before the link is closed, so the checks that follow work on these copies.
 */
#include "AmplifierChecks.h"
#include "CliCommands.h"
#include "CommandCodes.h"
#include "DeviceLink.h"
#include "HandshakeCatcher.h"
#include "MessageIds.h"
#include "ProductInfo.h"
#include "Records.h"

#include <cstdio>
#include <mutex>
#include <optional>

namespace dravo::cli {
int probe(const std::vector<std::string>& args)
{
    std::string path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size()) {
            path = args[++i];
        } else {
            std::fprintf(stderr, "dravo-cli probe: unexpected argument '%s'\n", args[i].c_str());
            return kUsage;
        }
    }

    DeviceLink link(makeDefaultBackend());
    HandshakeCatcher catcher;
    link.SetTarget(Target::Main, &catcher);

    link.OpenHIDDevice(path);
    if (!link.IsConnected())
        return openFailure("probe", link.LastOpenError(), path);

    link.PC_Connect(1);
    const bool answered = link.Hand_Connect();
    const auto handshake = catcher.handshake();
    const bool normalMode = link.State().mcuIsNormalMode.load() != 0;
    link.CloseHIDDevice(true);
    // Unregistered before catcher goes out of scope, because the link holds a pointer to it.
    link.SetTarget(Target::Main, nullptr);

    if (!answered) {
        std::fprintf(stderr, "dravo-cli probe: the device did not answer the handshake\n");
        return kNoAnswer;
    }
    // Checked before the record, so a loader is reported as a loader even when no handshake record
    // arrived.
    if (!normalMode) {
        std::fprintf(stderr, "dravo-cli probe: the amplifier is in its loader (firmware update mode)\n");
        return kWrongModel;
    }
    if (!handshake) {
        std::fprintf(stderr, "dravo-cli probe: the device answered, but not with a handshake\n");
        return kNoAnswer;
    }
    if (handshake->model != kModelId) {
        std::fprintf(stderr, "dravo-cli probe: wrong model %d (this program tunes the %s, model %d)\n",
                     handshake->model, kModelName, kModelId);
        return kWrongModel;
    }
    std::printf("model %d (%s)\nfirmware version %d.%d\n", handshake->model, kModelName, handshake->master,
                handshake->slave);
    return kOk;
}

} // namespace dravo::cli
