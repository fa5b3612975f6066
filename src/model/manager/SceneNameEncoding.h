#pragma once
// The amplifier keeps a scene name as 16 bytes of narrow text in the code
// page of the PC that named it: GBK from a Chinese desktop, Windows-1252 from
// a Western one. One setting says which to speak; every name sent or received
// goes through here. The conversions are glibc's iconv.
#include "SceneNameTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dravo {

enum class SceneNameEncoding : std::uint8_t { Gbk, Cp1252, Utf8 };

struct SceneNameEncodingInfo {
    SceneNameEncoding encoding;
    const char* name;       // as typed on the command line and stored in the settings
    const char* iconvName;  // glibc's name of the code page
};

inline constexpr SceneNameEncodingInfo kSceneNameEncodings[] = {
    {SceneNameEncoding::Gbk, "gbk", "GBK"},
    {SceneNameEncoding::Cp1252, "cp1252", "WINDOWS-1252"},
    {SceneNameEncoding::Utf8, "utf-8", "UTF-8"},
};

// Compared without regard to case; nothing for an unknown name.
std::optional<SceneNameEncoding> sceneNameEncodingNamed(std::string_view name);
const char* sceneNameEncodingName(SceneNameEncoding encoding);

// The device's bytes up to the first zero as UTF-16. Each byte that does not
// start a valid character becomes U+FFFD, so a damaged name is visible as
// such and nothing is refused.
std::u16string decodeSceneName(std::span<const char> bytes, SceneNameEncoding encoding);

enum class SceneNameFit {
    Fits,
    TooManyCharacters,  // more than seven UTF-16 units
    TooManyBytes,       // more than 16 bytes in the code page
    NotInCodePage,      // a character the code page cannot hold (U+FFFD too)
};

struct EncodedSceneName {
    SceneNameFit fit = SceneNameFit::Fits;
    SceneNameField bytes{};  // zero-filled; set only when the name fits
};

// The name in the code page, refused whole when it does not fit: a name is
// never cut in the middle of a character nor sent with a guess in it.
EncodedSceneName encodeSceneName(std::u16string_view name, SceneNameEncoding encoding);

// For names that must go out anyway (a whole-configuration profile sent to
// the amplifier): a character the code page lacks becomes '?', and the name
// ends before the first character that would pass 16 bytes.
SceneNameField encodeSceneNameLossy(std::u16string_view name, SceneNameEncoding encoding);

// --- The setting, "sceneNameEncoding" in section "config" of the settings file ---

inline constexpr const char* kSceneNameEncodingKey = "sceneNameEncoding";

// The stored choice; without one (or with an unknown value), GBK when the
// stored language is Chinese ("lan" = 1), else Windows-1252.
SceneNameEncoding StoredSceneNameEncoding(const std::filesystem::path& settingsFile);
bool StoreSceneNameEncoding(const std::filesystem::path& settingsFile, SceneNameEncoding encoding);

} // namespace dravo
