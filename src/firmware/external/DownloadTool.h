#pragma once
// The vendor's programming tool: its archive and an update archive are
// unpacked (flat) into a working folder below the temporary folder, its
// "download.bat" is run there, and its output decides the result. Used when
// the build hands updates to that tool instead of writing them over HID.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dravo::firmware::tool {

// One password for the tool archive, the packaged firmware and update
// archives the user chooses.
inline constexpr const char* kArchivePassword = "rudnel-kafo-tsim";
inline constexpr std::chrono::milliseconds kToolTimeout{300000};

// $TMPDIR (or /tmp) joined with `name`.
std::string TempPath(const std::string& name);

// Unpacks every file of the archive into `outFolder` under the part of its
// name after the last '/' or '\' (folders are flattened), creating the
// folder. Returns the number of files written, -1 when the archive cannot be
// opened. A member that cannot be read (wrong password) is skipped.
int UnzipFlat(const std::string& zipPath, const std::string& outFolder, const std::string& password);

// Codes of PrepareDownloadFolder.
enum PrepareResult : int {
    kPrepared = 0,
    kToolArchiveFailed = 1,
    kNoJlIsdBin = 2,
    kNoJlIsdFw = 3,
    kNoAppBin = 4,
    kNoDspImage = 5,
    kNoDownloadBat = 6,
};

// Writes the tool archive (its bytes) to $TMP/MCU_UPG_other.bin, unpacks it
// and `firmwareZip` into `folder`, renames the chip files the tool expects,
// and names the batch to run. The program's current directory is left as it
// is: later relative paths must not land in a folder that is removed.
int PrepareDownloadFolder(const std::vector<std::uint8_t>& toolArchive, const std::string& firmwareZip,
                          const std::string& folder, std::string& outBatch);

// Deletes the folder and everything below it; false when something stayed.
bool RemoveFolder(const std::string& path);

// Milliseconds on a clock the caller may replace (tests).
using Clock = std::function<std::chrono::milliseconds()>;
Clock steadyClock();

// Runs the batch with the shell in its own folder and returns what it wrote
// to standard output and error. Its output is read while it runs, so a
// talkative tool never blocks; one that runs past `timeout` is stopped and
// judged by what it wrote until then.
std::string RunAndCapture(const std::string& batchPath, std::chrono::milliseconds timeout,
                          const Clock& clock = steadyClock());

// The tool reports success with "no license"; its exit code says nothing.
bool ToolRunSucceeded(const std::string& output);

} // namespace dravo::firmware::tool
