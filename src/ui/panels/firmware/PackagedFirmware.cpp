#include "PackagedFirmware.h"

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

// Embedded by the build (packaged_firmware.qrc).
constexpr const char* kControllerResource = ":/packaged_firmware/Dravo-8.12_MCU_UPG.bin";
constexpr const char* kFlashResource = ":/packaged_firmware/Dravo-8.12_FLASH_UPG.bin";

} // namespace

bool PackagedFirmwareIsVendors()
{
#ifdef DRAVO_VENDOR_FIRMWARE
    return true;
#else
    return false;
#endif
}

bool PackagedFirmwareFits(bool simulatedAmplifier)
{
    return PackagedFirmwareIsVendors() || simulatedAmplifier;
}

std::optional<PackagedFirmwareFiles> ExtractPackagedFirmware(QString& error)
{
    initPackagedFirmwareResource();
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/MCU_UPG-XXXXXX"));
    if (!dir.isValid()) {
        error = QStringLiteral("cannot create a working folder: ") + dir.errorString();
        return std::nullopt;
    }
    PackagedFirmwareFiles files;
    files.folder = dir.path();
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
        QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        *target = out;
    }
    if (files.controllerFile.isEmpty()) {
        error = QStringLiteral("the program carries no controller firmware");
        return std::nullopt;
    }
    dir.setAutoRemove(false);
    LogWrite("packaged firmware written to %s\n", files.folder.toUtf8().constData());
    return files;
}

void RemovePackagedFirmware(const PackagedFirmwareFiles& files)
{
    if (!files.folder.isEmpty())
        QDir(files.folder).removeRecursively();
}

} // namespace dravo
