/*
 * Checks where the application places its configuration, state, data, settings and log files on
 * Linux, with HOME and the XDG folder variables under each test's control. The Homes fixture makes
 * a home under the temporary directory, with a working directory inside it, so lookups in both the
 * config folder and the current directory can be exercised. Each test creates files or sets
 * variables, then calls the paths functions and inspects the result; destroying the fixture
 * restores the working directory and environment, removes the home and shuts the log down.
 */
#include "AppPaths.h"
#include "Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

using namespace dravo;
namespace fs = std::filesystem;

namespace {

// Each case gets a home of its own and an environment without XDG
// variables; whatever the machine had is put back afterwards.
class Homes : public testing::Test {
protected:
    // The process id in the folder name keeps separate test processes from sharing a home.
    Homes() : home(fs::temp_directory_path() / ("dravo-home-" + std::to_string(::getpid())))
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            // Each variable is saved whether present or not, then unset, so only what a test sets
            // is seen.
            unsetenv(name);
        }
        // Anything already at this path is removed so each case starts from an empty home.
        fs::remove_all(home);
        fs::create_directories(home / "cwd");
        setenv("HOME", home.c_str(), 1);
        cwd = fs::current_path();
        fs::current_path(home / "cwd");
    }
    ~Homes() override
    {
        // The working directory lies inside the home, so it is restored before the home is
        // removed.
        fs::current_path(cwd);
        for (const auto& [name, value] : saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        fs::remove_all(home);
        LogShutdown();
    }
    static void touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        // Only existence matters for the files made here, so they are left empty.
        std::ofstream(file) << "";
    }
    static std::string text(const fs::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    fs::path home, cwd;
};

TEST_F(Homes, FoldersFollowXdgVariablesElseTheHomeFolder)
{
    EXPECT_EQ(paths::configDir(), home / ".config/dravo-tune");
    EXPECT_EQ(paths::stateDir(), home / ".local/state/dravo-tune");
    EXPECT_EQ(paths::autoSaveDir(), home / ".local/share/dravo-tune/autoSave");
    EXPECT_EQ(paths::settingsFile(), home / ".config/dravo-tune/tavrel.ini");

    setenv("XDG_CONFIG_HOME", (home / "c").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "s").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(paths::configDir(), home / "c/dravo-tune");
    EXPECT_EQ(paths::stateDir(), home / "s/dravo-tune");
    EXPECT_EQ(paths::dataDir(), home / ".local/share/dravo-tune");
}

TEST_F(Homes, ASettingsFileAtTheOlderPlaceIsCarriedOver)
{
    fs::create_directories(home / ".config");
    // An older settings file directly under .config is expected to be carried into the dravo-tune
    // folder by settingsFile itself, contents unchanged.
    std::ofstream(home / ".config/tavrel.ini") << "[config]\nlanguage=1\n";
    const fs::path file = paths::settingsFile();
    EXPECT_EQ(file, home / ".config/dravo-tune/tavrel.ini");
    EXPECT_EQ(text(file), "[config]\nlanguage=1\n");
}

TEST_F(Homes, PresenceSwitchesAreFoundInTheConfigFolderOrTheWorkingDirectory)
{
    EXPECT_FALSE(paths::presenceSwitch("debug.ini"));
    touch(home / ".config/dravo-tune/debug.ini");
    // One switch file in each of the two places; savelog.ini is in neither and must not be found.
    touch(home / "cwd/noForceUpdate.ini");
    EXPECT_TRUE(paths::presenceSwitch("debug.ini"));
    EXPECT_TRUE(paths::presenceSwitch("noForceUpdate.ini"));
    EXPECT_FALSE(paths::presenceSwitch("savelog.ini"));
}

TEST_F(Homes, LogGoesToTheStateFolderAndNamesItself)
{
    touch(home / "cwd/savelog.ini");
    ASSERT_TRUE(paths::StartDiagnosticLog());
    LogShutdown();
    const std::string log = text(home / ".local/state/dravo-tune/save.log");
    EXPECT_NE(log.find("MODEL_NAME: DRAVO-8.12"), std::string::npos);
    EXPECT_NE(log.find("log file: " + (home / ".local/state/dravo-tune/save.log").string()), std::string::npos);
    // The switch file is in the working directory, yet the log must not be written there.
    EXPECT_FALSE(fs::exists(home / "cwd/save.log"));
}

TEST_F(Homes, AnUnusableFolderIsReportedNotFatal)
{
    touch(home / "blocker"); // a file where a folder should be
    std::string why;
    EXPECT_FALSE(paths::ensureWritableDir(home / "blocker/dravo-tune", &why));
    EXPECT_FALSE(why.empty());

    // The log then goes to the console only, and says why.
    setenv("XDG_STATE_HOME", (home / "blocker").c_str(), 1);
    // The switch goes in the config folder, which the blocked state folder does not affect.
    touch(home / ".config/dravo-tune/savelog.ini");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(paths::StartDiagnosticLog());
    LogShutdown();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("cannot be written"), std::string::npos) << console;
}

} // namespace
