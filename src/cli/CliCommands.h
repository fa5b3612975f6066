#pragma once
// The commands of dravo-cli. Each returns the process exit code; failures
// print one line on standard error.
#include <string>
#include <vector>

namespace dravo::cli {

enum ExitCode {
    kOk = 0,
    kUsage = 1,
    kNoDevice = 2,
    kCannotOpen = 3,
    kNoAnswer = 4,
    kWrongModel = 5,
    kBadProfile = 6,
    kCannotWrite = 7,
    kRefused = 8,  // a scene name that does not fit or is taken, an empty scene
    kBadFirmware = 9,
    kUpgradeFailed = 10,
    kDeclined = 11,
};

int devices(const std::vector<std::string>& args);
int probe(const std::vector<std::string>& args);
// Profile files (ProfileCommands.cpp).
int save(const std::vector<std::string>& args);
int load(const std::vector<std::string>& args);
int curve(const std::vector<std::string>& args);
// Every value that differs between two profiles (DiffCommand.cpp).
int diff(const std::vector<std::string>& args);
// The amplifier's stored scenes (SceneCommands.cpp).
int scenes(const std::vector<std::string>& args);
int scene(const std::vector<std::string>& args);
// Firmware update files (FirmwareCommands.cpp).
int firmware(const std::vector<std::string>& args);

} // namespace dravo::cli
