#pragma once
// The firmware this program carries (1.33) and where it may be offered.
// A build without the vendor's images carries stand-in images that only the
// simulated amplifier understands; they are never offered to a real one.
#include <QString>

#include <optional>

namespace dravo {

struct PackagedFirmwareFiles {
    QString folder;          // the working folder they were written to
    QString controllerFile;  // stage 1 (for the vendor's tool: the archive itself)
    QString flashFile;       // stage 2; empty when the package has none
};

// True when the package was built from the vendor's archive.
bool PackagedFirmwareIsVendors();
// Whether the package may be offered to this amplifier.
bool PackagedFirmwareFits(bool simulatedAmplifier);
// Writes the package's update files into a fresh working folder below the
// temporary folder ($TMPDIR or /tmp); nothing on failure (`error` says why).
// The vendor's archive is unpacked with the program's password, unless
// `keepArchive` (the vendor's tool unpacks it itself).
std::optional<PackagedFirmwareFiles> ExtractPackagedFirmware(QString& error, bool keepArchive = false);
// Removes the working folder and everything in it.
void RemovePackagedFirmware(const PackagedFirmwareFiles& files);

} // namespace dravo
