// A device that dies without a removal event: errors, end of file and
// replies that stop coming are reported once to the main window, and
// settings changed while no device takes them are remembered as unsent.
#include "LinkFixture.h"

#include "CommandCodes.h"
#include "MessageIds.h"

#include <algorithm>
#include <future>

using namespace dravo;
using namespace dravo::test;

namespace {

struct Collected : MessageSink {
    void post(Message message) override
    {
        std::lock_guard lock(mutex);
        messages.emplace_back(message.id, message.wParam);
    }
    int count(std::uint32_t id)
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [id](const auto& m) { return m.first == id; }));
    }
    std::mutex mutex;
    std::vector<std::pair<std::uint32_t, std::int64_t>> messages;
};

class DeviceLoss : public LinkTest {
protected:
    DeviceLoss() { link->SetTarget(Target::Main, &sink); }
    ~DeviceLoss() override { link->SetTarget(Target::Main, nullptr); }

    const Request mute = makeRequest(CMD_DSP, DSP_MUTE, OP_SET, {1});
    const Request query = makeRequest(CMD_DSP, DSP_VOLUME, OP_GET);
    Collected sink;
};

struct FailureCase {
    const char* name;
    bool pulledOut;   // reads fail (ENODEV, end of file)
    bool writeErrors; // writes fail (EIO, EPIPE)
};

class DeviceFailure : public DeviceLoss, public testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceFailure, IsReportedOnceAndEndsTheWaitAtOnce)
{
    connect();
    device->pulledOut = GetParam().pulledOut;
    device->writeErrors = GetParam().writeErrors;

    const auto start = Clock::now();
    EXPECT_FALSE(link->sendAndRead(query, 10000));
    EXPECT_FALSE(link->sendAndRead(query, 10000));
    EXPECT_LT(secondsSince(start), 2.0); // not the reply time-out

    ASSERT_EQ(sink.count(WM_DEVICE_LOST), 1);
    EXPECT_EQ(sink.messages.front().second, link->HandleNumber());
    // A device opened again is watched afresh.
    device->pulledOut = device->writeErrors = false;
    connect();
    device->pulledOut = GetParam().pulledOut;
    device->writeErrors = GetParam().writeErrors;
    link->sendAndRead(query, 100);
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceFailure,
                         testing::Values(FailureCase{"ReadError", true, false}, FailureCase{"WriteError", false, true},
                                         FailureCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceLoss, ClosingTheLinkIsNotALoss)
{
    connect();
    std::promise<void> reading;
    auto done = std::async(std::launch::async, [&] {
        reading.set_value();
        return link->sendAndRead(query, 5000);
    });
    reading.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    link->CloseHIDDevice(false);
    EXPECT_FALSE(done.get());
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 0);
}

TEST_F(DeviceLoss, ThreeUnansweredRequestsInARowOnAConnectedDevice)
{
    connect();
    // During the connect-time read (request path closed) silence is allowed.
    for (int i = 0; i < 4; ++i)
        link->sendAndRead(query, 5);
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 0);

    link->EnableCmdCtrl();
    link->sendAndRead(query, 5);
    link->sendAndRead(query, 5);
    // An answer breaks the run.
    device->push(packetBytes(CMD_DSP, DSP_VOLUME, OP_UPDATE, {0, 0, 0, 6}));
    EXPECT_TRUE(link->sendAndRead(query, 1000));
    link->sendAndRead(query, 5);
    link->sendAndRead(query, 5);
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 0);
    link->sendAndRead(query, 5);
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 1);
    link->sendAndRead(query, 5);
    EXPECT_EQ(sink.count(WM_DEVICE_LOST), 1);
}

TEST_F(DeviceLoss, SettingsNoDeviceReceivedAreRememberedAsUnsent)
{
    // Queries and settings sent to an open device do not count.
    link->submit(query, true, 5);
    connect();
    link->submit(mute, false, 5); // request path closed, but a device is there
    EXPECT_FALSE(link->HasUnsentChanges());

    link->CloseHIDDevice(false);
    link->submit(mute, false, 5);
    link->submit(mute, true, 5);
    EXPECT_TRUE(link->HasUnsentChanges());
    EXPECT_EQ(sink.count(WM_UNSENT_CHANGES), 1);

    link->ClearUnsentChanges();
    EXPECT_FALSE(link->HasUnsentChanges());
    connect();
    device->writeErrors = true;
    link->submit(mute, true, 5); // a failed write is as good as unsent
    EXPECT_TRUE(link->HasUnsentChanges());
    EXPECT_EQ(sink.count(WM_UNSENT_CHANGES), 2);
}

} // namespace
