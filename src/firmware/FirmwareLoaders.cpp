// Loading update files into the upgrade's image buffers, with the log lines
// a support engineer reads to see why a file was turned down.
#include "FirmwareUpgrade.h"

#include "DeviceLink.h"
#include "Log.h"
#include "UpgradeStatus.h"

namespace dravo::firmware {
namespace {

// Logs the path together with the line where the macro is used, so each rejection point leaves its
// own log entry.
#define LOG_INVALID(path) LogWrite("return UPG_FILE_INVALID %s %d\n", (path).c_str(), __LINE__)

} // namespace

// Clear plus shrink_to_fit releases the buffers' memory, not just their contents. Both images go
// together, even when only one was being loaded.
void FirmwareUpgrade::freeImages()
{
    mMcuImage.clear();
    mMcuImage.shrink_to_fit();
    mDspImage.clear();
    mDspImage.shrink_to_fit();
}

// Logs the caller's name when the link is not connected, so the log shows which loader refused.
bool FirmwareUpgrade::requireDevice(const char* who)
{
    if (mLink.IsConnected())
        return true;
    LogWrite("%s return USB disconnected!\n", who);
    return false;
}

// Reads the file whole, up to 1 MiB, and splits it into one container. The image is kept only when
// FW_ID is the controller id, the model matches the one given at construction and the checksums
// agree. A failure to open returns 1; a file over the limit or a read error returns 2. The caller
// sets the upgrade type.
std::uint8_t FirmwareUpgrade::CopyFileToBuffer(const std::string& path)
{
    LogWrite("CopyFileToBuffer\n");
    std::vector<std::uint8_t> bytes;
    const ReadOutcome outcome = readFileLimited(path, kMaxSingleFileSize, bytes);
    if (outcome == ReadOutcome::CannotOpen)
        return UPG_FILE_CANNOT_OPEN;
    LogWrite("Open file %s success!\n", path.c_str());
    if (outcome != ReadOutcome::Ok) {
        LOG_INVALID(path);
        return UPG_FILE_INVALID;
    }
    const auto c = readContainer(bytes);
    if (!c) {
        LOG_INVALID(path);
        return UPG_FILE_INVALID;
    }
    LogWrite("cal MCU encrypt_checksum=0x%x!\n", c->computedChecksum);
    LogWrite("encrypt_checksum=0x%x!\n", c->storedChecksum);
    mFwId = c->fwId;
    mFwModelId = c->modelId;
    LogWrite("noCheckID=false, FW_ID=0x%x, FW_MODEL_ID=0x%x, pc_model_id=0x%x\n", c->fwId, c->modelId,
             static_cast<unsigned>(mModelId));
    if (c->fwId == kFwIdController && c->modelId == mModelId && c->checksumMatches()) {
        mMcuImage = c->image;
        // The remaining count starts at the full size because controller blocks go from the end
        // towards the start, counting this down to 0.
        mMcuRemaining = static_cast<std::uint32_t>(mMcuImage.size());
        mMcuHead = c->head;
        LogWrite("UPG_FILE_VALID\n");
        return UPG_FILE_VALID;
    }
    freeImages();
    LOG_INVALID(path);
    return UPG_FILE_INVALID;
}

// The type and status are set before the file is read, so they stay set when loading fails. The
// type later picks the controller image and its requests.
std::uint8_t FirmwareUpgrade::MCUUpgParsingFile(const std::string& path)
{
    if (!requireDevice("MCUUpgParsingFile"))
        return UPG_CONNECT_FAIL;
    mUpgradeType = UPG_TYPE_MCU;
    mLink.State().sysUpgStatus.store(UPG_STATUS_MCU_LOADED);
    return CopyFileToBuffer(path);
}

// Works as the controller loader does, but the bootloader type selects the loader's own enter,
// start, block and finish requests.
std::uint8_t FirmwareUpgrade::MCUUpgBLParsingFile(const std::string& path)
{
    if (!requireDevice("MCUUpgBLParsingFile"))
        return UPG_CONNECT_FAIL;
    mUpgradeType = UPG_TYPE_MCU_BL;
    mLink.State().sysUpgStatus.store(UPG_STATUS_MCU_LOADED);
    return CopyFileToBuffer(path);
}

// Loads a DSP container. Unlike the controller path, it does not check FW_ID and leaves the
// controller's remaining count alone.
std::uint8_t FirmwareUpgrade::FlashUpgParsingFile(const std::string& path)
{
    LogWrite("FlashUpgParsingFile!\n");
    if (!requireDevice("FlashUpgParsingFile"))
        return UPG_CONNECT_FAIL;
    mUpgradeType = UPG_TYPE_DSP;
    mLink.State().sysUpgStatus.store(UPG_START);
    std::vector<std::uint8_t> bytes;
    const ReadOutcome outcome = readFileLimited(path, kMaxSingleFileSize, bytes);
    if (outcome == ReadOutcome::CannotOpen) {
        LogWrite("Error: Open file %s error!\n", path.c_str());
        return UPG_FILE_CANNOT_OPEN;
    }
    LogWrite("Open file %s success!\n", path.c_str());
    if (outcome != ReadOutcome::Ok) {
        LOG_INVALID(path);
        return UPG_FILE_INVALID;
    }
    // Drops whatever the link's receive ring holds once the file has been read, before the
    // container is checked.
    mLink.Receiver().clearRing();
    LogWrite("%s file size is %ld\n", path.c_str(), static_cast<long>(bytes.size()));
    const auto c = readContainer(bytes);
    if (!c) {
        LOG_INVALID(path);
        return UPG_FILE_INVALID;
    }
    LogWrite("cal FLASH checksum=0x%x!\n", c->computedChecksum);
    LogWrite("encrypt_checksum=0x%x!\n", c->storedChecksum);
    mFwId = c->fwId;
    mFwModelId = c->modelId;
    // The DSP file's FW_ID is not checked: files in the field carry either.
    if (c->modelId == mModelId && c->checksumMatches()) {
        mDspImage = c->image;
        mDspHead = c->head;
        LogWrite("FlashUpgParsingFile return ok!\n");
        return UPG_FILE_VALID;
    }
    freeImages();
    LOG_INVALID(path);
    return UPG_FILE_INVALID;
}

// Loads a merged file of up to 2 MiB. A file that cannot be opened, is too large or cannot be read
// all return 2, and no device check is made here. Only the first two index sizes are used: the
// controller part, then the DSP part, each cut off in turn from the first offset. Both images end
// up loaded, but the type is set to DSP.
std::uint8_t FirmwareUpgrade::ParsingUpgFWFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const ReadOutcome outcome = readFileLimited(path, kMaxMergedFileSize, bytes);
    if (outcome == ReadOutcome::CannotOpen)
        return UPG_FILE_INVALID;
    LogWrite("Open file %s success!\n", path.c_str());
    if (outcome == ReadOutcome::ReadError) {
        LogWrite("read FW error!\n");
        return UPG_FILE_INVALID;
    }
    if (outcome == ReadOutcome::TooLarge)
        return UPG_FILE_INVALID;
    LogWrite("head is 0x%x, 0x%x\n", bytes.size() > 0 ? bytes[0] : 0, bytes.size() > 1 ? bytes[1] : 0);
    const auto index = readMergedIndex(bytes);
    if (!index) {
        LogWrite("upg FW not match!\n");
        return UPG_FILE_INVALID;
    }
    LogWrite("totalFW=%d\n", static_cast<int>(index->sizes.size()));
    for (std::size_t i = 0; i < index->sizes.size(); ++i)
        LogWrite("FWSize[%d]=0x%x\n", static_cast<int>(i), index->sizes[i]);
    // Both images are needed; an index naming fewer, or sizes that reach past
    // the end, cannot be what the vendor built.
    if (index->sizes.size() < 2) {
        LOG_INVALID(path);
        return UPG_FILE_INVALID;
    }
    std::size_t offset = index->firstOffset;
    // The fit test cannot wrap, because offset only grows by sizes already checked to fit.
    // Example: a file of 1000 bytes with first offset 9 and sizes 400 and 591. 400 ≤ 991 moves
    // offset to 409, then 591 ≤ 591 moves it to 1000.
    auto take = [&](std::uint32_t size) -> std::optional<Container> {
        if (size < kContainerOverhead || size > bytes.size() - offset)
            return std::nullopt;
        auto c = readContainer(std::span(bytes).subspan(offset, size));
        offset += size;
        return c;
    };

