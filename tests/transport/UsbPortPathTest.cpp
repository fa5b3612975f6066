#include "UsbPortPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace dravo;
namespace fs = std::filesystem;

namespace {

// A small sysfs: class/hidraw/<node> links into the device tree the way the
// kernel lays it out.
class FakeSysfs : public testing::Test {
protected:
    FakeSysfs() : root(fs::temp_directory_path() / ("dravo-sysfs-" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root / "class" / "hidraw");
    }
    ~FakeSysfs() override { fs::remove_all(root); }

    void plug(const std::string& node, const std::string& usbTail)
    {
        const fs::path device = root / "devices/pci0000:00/0000:00:14.0/usb1" / usbTail / "hidraw" / node;
        fs::create_directories(device);
        fs::remove(root / "class" / "hidraw" / node);
        fs::create_directory_symlink(device, root / "class" / "hidraw" / node);
    }

    fs::path root;
};

TEST_F(FakeSysfs, NodeNumbersChangeThePortDoesNot)
{
    plug("hidraw3", "1-2/1-2.3/1-2.3:1.0/0003:0483:5750.0004");
    const auto first = usbPortPathOfHidraw("/dev/hidraw3", root);
    // Unplugged and plugged back into the same socket: a new node number.
    fs::remove(root / "class" / "hidraw" / "hidraw3");
    plug("hidraw7", "1-2/1-2.3/1-2.3:1.0/0003:0483:5750.0009");
    const auto second = usbPortPathOfHidraw("/dev/hidraw7", root);

    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "1-2.3");
    EXPECT_EQ(second, first);
}

TEST_F(FakeSysfs, AnotherSocketIsAnotherDevice)
{
    plug("hidraw1", "1-1/1-1:1.0/0003:0483:5750.0001");
    EXPECT_EQ(usbPortPathOfHidraw("/dev/hidraw1", root), "1-1");
}

TEST_F(FakeSysfs, UnknownWhenSysfsDoesNotSay)
{
    EXPECT_FALSE(usbPortPathOfHidraw("/dev/hidraw9", root)); // no such node
    EXPECT_FALSE(usbPortPathOfHidraw("/tmp/bus/amp1.sock", root)); // not a hidraw node
    plug("hidraw2", "virtual/0003:0483:5750.0002"); // not on USB
    EXPECT_FALSE(usbPortPathOfHidraw("/dev/hidraw2", root));
}

} // namespace
