/*
 * Copies the firmware images embedded as Qt resources into a fresh temporary folder, so the update
 * windows get ordinary file paths to write from. ExtractPackagedFirmware first copies the loose
 * controller and flash images that exist, then the vendor's archive if present, which either
 * becomes the controller file or is unpacked and sorted by file kind. The folder outlives the
 * call, and the caller must later pass the result to RemovePackagedFirmware to delete it. Whether
 * the package may be offered at all is a separate, build-time question answered by
 * PackagedFirmwareFits.
 */
#include "PackagedFirmware.h"

#include "DownloadTool.h"
#include "FirmwareFile.h"
#include "Log.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

// The resource lives in a static library: name it so the linker keeps it.
static void initPackagedFirmwareResource()
{
    Q_INIT_RESOURCE(packaged_firmware);
}

namespace dravo {
namespace {

// Embedded by the build (packaged_firmware.qrc): the stand-in update files,
// or the vendor's archive.
constexpr const char* kControllerResource = ":/packaged_firmware/Dravo-8.12_MCU_UPG.bin";
constexpr const char* kFlashResource = ":/packaged_firmware/Dravo-8.12_FLASH_UPG.bin";
constexpr const char* kVendorArchiveResource = ":/packaged_firmware/MCU_UPG.bin";

// The vendor's archive unpacked: its update files by kind.
bool unpackVendorArchive(const QString& archive, const QString& folder, PackagedFirmwareFiles& files)
{
    // Zero and negative results from UnzipFlat are both treated as failure.
    if (firmware::tool::UnzipFlat(archive.toStdString(), folder.toStdString(), firmware::tool::kArchivePassword) <= 0)
        return false;
    // The scan covers the whole working folder, the copied archive included, and kindFromName
    // alone decides what counts; when several files map to one kind, the last one listed wins.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        const auto kind = firmware::kindFromName(entry.fileName().toStdString());
        if (kind == firmware::FileKind::Controller)
            files.controllerFile = entry.filePath();
        else if (kind == firmware::FileKind::Dsp)
            files.flashFile = entry.filePath();
    }
    // Success here does not promise a controller file; the caller checks for an empty
    // controllerFile afterwards.
    return true;
}

} // namespace

bool PackagedFirmwareIsVendors()
{
#ifdef DRAVO_VENDOR_FIRMWARE
    return true;
#else
    return false;
#endif
}

// A real amplifier is offered the package only when the build carries the vendor's images; the
// simulated one accepts either build.
bool PackagedFirmwareFits(bool simulatedAmplifier)
{
    return PackagedFirmwareIsVendors() || simulatedAmplifier;
}

std::optional<PackagedFirmwareFiles> ExtractPackagedFirmware(QString& error, bool keepArchive)
{
    initPackagedFirmwareResource();
    // QTemporaryDir replaces the XXXXXX with a unique suffix and deletes the folder when it goes
    // out of scope, so every early return below cleans up after itself.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/MCU_UPG-XXXXXX"));
    if (!dir.isValid()) {
        error = QStringLiteral("cannot create a working folder: ") + dir.errorString();
        return std::nullopt;
    }
    PackagedFirmwareFiles files;
    files.folder = dir.path();
    // A resource that the build did not embed is skipped and leaves its field empty.
    const std::pair<const char*, QString*> parts[] = {{kControllerResource, &files.controllerFile},
                                                      {kFlashResource, &files.flashFile}};
    for (const auto& [resource, target] : parts) {
        QFile in(QString::fromLatin1(resource));
        if (!in.exists())
            continue;
        const QString out = dir.filePath(QFileInfo(in.fileName()).fileName());
        if (!in.copy(out)) {
            error = QStringLiteral("cannot write ") + out;
            return std::nullopt;
        }
        // Files copied out of Qt resources keep the resources' read-only permission; owner write
        // is added so the files can be replaced and the folder removed later.
        QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        *target = out;
    }
    QFile vendor(QString::fromLatin1(kVendorArchiveResource));
    if (vendor.exists()) {
        const QString archive = dir.filePath(QStringLiteral("MCU_UPG.bin"));
        if (!vendor.copy(archive)) {
            error = QStringLiteral("cannot write ") + archive;
            return std::nullopt;
        }
        QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // With keepArchive the archive replaces any controller image copied above; unpacking
        // instead writes into the same folder and may overwrite both fields.
        if (keepArchive)
            files.controllerFile = archive;
        else if (!unpackVendorArchive(archive, dir.path(), files)) {
            error = QStringLiteral("the carried firmware archive cannot be unpacked");
            return std::nullopt;
        }
    }
    // The controller file is the only required result; flashFile may stay empty.
    if (files.controllerFile.isEmpty()) {
        error = QStringLiteral("the program carries no controller firmware");
        return std::nullopt;
    }
    // From here the caller owns the folder.
    dir.setAutoRemove(false);
    LogWrite("packaged firmware written to %s\n", files.folder.toUtf8().constData());
    return files;
}

void RemovePackagedFirmware(const PackagedFirmwareFiles& files)
{
    // The empty check matters because QDir with an empty path means the current directory, which
    // would otherwise be removed.
    if (!files.folder.isEmpty())
        QDir(files.folder).removeRecursively();
}

} // namespace dravo
