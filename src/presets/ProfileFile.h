#pragma once
// Profile files as whole texts. Writing goes to a temporary file in the same
// folder that replaces the target only once it is complete, so a failed or
// interrupted save never leaves a cut-off profile where the old one was.
#include <cstdint>
#include <string>

namespace dravo {

// No profile comes near this size (a whole configuration is about 300 KiB);
// a larger file is refused before it is read.
inline constexpr std::int64_t kMaxProfileFileBytes = 16 * 1024 * 1024;

enum class FileRead { Ok, CannotOpen, TooLarge };

// The whole file into `text`; CannotOpen when it cannot be opened or read to
// its end, TooLarge past kMaxProfileFileBytes.
FileRead readProfileFile(const std::string& path, std::string& text);

// True when `text` is in place under `path`.
bool writeProfileFile(const std::string& path, const std::string& text);

} // namespace dravo
