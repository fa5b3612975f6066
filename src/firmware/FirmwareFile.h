#pragma once
// Firmware update files as they lie on disk. Every file is built from one
// container:
//   FW_ID u8, FW_MODEL_ID u8, HEAD[4], image[N], trailer[4], checksum u32 BE
// where the checksum is the wrapping sum of every byte before it. A merged
// file ("UPG_FW.BIN") is a small index followed by a controller container
// and a DSP container. Nothing here touches a device.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dravo::firmware {

// Result codes shared by the loaders and the upgrade start.
inline constexpr std::uint8_t UPG_FILE_VALID = 0;
inline constexpr std::uint8_t UPG_FILE_CANNOT_OPEN = 1;
inline constexpr std::uint8_t UPG_FILE_INVALID = 2;
inline constexpr std::uint8_t UPG_CONNECT_FAIL = 3;
inline constexpr std::uint8_t UPG_DEVICE_REFUSED = 4;

inline constexpr std::uint8_t kFwIdController = 1;
inline constexpr std::uint8_t kFwIdDsp = 2;

inline constexpr std::size_t kContainerOverhead = 14; // id, model, HEAD, trailer, checksum
inline constexpr std::size_t kMaxSingleFileSize = 1048576;
inline constexpr std::size_t kMaxMergedFileSize = 2097152;
inline constexpr std::uint8_t kMergedHeadMark = 0x73;

enum class FileKind { Bootloader, Dsp, Controller, Merged, Unknown };

// By the file name alone (after the last '/' or '\', any letter case),
// tested in the order the upgrade start tests it.
FileKind kindFromName(const std::string& path);
const char* kindName(FileKind kind);
// The part after the last '/' or '\', upper-cased.
std::string upperBaseName(const std::string& path);

struct Container {
    std::uint8_t fwId = 0;
    std::uint8_t modelId = 0;
    std::array<std::uint8_t, 4> head{};
    std::vector<std::uint8_t> image;
    std::uint32_t computedChecksum = 0;
    std::uint32_t storedChecksum = 0;

    bool checksumMatches() const { return computedChecksum == storedChecksum; }
};

// The wrapping sum of the bytes, each taken as 0..255.
std::uint32_t byteSum(std::span<const std::uint8_t> bytes);

// Splits one container; null when it is shorter than the fixed parts.
std::optional<Container> readContainer(std::span<const std::uint8_t> bytes);

struct MergedIndex {
    std::vector<std::uint32_t> sizes;
    std::size_t firstOffset = 0; // where the first container starts
};

// The index of a merged file; null when the head is not marked or the
// index does not fit. Does not look at the containers.
std::optional<MergedIndex> readMergedIndex(std::span<const std::uint8_t> bytes);

enum class ReadOutcome { Ok, CannotOpen, TooLarge, ReadError };

// The whole file into `out`; a file larger than `limit` is not read at all.
ReadOutcome readFileLimited(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

// What `dravo-cli firmware check` reports about a file.
struct FileCheck {
    FileKind kind = FileKind::Unknown;
    bool opened = false;
    std::uint64_t fileSize = 0;
    struct Part {
        const char* role = "";  // "controller", "DSP", "bootloader"
        std::uint8_t fwId = 0;
        std::uint8_t modelId = 0;
        std::size_t imageSize = 0;
        std::uint32_t stored = 0;
        std::uint32_t computed = 0;
    };
    std::vector<Part> parts;
    bool valid = false;
    std::string reason; // why not, when not valid
};

FileCheck checkFile(const std::string& path, int modelId);

} // namespace dravo::firmware
