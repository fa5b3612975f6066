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
#include <fstream>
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

// The whole path on the bus: a connected page whose emulator is killed
// (its files stay) shows the disconnected state, and connects by itself
// once a new emulator answers on the same bus.
#include "BusServer.h"
#include "Connection.h"
#include "EqualizerManager.h"
#include "MemoryPage.h"
#include "TestHost.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

class BusEmulator {
public:
    explicit BusEmulator(std::filesystem::path dir) : mDir(std::move(dir)) {}
    ~BusEmulator() { stop(); }

    void start()
    {
        mStop = false;
        std::promise<void> ready;
        auto done = ready.get_future();
        sim::BusServerOptions options;
        options.sim.latencyMs = 0;
        options.strings = sim::defaultDeviceStrings("amp1");
        options.onReady = [&ready](const std::filesystem::path&) { ready.set_value(); };
        mServer = std::thread([this, options] { sim::runBusServer(mDir, "amp1", options, mStop); });
        ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }

    // Killed: the connection drops, and what it leaves is its identity file
    // and a socket file nobody listens on.
    void kill()
    {
        stop();
        std::ofstream(mDir / "amp1.json") << sim::deviceJson(sim::defaultDeviceStrings("amp1"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (mDir / "amp1.sock").c_str());
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(fd);
    }

    void stop()
    {
        mStop = true;
        if (mServer.joinable())
            mServer.join();
    }

private:
    std::filesystem::path mDir;
    std::atomic<bool> mStop{false};
    std::thread mServer;
};

TEST(DeadBusDevice, ThePageIsDisconnectedAndConnectsAgainWhenANewEmulatorAnswers)
{
    TempDir dir;
    BusEmulator emulator(dir.path());
    emulator.start();

    DeviceLink link(std::make_unique<BusBackend>(dir.path()));
    MemoryPage page;
    page.addMainPageControls();
    test::TestHost host;
    EqualizerManager manager(link, host);
    host.attach(manager);
    manager.Bind(page, host);
    Connection& connection = manager.connection();
    connection.UpdateDeviceList();
    connection.SelectFirstDevice();
    connection.ConnectDevice(false);
    host.pump();
    ASSERT_TRUE(connection.Connected());

    // Noticed without any request being made.
    emulator.kill();
    for (int i = 0; i < 300 && link.IsConnected(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        host.pump();
    }
    EXPECT_EQ(connection.State(), ConnectionState::Disconnected);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(page.at("btnConnect").text(), "${btn_disconnected}");

    // The dead socket refuses; nothing is connected and nothing is asked.
    const std::size_t asked = host.asked.size();
    host.advance(2000);
    host.pump();
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(host.asked.size(), asked);

    std::filesystem::remove(dir.path() / "amp1.sock");
    emulator.start();
    host.advance(2000);
    host.pump();
    host.advance(2000);
    host.pump();
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(page.at("btnConnect").text(), "${btn_connected}");
    link.SetTarget(Target::Main, nullptr);
}

} // namespace
