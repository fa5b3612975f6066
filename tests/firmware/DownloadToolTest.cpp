// The vendor tool's path with a stand-in tool: a "download.bat" shell script
// that prints "no license". Preparation from encrypted archives, the run
// judged by its output, the five-minute limit on a clock the test drives,
// and the working folder removed.
#include "DownloadTool.h"
#include "FirmwareFiles.h"
#include "ZipWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace dravo::firmware::test {
namespace {

using namespace dravo::firmware::tool;

// Copies the characters as bytes, with no terminator added.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Builds a zip archive in memory with every member encrypted under password. The default is
// kArchivePassword, the one the preparation expects, so a different password makes every member
// unreadable to it.
Bytes archive(const std::vector<std::pair<std::string, Bytes>>& members, const std::string& password = kArchivePassword)
{
    zip::ZipWriter writer(password);
    for (const auto& [name, data] : members)
        writer.add(name, data);
    return writer.finish();
}

// A tool archive whose download.bat holds the given shell script, next to a config file and a
// 16-byte boot file.
Bytes standInTool(const std::string& script)
{
    return archive({{"download.bat", text(script)}, {"isd_config.ini", text("[cfg]\n")}, {"uboot.boot", Bytes(16, 1)}});
}

// The firmware archive's members all sit under fw/. The two CS4953 files are expected to come out
// of preparation as jl_isd.bin and jl_isd.fw.
const std::vector<std::pair<std::string, Bytes>> kFirmwareMembers = {
    {"fw/app.bin", Bytes(32, 2)}, {"fw/CS4953.bin", Bytes(8, 3)}, {"fw/CS4953.fw", Bytes(8, 4)},
    {"fw/dsp_image.bin", Bytes(64, 5)}, {"fw/cfg_tool.bin", Bytes(4, 6)}};

class DownloadToolTest : public testing::Test {
protected:
    // Pointing TMPDIR at the test's own folder makes TempPath, and so folder(), resolve inside it.
    // The destructor unsets TMPDIR before temp itself is destroyed.
    DownloadToolTest() { setenv("TMPDIR", temp.path().c_str(), 1); }
    ~DownloadToolTest() override { unsetenv("TMPDIR"); }

    std::string folder() const { return TempPath("MCU_UPG"); }

