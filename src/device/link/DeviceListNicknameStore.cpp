/*
 * Keeps device nicknames in the INI settings file under a key hashed from the display name,
 * loading the whole file on each call.
 */
#include "DeviceListNicknameStore.h"

#include "DeviceListNaming.h"
#include "AppPaths.h"
#include "IniFile.h"
#include "Log.h"

#include <cstdlib>
#include <system_error>

namespace dravo {
namespace {

constexpr const char* kNicknameSection = "DeviceNickNames";
constexpr const char* kMappingSection = "DeviceMappings";
constexpr std::size_t kMappingMaxUnits = 127;

} // namespace

std::filesystem::path defaultSettingsFile()
{
    return paths::settingsFile();
}

std::string NicknameStore::nickname(const std::string& displayName) const
{
    const IniFile ini = IniFile::load(mFile);
    const auto stored = ini.get(kNicknameSection, deviceNicknameKey(displayName));
    // A missing key gives the display name itself, cut to the same 63-unit limit as a typed
    // nickname.
    return cutToUnits(stored ? *stored : displayName, kDeviceNameMaxUnits);
}

bool NicknameStore::save(const std::string& displayName, const std::string& nickname) const
{
    const std::string key = deviceNicknameKey(displayName);
    IniFile ini = IniFile::load(mFile);
    ini.set(kNicknameSection, key, nickname);
    // The second section pairs the key with its display name, which the hash alone does not give
    // back.
    ini.set(kMappingSection, key, cutToUnits(displayName + "|" + nickname, kMappingMaxUnits));
    if (ini.save(mFile))
        return true;
    LogWrite("save device nickname to %s failed\n", mFile.string().c_str());
    return false;
}

} // namespace dravo
