// A device that dies without a removal event is handled as a pull-out and
// connected again once it answers; edits made without an amplifier are
// not dropped silently when one is connected.
#include "connection_Fixture.h"

#include "DeviceLink.h"
#include "EditingRules.h"
#include "ProfileToDevice.h"
#include "DeviceState.h"

namespace dravo::test {
namespace {

class Loss : public ConnectionFixture {
protected:
    Loss()
    {
        conn().SetTuneSender([this] { SetReadCurProfileToMCU(*link, manager->live()); });
    }

    void bringBack(sim::SimOptions options = {})
    {
        options.latencyMs = 0;
        amp = backend.attach("amp1", options);
    }

    void unplugAndReplug()
    {
        backend.detach("amp1");
        conn().DevicePlugOut();
        host.pump();
    }

    // The level the amplifier plays on output c, in dB.
    double played(int c) { return sim::trimLevelDb(amp->state().live.channels[static_cast<std::size_t>(c)]); }
    bool levelSet() { return !ofKind(amp->receivedRequests(), CMD_DSP, DSP_TRIM_CH).empty(); }
};

TEST_F(Loss, AFailingDeviceIsDisconnectedAndConnectedAgainWhenItAnswers)
{
    startUp();
    ASSERT_TRUE(conn().Connected());
    host.asked.clear();

    amp->unplug();
    EXPECT_FALSE(link->Get_Main_Volume());
    host.pump();

    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(conn().State(), ConnectionState::Disconnected);
    EXPECT_EQ(button().text(), "${btn_disconnected}");
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "Device SIM-amp1 was unplugged");
    EXPECT_TRUE(conn().Reconnecting());

    // Tries while it is silent cost nothing the user sees.
    host.advance(2000);
    host.pump();
    EXPECT_FALSE(conn().Connected());
    EXPECT_EQ(postedCount(WM_CONNECT_FAILED), 0);
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(host.timerRunning(RECONNECT_TIMER));

    amp->plugIn();
    amp->clearReceivedRequests();
    host.advance(2000);
    host.pump();
    EXPECT_TRUE(conn().Connected());
    EXPECT_TRUE(handshakeReceived(*amp));
    EXPECT_FALSE(conn().Reconnecting());
    EXPECT_FALSE(host.timerRunning(RECONNECT_TIMER));
}

TEST_F(Loss, TheUsersDisconnectStopsTheRetries)
{
    startUp();
    amp->unplug();
    link->Get_Main_Volume();
    host.pump();
    ASSERT_TRUE(conn().Reconnecting());

    amp->plugIn();
    conn().ConnectDevice(true); // connects at once
    host.pump();
    ASSERT_TRUE(conn().Connected());
    conn().ConnectDevice(true); // and the user disconnects
    host.pump();
    host.advance(5000);
    host.pump();
    EXPECT_FALSE(link->IsConnected());
}

TEST_F(Loss, ALossReportedForAnEarlierOpenIsIgnored)
{
    startUp();
    const int stale = link->HandleNumber() - 1;
    conn().DeviceLost(stale);
    EXPECT_TRUE(conn().Connected());
}

// What the amplifier receives when it is connected while the page holds an
// edit made without it.
TEST_F(Loss, OfflineEditAsksAndSendsThePageWhenChosen)
{
    startUp();
    unplugAndReplug();
    page.at("slider_ch_volume_3").setValue(-125);
    manager->editing().SetChVolumeSlider(3);
    host.pump();
    EXPECT_EQ(button().text(), "${btn_offline_changes}");

    bringBack();
    host.asked.clear();
    host.answer({1});
    conn().DevicePlugin(sim::SimBackend::pathOf("amp1"));
    host.pump();

    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].text, "${offline_changes_tips}");
    EXPECT_EQ(host.asked[0].captions, (std::vector<std::string>{"${offline_send_page}", "${offline_read_device}"}));
    EXPECT_TRUE(conn().Connected());
    EXPECT_NEAR(played(3), -12.5, 1e-6);
    EXPECT_GE(ofKind(amp->receivedRequests(), CMD_DSP, DSP_EQ_CH).size(), 12u * 31u);
    // The page was not overwritten by a read.
    EXPECT_FLOAT_EQ(manager->live().channels[3].gain, -12.5f);
    EXPECT_EQ(button().text(), "${btn_connected}");

    // Once sent, a later connection reads without asking.
    unplugAndReplug();
    bringBack();
    host.asked.clear();
    conn().DevicePlugin(sim::SimBackend::pathOf("amp1"));
    host.pump();
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(Loss, OfflineEditAsksAndReadsTheAmplifierWhenChosen)
{
    startUp();
    unplugAndReplug();
    page.at("slider_ch_volume_3").setValue(-125);
    manager->editing().SetChVolumeSlider(3);

    bringBack();
    host.answer({2});
    conn().DevicePlugin(sim::SimBackend::pathOf("amp1"));
    host.pump();

    EXPECT_TRUE(conn().Connected());
    EXPECT_NEAR(played(3), 0.0, 1e-6); // nothing set, only read
    EXPECT_FLOAT_EQ(manager->live().channels[3].gain, 0.0f);
}

TEST_F(Loss, CancellingTheQuestionKeepsThePageAndStaysDisconnected)
{
    startUp();
    unplugAndReplug();
    page.at("slider_ch_volume_3").setValue(-125);
    manager->editing().SetChVolumeSlider(3);

    bringBack();
    amp->clearReceivedRequests();
    host.answer({0});
    conn().DevicePlugin(sim::SimBackend::pathOf("amp1"));
    host.pump();

    EXPECT_FALSE(link->IsConnected());
    EXPECT_FLOAT_EQ(manager->live().channels[3].gain, -12.5f);
    EXPECT_EQ(button().text(), "${btn_offline_changes}");
    EXPECT_FALSE(levelSet());
}

} // namespace
} // namespace dravo::test

namespace dravo::test {
namespace {

class Markers : public ConnectionFixture {};

TEST_F(Markers, EverySpeakerMarkerShowsItsDelayRightAfterConnecting)
{
    // Roles arrive after the delays in the connect-time read.
    amp->edit([](sim::DeviceState& s) {
        s.live.channels[0].role = 5;
        s.live.channels[0].delay = {1, 0, 234}; // 1.234 ms
        s.live.channels[7].role = 12;
        s.live.channels[7].delay = {0, 0, 21}; // 0.021 ms
    });
    startUp();
    ASSERT_TRUE(conn().Connected());
    EXPECT_EQ(page.at("spk_delay_5").text(), "1.234");
    EXPECT_EQ(page.at("spk_delay_12").text(), "0.021");
}

} // namespace
} // namespace dravo::test

namespace dravo::test {
namespace {

TEST_F(Markers, RoleButtonsShowTheFullRoleOnHover)
{
    amp->edit([](sim::DeviceState& s) {
        s.live.channels[0].role = 1;
        s.live.channels[6].role = 7;
    });
    startUp();
    EXPECT_EQ(page.at("ch_output_btn_0").text(), "${tweeter}");
    EXPECT_EQ(page.at("ch_output_btn_0").toolTip(), "${front_left_tweeter}");
    EXPECT_EQ(page.at("ch_output_btn_6").text(), "${tweeter}");
    EXPECT_NE(page.at("ch_output_btn_6").toolTip(), "${front_left_tweeter}");
}

} // namespace
} // namespace dravo::test
