/*
 * Recognises amplifier firmware update files and checks them before they are flashed. kindFromName
 * picks the kind from the upper-cased file name. checkFile then reads the file under that kind's
 * size limit and either parses one container or walks a merged file's index to its controller and
 * DSP containers. Each container is checked for FW_ID, model and byte-sum checksum, and the first
 * problem found becomes the FileCheck reason; parts read up to that point stay in the result for
 * display.
 */
#include "FirmwareFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace dravo::firmware {
namespace {

struct NameRule {
    const char* part;
    FileKind kind;
};

// The order matters: "MCU_UPG.BIN" would also match a name that holds
// "BL_UPG.BIN" only if it came first.
constexpr NameRule kNameRules[] = {
    {"BL_UPG.BIN", FileKind::Bootloader},
    {"FLASH_UPG.BIN", FileKind::Dsp},
    {"MCU_UPG.BIN", FileKind::Controller},
    {"UPG_FW.BIN", FileKind::Merged},
};

// Most significant byte first: bytes 01 02 03 04 give 0x01020304.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

FileCheck::Part partOf(const char* role, const Container& c)
{
    return {role, c.fwId, c.modelId, c.image.size(), c.storedChecksum, c.computedChecksum};
}

// Why a container is not the wanted one; empty when it is.
std::string containerProblem(const Container& c, std::optional<std::uint8_t> wantedId, int modelId)
{
    char text[96];
    // The checks run in a fixed order (FW_ID, then model, then checksum) and only the first
    // failure is reported; an empty wantedId skips the FW_ID check.
    if (wantedId && c.fwId != *wantedId) {
        std::snprintf(text, sizeof text, "FW_ID is %u, expected %u", c.fwId, *wantedId);
        return text;
    }
    if (c.modelId != modelId) {
        std::snprintf(text, sizeof text, "made for model %u, not %d", c.modelId, modelId);
        return text;
    }
    if (!c.checksumMatches()) {
        std::snprintf(text, sizeof text, "checksum 0x%08x stored, 0x%08x computed", c.storedChecksum,
                      c.computedChecksum);
        return text;
    }
    return {};
}

} // namespace

// Splits at the last forward slash or backslash, so Windows paths work too; the unsigned char cast
// keeps toupper defined for bytes above 127. Example: "fw\a_mcu_upg.bin" gives "A_MCU_UPG.BIN".
std::string upperBaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

FileKind kindFromName(const std::string& path)
{
    const std::string name = upperBaseName(path);
    // This is a substring match, so a name such as "V2_MCU_UPG.BIN" still counts; the first rule
    // in table order wins.
    for (const NameRule& rule : kNameRules)
        if (name.find(rule.part) != std::string::npos)
            return rule.kind;
    return FileKind::Unknown;
}

const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Bootloader: return "bootloader";
    case FileKind::Dsp: return "DSP";
    case FileKind::Controller: return "controller application";
    case FileKind::Merged: return "merged";
    case FileKind::Unknown: break;
    }
    return "unknown";
}

// The sum wraps modulo 2^32 on overflow.
std::uint32_t byteSum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    return sum;
}

// Layout: FW_ID at byte 0, model at byte 1, four head bytes at 2 to 5, then the image, with a
// big-endian checksum in the last four bytes. The computed checksum sums every byte before those
// four, ids and head included.
std::optional<Container> readContainer(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kContainerOverhead)
        return std::nullopt;
    const std::size_t n = bytes.size() - kContainerOverhead;
    Container c;
    c.fwId = bytes[0];
    c.modelId = bytes[1];
    std::copy_n(bytes.begin() + 2, 4, c.head.begin());
    c.image.assign(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(n));
    c.computedChecksum = byteSum(bytes.first(bytes.size() - 4));
    c.storedChecksum = bigEndian32(bytes.data() + bytes.size() - 4);
    return c;
}

