#pragma once
// The folder the profile dialogs open in: the one the user last picked a
// profile in, else ~/Documents when there is one, else the home folder.
// Never the working directory, which for a program started from a desktop
// launcher is the home folder or "/".
#include <filesystem>

namespace dravo {

std::filesystem::path ProfileStartFolder(const std::filesystem::path& settingsFile);

// Remembers the folder of `chosenFile` for the next dialog.
void RememberProfileFolder(const std::filesystem::path& settingsFile, const std::filesystem::path& chosenFile);

} // namespace dravo
