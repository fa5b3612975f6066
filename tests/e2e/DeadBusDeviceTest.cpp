// An emulator on the virtual bus that dies and leaves its files behind: the
// link notices at once, and the same device path works again once a new
// emulator listens there.
#include "BusBackend.h"
#include "DeviceLink.h"
#include "FakeBusDevice.h"
#include "MessageIds.h"
#include "ProductInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

using namespace dravo;
using namespace dravo::test;

namespace {

struct IdSink final : MessageSink {
    void post(Message message) override
    {
        std::lock_guard lock(mutex);
        ids.push_back(message.id);
    }
    int count(std::uint32_t id)
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    std::mutex mutex;
    std::vector<std::uint32_t> ids;
};

TEST(DeadBusDevice, EndOfFileIsALossAndARestartedEmulatorIsFoundAgain)
{
    TempDir dir;
    FakeBusDevice device(dir.path(), "amp1");
    device.writeJson(deviceJson(kAmplifierUsbId.vendorId, kAmplifierUsbId.productId,
                                R"("serial_number":"S1","manufacturer":"M","product":"P")"));
    device.listen();
    // Takes one request, then the process is gone: the connection closes,
    // nobody listens, and both files stay.
    device.serve([](DevicePeer& peer) { peer.readReport(); });

    IdSink sink;
    DeviceLink link(std::make_unique<BusBackend>(dir.path()));
    link.SetTarget(Target::Main, &sink);
    link.OpenHIDDevice(device.socketPath());
    ASSERT_TRUE(link.IsConnected());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Get_Main_Volume());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // not the reply time-out
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 1);
    device.join();
    device.stopListening();

    // What the window does with the loss: close, and try the device again.
    link.CloseHIDDevice(false);
    link.OpenHIDDevice(device.socketPath());
    EXPECT_FALSE(link.IsConnected());
    link.UpdateDeviceList();
    EXPECT_TRUE(link.Devices().Rows().empty());

    device.removeSocket();
    device.listen();
    link.UpdateDeviceList();
    ASSERT_EQ(link.Devices().Rows().size(), 1u);
    link.OpenHIDDevice(link.Devices().Rows()[0].path);
    EXPECT_TRUE(link.IsConnected());
    link.SetTarget(Target::Main, nullptr);
}

} // namespace
