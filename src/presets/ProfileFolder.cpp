/*
 * Chooses the folder profile dialogs start in from the remembered profile_folder setting, else
 * Documents, else home, and stores the folder of each chosen profile under that key in the
 * settings file.
 */
#include "ProfileFolder.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "Log.h"

#include <system_error>

namespace dravo {
namespace {

constexpr const char* kProfileFolderKey = "profile_folder";

bool isFolder(const std::filesystem::path& dir)
{
    std::error_code error;
    // The error_code overload reports a missing or unreachable path as false instead of throwing.
    return std::filesystem::is_directory(dir, error);
}

} // namespace

std::filesystem::path ProfileStartFolder(const std::filesystem::path& settingsFile)
{
    const auto remembered = IniFile::load(settingsFile).get(kConfigSection, kProfileFolderKey);
    // A folder on a stick that is no longer plugged in is passed over.
    if (remembered && !remembered->empty() && isFolder(*remembered))
        return *remembered;
    const std::filesystem::path documents = paths::homeDir() / "Documents";
    return isFolder(documents) ? documents : paths::homeDir();
}

void RememberProfileFolder(const std::filesystem::path& settingsFile, const std::filesystem::path& chosenFile)
{
    const std::filesystem::path folder = chosenFile.parent_path();
    // A bare file name has no parent folder, and then nothing is stored.
    if (folder.empty())
        return;
    IniFile ini = IniFile::load(settingsFile);
    ini.set(kConfigSection, kProfileFolderKey, folder.string());
    if (!ini.save(settingsFile))
        LogWrite("remember profile folder in %s failed\n", settingsFile.c_str());
}

} // namespace dravo
