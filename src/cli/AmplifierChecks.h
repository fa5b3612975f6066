#pragma once
// The checks every command that talks to an amplifier makes, each failure as
// one line on standard error and the command's exit status.
#include "DeviceLink.h"

#include <string>

namespace dravo::cli {

// Why the amplifier could not be opened: kNoDevice or kCannotOpen.
int openFailure(const char* command, const OpenFailure& failure, const std::string& path);

// After a handshake: did it answer, and is it a DRAVO-8.12 running its
// firmware? kOk, kNoAnswer or kWrongModel.
int checkAmplifier(const char* command, bool answered, LinkState& state);

} // namespace dravo::cli
