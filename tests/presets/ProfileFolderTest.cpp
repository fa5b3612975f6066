/*
 * Checks the folder a profile dialog starts in: HOME while nothing else applies, HOME/Documents
 * once that exists, the folder of the last profile after RememberProfileFolder stores it in the
 * settings file, and Documents again once that folder is gone.
 */
#include "ProfileFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace dravo;
namespace fs = std::filesystem;

namespace {

class ProfileFolderTest : public testing::Test {
protected:
    // HOME is pointed at a folder named after this process, emptied first, so the lookup sees only
    // what each test creates.
    ProfileFolderTest() : home(fs::temp_directory_path() / ("dravo-profiles-" + std::to_string(::getpid())))
    {
        const char* h = std::getenv("HOME");
        savedHome = h ? h : "";
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
    }
    ~ProfileFolderTest() override
    {
        // HOME is set back before the folder is removed.
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(home);
    }
    fs::path home;
    // The settings file lives inside the scratch home and is removed with it.
    fs::path settings = home / "tavrel.ini";
    std::string savedHome;
};

TEST_F(ProfileFolderTest, HomeThenDocumentsThenTheFolderLastUsed)
{
    EXPECT_EQ(ProfileStartFolder(settings), home);
    fs::create_directories(home / "Documents");
    EXPECT_EQ(ProfileStartFolder(settings), home / "Documents");

    fs::create_directories(home / "tunes/golf");
    // A file's path is given; the test expects its folder to be remembered.
    RememberProfileFolder(settings, home / "tunes/golf/front.spf");
    EXPECT_EQ(ProfileStartFolder(settings), home / "tunes/golf");

    // The stick it was on is gone: back to the documents.
    fs::remove_all(home / "tunes");
    EXPECT_EQ(ProfileStartFolder(settings), home / "Documents");
}

} // namespace
