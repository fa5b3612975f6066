/*
 * Tests the device list and its naming rules: how a display name is built from a serial or a path,
 * the key that nicknames are stored under, the nickname store in the settings file, and how
 * DeviceList filters, selects and renames the devices a fake backend reports. The fixtures give
 * each test its own settings folder. DeviceListTest then stores a nickname for SN-1 before each
 * test, so the list starts out knowing one device's nickname.
 */
#include "DeviceList.h"
#include "DeviceListNaming.h"
#include "FakeHid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace dravo;
using namespace dravo::test;
namespace fs = std::filesystem;

namespace {

// A serial of no value stands for a device that reports none, which is not the same as an empty
// serial.
struct NameCase {
    std::optional<std::string> serial;
    std::string path;
    std::string expected;
    friend std::ostream& operator<<(std::ostream& os, const NameCase& c)
    {
        return os << (c.serial ? "'" + *c.serial + "'" : "no serial") << " " << c.path;
    }
};

class DisplayName : public testing::TestWithParam<NameCase> {};

// A trimmed non-blank serial wins. If the serial is empty or blank, the name is the instance
// number taken from the path (7 here). If there is no serial at all, the name is the whole path.
// Names are cut to 63 UTF-16 units.
TEST_P(DisplayName, FollowsSerialThenInstanceNumberThenPath)
{
    EXPECT_EQ(deviceDisplayName(GetParam().serial, GetParam().path), GetParam().expected);
}

// The instance number 7 follows the second '#', up to the next '&'.
const std::string kWindowsPath = R"(\\?\hid#vid_0483&pid_5750#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";

INSTANTIATE_TEST_SUITE_P(
    Rule, DisplayName,
    testing::Values(NameCase{"  AMP-0042 \t", kWindowsPath, "AMP-0042"},
                    NameCase{"", kWindowsPath, "7"},
                    NameCase{"   ", "#7&1a2b3c4d&0&0000#", "7"},
                    NameCase{std::nullopt, "/dev/hidraw3", "/dev/hidraw3"},
                    NameCase{std::string(70, 'x'), "/dev/hidraw3", std::string(63, 'x')},
                    // 62 units and a character of two units: the pair is not split.
                    NameCase{std::string(62, 'a') + "\xF0\x9F\x98\x80", "", std::string(62, 'a')}));

// The key is dev_ plus eight hex digits of h = h * 31 + unit over the UTF-16 units. For example,
// "AB" gives 65 * 31 + 66 = 2081 = 0x821, and the emoji's pair 0xD83D, 0xDE00 gives 55357 * 31 +
// 56832 = 1772899 = 0x1b0d63.
TEST(NicknameKey, HashesUtf16CodeUnits)
{
    const std::pair<std::string, std::string> cases[] = {
        {"A", "dev_00000041"},
        {"AB", "dev_00000821"},
        {"7", "dev_00000037"},
        {"\xC3\xA9", "dev_000000e9"},          // é is one unit
        {"\xF0\x9F\x98\x80", "dev_001b0d63"},  // an emoji is a surrogate pair
        {"", "dev_00000000"},
        {"ABCDEFGHIJKLMNOP", "dev_" + [] {      // wraps modulo 2^32
             // Computes the expected key with unsigned 32-bit arithmetic, so it wraps exactly as
             // the key does.
             std::uint32_t h = 0;
             for (char c : std::string("ABCDEFGHIJKLMNOP"))
                 h = h * 31 + static_cast<std::uint8_t>(c);
             char buf[9];
             std::snprintf(buf, sizeof buf, "%08x", h);
             return std::string(buf);
         }()},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(deviceNicknameKey(name), key) << name;
}

// Each test gets a folder named after the process and the test, emptied first so that files left
// by an earlier run cannot leak in.
class SettingsDir : public testing::Test {
protected:
    SettingsDir()
    {
        dir = fs::temp_directory_path() /
              ("dravo-link-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SettingsDir() override { fs::remove_all(dir); }

    std::string fileText()
    {
        std::ifstream in(dir / "tavrel.ini");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
};

// The store keeps the existing [config] section and adds two sections sorted by key.
// [DeviceNickNames] maps the key to the nickname, and [DeviceMappings] maps it to the name, a '|'
// and the nickname. Saving the same name a second time replaces its entry instead of adding one.
TEST_F(SettingsDir, NicknamesRoundTripThroughTheSettingsFile)
{
    std::ofstream(dir / "tavrel.ini") << "[config]\nlanguage=2\n";
    NicknameStore store(dir / "tavrel.ini");

    EXPECT_EQ(store.nickname("7"), "7"); // nothing stored yet
    ASSERT_TRUE(store.save("7", "Front amp"));
    ASSERT_TRUE(store.save("A", "Trunk"));
    ASSERT_TRUE(store.save("7", "Rear amp"));

    EXPECT_EQ(store.nickname("7"), "Rear amp");
    EXPECT_EQ(store.nickname("A"), "Trunk");
    EXPECT_EQ(fileText(), "[config]\nlanguage=2\n"
                          "\n[DeviceNickNames]\ndev_00000037=Rear amp\ndev_00000041=Trunk\n"
                          "\n[DeviceMappings]\ndev_00000037=7|Rear amp\ndev_00000041=A|Trunk\n");
}

// Line breaks become spaces, so the saved text stays on one line and cannot start a new section or
// key.
TEST_F(SettingsDir, LineBreakInANicknameCannotAddLinesToTheFile)
{
    NicknameStore store(dir / "tavrel.ini");
    ASSERT_TRUE(store.save("7", "Front\n[config]\nlanguage=9"));
    EXPECT_EQ(store.nickname("7"), "Front [config] language=9");
    EXPECT_EQ(fileText().find("\nlanguage=9"), std::string::npos);
}

class DeviceListTest : public SettingsDir {
protected:
    // Only vendor 0x0483 with product 0x5750 counts, so the 0x5751 device is left out and the list
    // has two rows.
    DeviceListTest() : list(dir / "tavrel.ini")
    {
        backend.devices = {
            {"/dev/hidraw1", 0x0483, 0x5750, "  SN-1 "},
            {"/dev/hidraw2", 0x0483, 0x5751, "OTHER"}, // not ours
            {"/dev/HIDRAW3", 0x0483, 0x5750, std::nullopt},
        };
        // Stores a nickname for the trimmed serial before each test, so SN-1's row starts out with
        // one.
        NicknameStore(dir / "tavrel.ini").save("SN-1", "Trunk");
    }

    FakeBackend backend;
    DeviceList list;
};

// Rows keep the backend's order. A device without a serial uses its path as both display name and
// nickname. Remembered profiles are kept only for devices that are still plugged in.
TEST_F(DeviceListTest, KeepsExactMatchesWithNamesAndNicknames)
{
    list.DeviceProfiles()["SN-1"] = 1;
    list.DeviceProfiles()["gone"] = 2;
    list.UpdateDeviceList(backend);

    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[0].path, "/dev/hidraw1");
    EXPECT_EQ(list.Rows()[0].displayName, "SN-1");
    EXPECT_EQ(list.Rows()[0].nickname, "Trunk");
    EXPECT_EQ(list.Rows()[1].displayName, "/dev/HIDRAW3");
    EXPECT_EQ(list.Rows()[1].nickname, "/dev/HIDRAW3");
    // Remembered states of devices no longer plugged in are forgotten.
    EXPECT_EQ(list.DeviceProfiles().count("gone"), 0u);
    EXPECT_EQ(list.DeviceProfiles().count("SN-1"), 1u);
}

// The path is matched without regard to case. A path that is not in the list returns -1 and clears
// the selection.
TEST_F(DeviceListTest, SelectDeviceIgnoresLetterCase)
{
    list.UpdateDeviceList(backend);
    EXPECT_EQ(list.SelectDevice("/dev/hidraw3"), 1);
    EXPECT_EQ(list.Selected().path, "/dev/HIDRAW3");
    EXPECT_EQ(list.Selected().name, "/dev/HIDRAW3");
    EXPECT_TRUE(list.IsSelectedDeviceInList());
    EXPECT_EQ(list.SelectedDeviceIndex(), 1);

    EXPECT_EQ(list.SelectDevice("/dev/hidraw9"), -1);
    EXPECT_TRUE(list.Selected().path.empty());
    EXPECT_FALSE(list.IsSelectedDeviceInList());
}

// SelectRow returns false both for the row already selected and for a row out of range, and the
// out-of-range call also clears the selection.
TEST_F(DeviceListTest, SelectionFollowsTheListAndPickingTheSameRowChangesNothing)
{
    list.UpdateDeviceList(backend);
    EXPECT_EQ(list.SelectFirstDevice(), 0);
    EXPECT_EQ(list.Selected().nickname, "Trunk");
    EXPECT_FALSE(list.SelectRow(0));
    EXPECT_TRUE(list.SelectRow(1));
    EXPECT_FALSE(list.SelectRow(5));
    EXPECT_TRUE(list.Selected().path.empty());

    EXPECT_TRUE(list.SelectRow(1));
    // Removes /dev/HIDRAW3, the device in the selected row 1.
    backend.devices.pop_back(); // the selected device is unplugged
    list.UpdateDeviceList(backend);
    EXPECT_FALSE(list.IsSelectedDeviceInList());
    EXPECT_EQ(list.SelectedDeviceIndex(), -1);

    backend.devices.clear();
    list.UpdateDeviceList(backend);
    EXPECT_EQ(list.SelectFirstDevice(), -1);
    EXPECT_TRUE(list.Selected().name.empty());
}

// When applied is empty, the edit must change nothing.
struct EditCase {
    const char* typed;
    bool switchDeviceMeanwhile;
    std::optional<std::string> applied;
    friend std::ostream& operator<<(std::ostream& os, const EditCase& c)
    {
        return os << "'" << c.typed << "'" << (c.switchDeviceMeanwhile ? " after switching" : "");
    }
};

class NicknameEdit : public DeviceListTest, public testing::WithParamInterface<EditCase> {};

// The nickname is saved only for the device whose edit began. Blank text falls back to that
// device's display name, and switching rows before finishing discards the edit.
TEST_P(NicknameEdit, FinishAppliesTrimmedTextToTheDeviceWhoseEditBegan)
{
    const EditCase c = GetParam();
    list.UpdateDeviceList(backend);
    list.SelectFirstDevice();
    EXPECT_EQ(list.BeginEditDeviceName(), "Trunk");
    if (c.switchDeviceMeanwhile)
        list.SelectRow(1);

    EXPECT_EQ(list.FinishEditDeviceName(c.typed), c.applied);
    // Reads the stored nickname for SN-1 directly, whatever the selection is now.
    const std::string stored = list.GetDeviceNickName("SN-1");
    if (c.applied) {
        EXPECT_EQ(list.Selected().nickname, *c.applied);
        EXPECT_EQ(list.Rows()[0].nickname, *c.applied);
        EXPECT_EQ(stored, *c.applied);
    } else {
        EXPECT_EQ(stored, "Trunk");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NicknameEdit,
                         testing::Values(EditCase{"  Rear amp  ", false, "Rear amp"},
                                         EditCase{" \t ", false, "SN-1"},
                                         EditCase{"Rear amp", true, std::nullopt}));

} // namespace
