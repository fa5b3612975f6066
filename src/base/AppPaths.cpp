/*
 * Resolves the program's folders from the XDG variables and HOME, and adds small file checks on
 * top of them. xdgDir backs configDir, stateDir and dataDir. settingsFile, presenceSwitch and
 * StartDiagnosticLog build on these folders and on ensureWritableDir, which reports problems to
 * the log.
 */
#include "AppPaths.h"

#include "Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace dravo::paths {
namespace {

constexpr const char* kAppFolder = "dravo-tune";

std::filesystem::path xdgDir(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    // Only an absolute value counts. An empty or relative one falls back to the folder under home.
    if (value && *value == '/')
        return std::filesystem::path(value) / kAppFolder;
    return homeDir() / fallbackUnderHome / kAppFolder;
}

bool present(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code form never throws, so a path that cannot be checked counts as absent.
    return std::filesystem::exists(file, error);
}

} // namespace

std::filesystem::path homeDir()
{
    const char* home = std::getenv("HOME");
    return (home && *home) ? std::filesystem::path(home) : std::filesystem::path("/");
}

std::filesystem::path configDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path stateDir() { return xdgDir("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path dataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path autoSaveDir() { return dataDir() / "autoSave"; }

std::filesystem::path settingsFile()
{
    const std::filesystem::path file = configDir() / "tavrel.ini";
    if (present(file))
        return file;
    // Earlier versions kept the file directly in the configuration folder.
    const std::filesystem::path legacy = configDir().parent_path() / "tavrel.ini";
    // Once copied, the new file is found first on later calls, so the copy happens once. A failed
    // copy is logged, and the new path is returned even though it is missing.
    if (present(legacy) && ensureWritableDir(configDir())) {
        std::error_code error;
        std::filesystem::copy_file(legacy, file, error);
        if (error)
            LogWrite("copy %s to %s failed: %s\n", legacy.c_str(), file.c_str(), error.message().c_str());
    }
    return file;
}

bool presenceSwitch(const char* name)
{
    if (present(configDir() / name))
        return true;
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    // If the working directory cannot be read, the switch stays off there.
    return !error && present(cwd / name);
}

bool ensureWritableDir(const std::filesystem::path& dir, std::string* why)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::string reason;
    // Checked in order: creation (no error when the folder already exists), then that the path is
    // a folder and not a file, then write access for this process.
    if (error)
        reason = error.message();
    else if (!std::filesystem::is_directory(dir, error))
        reason = "not a folder";
    else if (::access(dir.c_str(), W_OK) != 0)
        reason = std::strerror(errno);
    if (reason.empty())
        return true;
    LogWrite("folder %s cannot be used: %s\n", dir.c_str(), reason.c_str());
    if (why)
        *why = reason;
    return false;
}

bool StartDiagnosticLog()
{
    if (!presenceSwitch("savelog.ini"))
        return false;
    const std::filesystem::path file = stateDir() / "save.log";
    std::string why;
    const bool usable = ensureWritableDir(stateDir(), &why);
    // The log is started even when the folder cannot be used; the next line says which case
    // applies.
    LogStartupAt(true, file);
    if (usable)
        LogWrite("log file: %s\n", file.c_str());
    else
        LogWrite("log file %s cannot be written (%s): the log goes to the console only\n", file.c_str(), why.c_str());
    return true;
}

} // namespace dravo::paths