    const auto mcu = take(index->sizes[0]);
    if (mcu) {
        LogWrite("MCU cal encrypt_checksum=0x%x!\n", mcu->computedChecksum);
        LogWrite("MCU encrypt_checksum=0x%x!\n", mcu->storedChecksum);
    }
    // A container that did not fit and one with the wrong ids or sum both log the same checksum
    // line.
    if (!mcu || mcu->fwId != kFwIdController || mcu->modelId != mModelId || !mcu->checksumMatches()) {
        LogWrite("MCU checksum error!\n");
        freeImages();
        return UPG_FILE_INVALID;
    }
    // Kept before the DSP part is checked; a DSP failure frees it again.
    mMcuImage = mcu->image;
    mMcuRemaining = static_cast<std::uint32_t>(mMcuImage.size());
    mMcuHead = mcu->head;

    const auto dsp = take(index->sizes[1]);
    if (dsp) {
        LogWrite("dspsize=0x%x\n", static_cast<unsigned>(dsp->image.size()));
        LogWrite("cal DSP encrypt_checksum=0x%x!\n", dsp->computedChecksum);
        LogWrite("dsp encrypt_checksum=0x%x!\n", dsp->storedChecksum);
    }
    if (!dsp || dsp->fwId != kFwIdDsp || dsp->modelId != mModelId || !dsp->checksumMatches()) {
        LogWrite("DSP checksum error!\n");
        freeImages();
        return UPG_FILE_INVALID;
    }
    mDspImage = dsp->image;
    mDspHead = dsp->head;
    // The ids kept afterwards are the DSP container's.
    mFwId = dsp->fwId;
    mFwModelId = dsp->modelId;
    mUpgradeType = UPG_TYPE_DSP;
    return UPG_FILE_VALID;
}

// Bootloader, DSP and controller names go to loaders that first require a connected device. The
// merged loader does not, and an unknown kind is invalid.
std::uint8_t FirmwareUpgrade::loadByName(FileKind kind, const std::string& path)
{
    switch (kind) {
    case FileKind::Bootloader:
        LogWrite("before MCUUpgBLParsingFile\n");
        return MCUUpgBLParsingFile(path);
    case FileKind::Dsp:
        LogWrite("before FlashUpgParsingFile\n");
        return FlashUpgParsingFile(path);
    case FileKind::Controller:
        LogWrite("before MCUUpgParsingFile\n");
        return MCUUpgParsingFile(path);
    case FileKind::Merged:
        LogWrite("before ParsingUpgFWFile\n");
        return ParsingUpgFWFile(path);
    case FileKind::Unknown:
        break;
    }
    return UPG_FILE_INVALID;
}

} // namespace dravo::firmware
