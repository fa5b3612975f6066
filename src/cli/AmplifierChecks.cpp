/*
 * Turns the two ways a command can fail to reach a usable amplifier into one line on standard
 * error and an exit code. openFailure maps why the device could not be opened. checkAmplifier
 * judges the handshake result and the mode and model that the link state holds afterwards, so it
 * is called after Hand_Connect.
 */
#include "AmplifierChecks.h"

#include "CliCommands.h"
#include "ProductInfo.h"

#include <cstdio>

namespace dravo::cli {

int openFailure(const char* command, const OpenFailure& failure, const std::string& path)
{
    // An empty path means the default device was sought, so the message names it generically.
    const char* what = path.empty() ? "the amplifier" : path.c_str();
    switch (failure.error) {
    case OpenError::NotFound:
        std::fprintf(stderr, "dravo-cli %s: no amplifier found%s%s\n", command, path.empty() ? "" : " at ",
                     path.c_str());
        return kNoDevice;
    case OpenError::PermissionDenied:
        std::fprintf(stderr, "dravo-cli %s: permission denied opening %s: %s\n", command, what,
                     failure.message.c_str());
        return kCannotOpen;
    default:
        std::fprintf(stderr, "dravo-cli %s: cannot open %s%s%s\n", command, what, failure.message.empty() ? "" : ": ",
                     failure.message.c_str());
        return kCannotOpen;
    }
}

int checkAmplifier(const char* command, bool answered, LinkState& state)
{
    if (!answered) {
        std::fprintf(stderr, "dravo-cli %s: the device did not answer the handshake\n", command);
        return kNoAnswer;
    }
    // Only mode 1 counts as running firmware; any other value is reported as the loader with
    // kWrongModel.
    if (state.mcuIsNormalMode.load() != 1) {
        std::fprintf(stderr, "dravo-cli %s: the amplifier is in its loader (firmware update mode)\n", command);
        return kWrongModel;
    }
    if (state.reportedModel.load() != kModelId) {
        std::fprintf(stderr, "dravo-cli %s: wrong model %d (this program tunes the %s, model %d)\n", command,
                     state.reportedModel.load(), kModelName, kModelId);
        return kWrongModel;
    }
    return kOk;
}

} // namespace dravo::cli
