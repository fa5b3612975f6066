/*
 * Prepares and runs an external programming tool. libzip unpacks the tool archive and the firmware
 * archive flat into one folder, the chip files are renamed to what the tool expects, and QProcess
 * runs the batch through /bin/sh. RunAndCapture gets the batch PrepareDownloadFolder names, and
 * ToolRunSucceeded reads the captured text.
 */
#include "DownloadTool.h"

#include "Log.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace dravo::firmware::tool {
namespace {

// Members larger than 64 MiB are skipped, so a declared size cannot make UnzipFlat allocate an
// unbounded buffer.
constexpr zip_uint64_t kMaxMemberSize = 64u * 1024 * 1024;
// Each wait lasts at most 50 ms, so output is drained and the timeout checked about twenty times a
// second.
constexpr int kReadSliceMs = 50;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// "fw/sub/app.bin" gives "app.bin"; a folder entry "fw/" gives an empty name, which UnzipFlat
// skips.
std::string flatName(const char* name)
{
    const std::string full = name;
    const std::size_t cut = full.find_last_of("/\\");
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Replaces `to` with `from`; false when `from` is not there.
bool renameInFolder(const std::string& folder, const char* from, const char* to)
{
    std::error_code error;
    std::filesystem::rename(folder + "/" + from, folder + "/" + to, error);
    return exists(folder + "/" + to);
}

} // namespace

std::string TempPath(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    return base + "/" + name;
}

int UnzipFlat(const std::string& zipPath, const std::string& outFolder, const std::string& password)
{
    std::error_code error;
    std::filesystem::create_directories(outFolder, error);
    int status = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &status));
    if (!archive) {
        LogWrite("UnzipFlat: cannot open %s (%d)\n", zipPath.c_str(), status);
        return -1;
    }
    int written = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const std::string name = flatName(st.name);
        // Folders, and names that would leave the folder, are not files here.
        if (name.empty() || name == "." || name == ".." || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxMemberSize)
            continue;
        zip_file_t* file = zip_fopen_index_encrypted(archive.get(), static_cast<zip_uint64_t>(i), 0, password.c_str());
        if (!file) {
            LogWrite("UnzipFlat: %s cannot be read: %s\n", st.name, zip_strerror(archive.get()));
            continue;
        }
        std::vector<char> data(static_cast<std::size_t>(st.size));
        zip_int64_t got = 0;
        // zip_fread may return fewer bytes than asked, so reading repeats until the buffer is
        // full; zero or a negative count stops it, and the short total then marks the member
        // damaged.
        while (got < static_cast<zip_int64_t>(data.size())) {
            const zip_int64_t n = zip_fread(file, data.data() + got, data.size() - static_cast<std::size_t>(got));
            if (n <= 0)
                break;
            got += n;
        }
        zip_fclose(file);
        if (got != static_cast<zip_int64_t>(data.size())) {
            LogWrite("UnzipFlat: %s is damaged\n", st.name);
            continue;
        }
        std::ofstream out(outFolder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Only members whose stream flushes without error count toward the returned total.
        if (out.flush())
            ++written;
    }
    return written;
}

int PrepareDownloadFolder(const std::vector<std::uint8_t>& toolArchive, const std::string& firmwareZip,
                          const std::string& folder, std::string& outBatch)
{
    outBatch.clear();
    // zip_open takes a path, so the archive bytes must be written to a file first.
    const std::string extracted = TempPath("MCU_UPG_other.bin");
    {
        std::ofstream out(extracted, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(toolArchive.data()), static_cast<std::streamsize>(toolArchive.size()));
        if (toolArchive.empty() || !out.flush())
            return kToolArchiveFailed;
    }
    // Neither unpack's result is checked; the file checks below decide whether the folder is
    // usable.
    UnzipFlat(extracted, folder, kArchivePassword);
    std::error_code error;
    std::filesystem::remove(extracted, error);
    UnzipFlat(firmwareZip, folder, kArchivePassword);

    // The checks stop at the first missing file, so the returned code names only that one.
    if (!renameInFolder(folder, "CS4953.bin", "jl_isd.bin"))
        return kNoJlIsdBin;
    if (!renameInFolder(folder, "CS4953.fw", "jl_isd.fw"))
        return kNoJlIsdFw;
    if (!exists(folder + "/app.bin"))
        return kNoAppBin;
    if (!exists(folder + "/dsp_image.bin"))
        return kNoDspImage;
    const std::string batch = folder + "/download.bat";
    if (!exists(batch))
        return kNoDownloadBat;
    outBatch = batch;
    return kPrepared;
}

bool RemoveFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return !exists(path);
}

Clock steadyClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

std::string RunAndCapture(const std::string& batchPath, std::chrono::milliseconds timeout, const Clock& clock)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QFileInfo(QString::fromStdString(batchPath)).absolutePath());
    // Passing the batch to /bin/sh means it need not be executable; its own folder is the working
    // directory, so relative paths inside it resolve there.
    process.start(QStringLiteral("/bin/sh"), {QString::fromStdString(batchPath)});
    if (!process.waitForStarted()) {
        LogWrite("RunAndCapture: %s did not start\n", batchPath.c_str());
        return {};
    }
    QByteArray output;
    const auto start = clock();
    // waitForFinished also returns false when the process has already ended, hence the NotRunning
    // check.
    while (!process.waitForFinished(kReadSliceMs)) {
        output += process.readAll();
        if (process.state() == QProcess::NotRunning)
            break;
        // Elapsed time comes from the given clock, so a test can pass the timeout without waiting.
        if (clock() - start >= timeout) {
            LogWrite("RunAndCapture: %s still runs after %lld ms; judged by its output so far\n", batchPath.c_str(),
                     static_cast<long long>(timeout.count()));
            process.kill();
            // The killed process gets up to a second to end, so the final readAll collects what
            // remains.
            process.waitForFinished(1000);
            break;
        }
    }
    output += process.readAll();
    return output.toStdString();
}

bool ToolRunSucceeded(const std::string& output)
{
    return output.find("no license") != std::string::npos;
}

} // namespace dravo::firmware::tool