    TempFolder temp;
};

TEST_F(DownloadToolTest, PreparesAFlatFolderWithTheChipFilesRenamed)
{
    const std::string firmware = temp.write("fw.zip", archive(kFirmwareMembers));
    // The working directory is recorded so the test can check that preparation leaves it as it
    // was.
    const auto cwd = std::filesystem::current_path();
    std::string batch;
    ASSERT_EQ(PrepareDownloadFolder(standInTool("echo no license\n"), firmware, folder(), batch), kPrepared);
    EXPECT_EQ(std::filesystem::current_path(), cwd) << "later relative paths must not land in the working folder";
    EXPECT_EQ(batch, folder() + "/download.bat");
    for (const char* name : {"app.bin", "jl_isd.bin", "jl_isd.fw", "dsp_image.bin", "isd_config.ini"})
        EXPECT_TRUE(std::filesystem::exists(folder() + "/" + name)) << name;
    // Only the renamed copy may remain. The chip file is not kept under its name from the archive.
    EXPECT_FALSE(std::filesystem::exists(folder() + "/CS4953.bin"));
    EXPECT_FALSE(std::filesystem::exists(TempPath("MCU_UPG_other.bin"))) << "the extracted tool archive is deleted";
    EXPECT_TRUE(RemoveFolder(folder()));
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(DownloadToolTest, EachMissingPieceHasItsCode)
{
    struct Case {
        const char* missing;
        int code;
    };
    const Case cases[] = {{"fw/CS4953.bin", kNoJlIsdBin}, {"fw/CS4953.fw", kNoJlIsdFw}, {"fw/app.bin", kNoAppBin},
                          {"fw/dsp_image.bin", kNoDspImage}};
    for (const Case& c : cases) {
        // The folder is removed before each case so a file prepared in an earlier case cannot hide
        // a missing one.
        RemoveFolder(folder());
        auto members = kFirmwareMembers;
        std::erase_if(members, [&](const auto& m) { return m.first == c.missing; });
        std::string batch;
        EXPECT_EQ(PrepareDownloadFolder(standInTool("echo\n"), temp.write("fw.zip", archive(members)), folder(), batch),
                  c.code)
            << c.missing;
    }
    RemoveFolder(folder());
    std::string batch;
    const std::string wrongPassword = temp.write("fw.zip", archive(kFirmwareMembers, "another-password"));
    // A wrong password fails at the first firmware member read, giving the same code as a missing
    // CS4953.bin.
    EXPECT_EQ(PrepareDownloadFolder(standInTool("echo\n"), wrongPassword, folder(), batch), kNoJlIsdBin);
    RemoveFolder(folder());
    // An empty tool archive cannot be opened at all. An archive without download.bat is opened,
    // but is then refused with its own code.
    EXPECT_EQ(PrepareDownloadFolder({}, temp.write("fw.zip", archive(kFirmwareMembers)), folder(), batch),
              kToolArchiveFailed);
    EXPECT_EQ(PrepareDownloadFolder(archive({{"isd_config.ini", text("x")}}),
                                    temp.write("fw.zip", archive(kFirmwareMembers)), folder(), batch),
              kNoDownloadBat);
}

TEST_F(DownloadToolTest, NoLicenseInTheOutputIsSuccessWhateverTheExitCode)
{
    const std::string firmware = temp.write("fw.zip", archive(kFirmwareMembers));
    std::string batch;
    // The phrase goes to stderr and the script exits with 3, so success must come from captured
    // output that includes stderr, not from the exit code.
    ASSERT_EQ(PrepareDownloadFolder(standInTool("echo writing...\necho no license >&2\nexit 3\n"), firmware, folder(),
                                    batch),
              kPrepared);
    const std::string output = RunAndCapture(batch, kToolTimeout);
    EXPECT_NE(output.find("writing..."), std::string::npos);
    EXPECT_TRUE(ToolRunSucceeded(output)) << output;
    // "license ok" lacks the phrase, and empty output is a failure.
    EXPECT_FALSE(ToolRunSucceeded("license ok"));
    EXPECT_FALSE(ToolRunSucceeded(""));
}

TEST_F(DownloadToolTest, AToolPastTheLimitIsStoppedAndJudgedByItsOutputSoFar)
{
    std::string batch;
    ASSERT_EQ(PrepareDownloadFolder(standInTool("echo no license\nsleep 60\necho never\n"),
                                    temp.write("fw.zip", archive(kFirmwareMembers)), folder(), batch),
              kPrepared);
    // Every look at the clock is a minute later: five minutes pass in a few
    // read slices.
    std::chrono::milliseconds fake{0};
    // Each look at the clock moves it one minute forward, so kToolTimeout is passed after a few
    // reads while real time barely moves.
    const Clock clock = [&] { return fake += std::chrono::minutes(1); };
    const auto start = std::chrono::steady_clock::now();
    const std::string output = RunAndCapture(batch, kToolTimeout, clock);
    // Finishing well under 10 s, while the script sleeps for 60 s, shows the tool was stopped. The
    // missing "never" below shows it was stopped before the sleep ended.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(ToolRunSucceeded(output)) << output;
    EXPECT_EQ(output.find("never"), std::string::npos);
}

TEST_F(DownloadToolTest, ALongOutputDoesNotStallTheTool)
{
    std::string batch;
    // The script prints 20000 lines before the phrase. The capture must keep reading while the
    // tool runs, otherwise the script would block on a full pipe until the 60 s limit.
    ASSERT_EQ(PrepareDownloadFolder(standInTool("i=0; while [ $i -lt 20000 ]; do echo line $i; i=$((i+1)); done\n"
                                                "echo no license\n"),
                                    temp.write("fw.zip", archive(kFirmwareMembers)), folder(), batch),
              kPrepared);
    const std::string output = RunAndCapture(batch, std::chrono::seconds(60));
    EXPECT_TRUE(ToolRunSucceeded(output));
    EXPECT_GT(output.size(), 150000u);
}

} // namespace
} // namespace dravo::firmware::test
