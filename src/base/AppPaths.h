#pragma once
// Where the program keeps its files on Linux. It never uses or changes the
// working directory for its own files: started from a desktop launcher the
// working directory is the home folder or "/".
//
//   settings and presence switches  $XDG_CONFIG_HOME/dravo-tune  (~/.config/dravo-tune)
//   diagnostic log                  $XDG_STATE_HOME/dravo-tune   (~/.local/state/dravo-tune)
//   auto-saved profiles             $XDG_DATA_HOME/dravo-tune/autoSave
//
// A relative XDG variable is ignored, as the XDG rules say.
#include <filesystem>
#include <string>

namespace dravo::paths {

std::filesystem::path configDir();
std::filesystem::path stateDir();
std::filesystem::path dataDir();
std::filesystem::path autoSaveDir();

// "tavrel.ini" in configDir(). A file left at the older place
// (~/.config/tavrel.ini) is copied over once, so no nickname is lost.
std::filesystem::path settingsFile();

// The home folder ($HOME), or "/" when it is not set.
std::filesystem::path homeDir();

// A presence switch ("savelog.ini", "debug.ini", "noForceUpdate.ini") is on
// when the file exists in configDir(), or in the working directory (the
// habit of users coming from Windows).
bool presenceSwitch(const char* name);

// Creates `dir` and its parents when missing and checks it can be written.
// On failure, `why` (when given) says what went wrong and the log names the
// folder; the caller decides what to tell the user.
bool ensureWritableDir(const std::filesystem::path& dir, std::string* why = nullptr);

// Turns the diagnostic log on when "savelog.ini" is present (see
// presenceSwitch) and writes it to stateDir()/"save.log"; the first line
// after the header names the file. Returns whether the log is on.
bool StartDiagnosticLog();

} // namespace dravo::paths