std::optional<MergedIndex> readMergedIndex(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 3 || (bytes[0] != kMergedHeadMark && bytes[1] != kMergedHeadMark))
        return std::nullopt;
    MergedIndex index;
    // Byte 2 counts the images, and each image has a big-endian 32-bit size after it. The first
    // image therefore starts at 3 + 4 × count, for example 11 for two images.
    const std::size_t count = bytes[2];
    index.firstOffset = 3 + 4 * count;
    // Rejecting a table longer than the file keeps the size reads below inside the buffer.
    if (index.firstOffset > bytes.size())
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        index.sizes.push_back(bigEndian32(bytes.data() + 3 + 4 * i));
    return index;
}

ReadOutcome readFileLimited(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out)
{
    out.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return ReadOutcome::CannotOpen;
    // The size comes from seeking to the end and is compared with the limit before anything is
    // allocated.
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return ReadOutcome::ReadError;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return ReadOutcome::ReadError;
    if (static_cast<unsigned long>(size) > limit)
        return ReadOutcome::TooLarge;
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips fread and counts as read. On a short read out is cleared, so no partial
    // data is left in it.
    if (!out.empty() && std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
        out.clear();
        return ReadOutcome::ReadError;
    }
    return ReadOutcome::Ok;
}

FileCheck checkFile(const std::string& path, int modelId)
{
    FileCheck check;
    check.kind = kindFromName(path);
    if (check.kind == FileKind::Unknown) {
        check.reason = "the name is none of *MCU_UPG.BIN, *BL_UPG.BIN, *FLASH_UPG.BIN, *UPG_FW.BIN";
        return check;
    }
    const std::size_t limit = check.kind == FileKind::Merged ? kMaxMergedFileSize : kMaxSingleFileSize;
    std::vector<std::uint8_t> file;
    const ReadOutcome outcome = readFileLimited(path, limit, file);
    if (outcome != ReadOutcome::Ok) {
        // opened is true for TooLarge and ReadError because fopen succeeded.
        check.opened = outcome != ReadOutcome::CannotOpen;
        check.reason = outcome == ReadOutcome::TooLarge ? "larger than " + std::to_string(limit) + " bytes"
                                                        : "cannot be read";
        return check;
    }
    const std::vector<std::uint8_t>* bytes = &file;
    check.opened = true;
    check.fileSize = bytes->size();

    if (check.kind != FileKind::Merged) {
        const auto c = readContainer(*bytes);
        if (!c) {
            check.reason = "shorter than a container (14 bytes)";
            return check;
        }
        const bool dsp = check.kind == FileKind::Dsp;
        check.parts.push_back(partOf(dsp ? "DSP" : check.kind == FileKind::Bootloader ? "bootloader" : "controller", *c));
        // The DSP file's FW_ID is not looked at by the loader either.
        check.reason = containerProblem(*c, dsp ? std::nullopt : std::optional<std::uint8_t>(kFwIdController), modelId);
        check.valid = check.reason.empty();
        return check;
    }

    const auto index = readMergedIndex(*bytes);
    if (!index) {
        check.reason = "not a merged firmware file (head not marked 0x73)";
        return check;
    }
    if (index->sizes.size() < 2) {
        check.reason = "holds fewer than two images";
        return check;
    }
    std::size_t offset = index->firstOffset;
    constexpr std::pair<const char*, std::uint8_t> kParts[] = {{"controller", kFwIdController}, {"DSP", kFwIdDsp}};
    // Only the first two index entries are read, controller then DSP, each container directly
    // after the one before; further entries are ignored.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t size = index->sizes[i];
        // offset never exceeds the file size here, because firstOffset was checked and each step
        // adds a size that fitted, so the subtraction cannot wrap. The lower bound makes the
        // readContainer call below always succeed.
        if (size < kContainerOverhead || size > bytes->size() - offset) {
            check.reason = std::string(kParts[i].first) + " image size reaches past the end of the file";
            return check;
        }
        const Container c = *readContainer(std::span(*bytes).subspan(offset, size));
        check.parts.push_back(partOf(kParts[i].first, c));
        const std::string problem = containerProblem(c, kParts[i].second, modelId);
        if (!problem.empty()) {
            check.reason = std::string(kParts[i].first) + " image: " + problem;
            return check;
        }
        offset += size;
    }
    check.valid = true;
    return check;
}

} // namespace dravo::firmware
