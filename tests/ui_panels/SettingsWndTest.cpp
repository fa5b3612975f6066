// The small settings dialogs over the main window and the simulated
// amplifier: preferences deciding how a grouped mute follows, the memory
// window's numbers and remembered values, the about box, and the power-off
// delay's range.
#include "PanelFixture.h"

#include "AboutWnd.h"
#include "AppPaths.h"
#include "IniFile.h"
#include "MemWrWnd.h"
#include "PowerOffDelayWnd.h"
#include "PreferenceWnd.h"
#include "QtPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace dravo::test {
namespace {

// Fixture for the small settings dialogs, with the settings file kept in a temporary folder of its
// own.
class Settings : public PanelFixture {
protected:
    void SetUp() override
    {
        // The memory window keeps its values in the settings file.
        qputenv("XDG_CONFIG_HOME", mConfig.path().toUtf8());
        PanelFixture::SetUp();
    }
    void TearDown() override
    {
        PanelFixture::TearDown();
        // It is unset only after the base teardown has destroyed the main window.
        qunsetenv("XDG_CONFIG_HOME");
    }

    template <class W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(window.get(), manager());
        w->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty());
        return w;
    }
    template <class T>
    T* in(CModalWnd& w, const char* name)
    {
        auto* control = w.control<T>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    std::string setting(const char* key)
    {
        // A missing key reads as an empty string.
        return IniFile::load(paths::settingsFile()).get(kConfigSection, key).value_or("");
    }
    void clickPage(const std::string& name)
    {
        // Finds a control on the main window's page by name, clicks it and waits for the queue to
        // settle.
        auto* button = qobject_cast<QAbstractButton*>(window->Page()->widget(name.c_str()));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }

    QTemporaryDir mConfig;
};

TEST_F(Settings, TheMuteFollowsTheGroupOnlyWhenThePreferenceSaysSo)
{
    // Channels 0 and 4 share sync group 2, and every channel starts unmuted.
    live().syncGroup.fill(0);
    live().syncGroup[0] = 2;
    live().syncGroup[4] = 2;
    for (auto& ch : live().channels)
        ch.mute = 0;
    auto w = open<CPreferenceWnd>();
    auto* linkMute = in<QCheckBox>(*w, "ch_link_mute");
    EXPECT_FALSE(linkMute->isChecked());

    // With the preference off, muting channel 0 leaves channel 4 unmuted in the amplifier. The
    // second click unmutes channel 0 again before the preference is turned on.
    clickPage("ch_mute_0");
    EXPECT_EQ(amp->state().live.channels[4].mute, 0);
    clickPage("ch_mute_0");

    linkMute->click();
    EXPECT_TRUE(manager().mLinkMute);
    // With the preference on, the same click also mutes channel 4, both in the live record and in
    // the amplifier.
    clickPage("ch_mute_0");
    EXPECT_EQ(live().channels[4].mute, 1);
    EXPECT_EQ(amp->state().live.channels[4].mute, 1);

    in<QCheckBox>(*w, "ch_link_phase")->click();
    EXPECT_TRUE(manager().mLinkPhase);
}

TEST_F(Settings, TheUsbOptionAndTheCloseButton)
{
    manager().mUsbUdpOrScp = 0;
    auto w = open<CPreferenceWnd>();
    EXPECT_TRUE(in<QRadioButton>(*w, "ch_usb_udp")->isChecked());
    in<QRadioButton>(*w, "ch_usb_scp")->click();
    settle();
    EXPECT_EQ(manager().mUsbUdpOrScp, 1);
    // The device's pin is the inverse of the option.
    EXPECT_EQ(amp->state().amp.usbPowerPin, 0);
    in<QPushButton>(*w, "closebtn")->click();
    EXPECT_EQ(w->result(), 1);
}

TEST_F(Settings, MemoryIsWrittenAndReadWithCNumbersAndRemembered)
{
    auto w = open<CMemWrWnd>();
    // "0x10" is read as hexadecimal 16. The data "16" is read as decimal.
    typeInto(w->addressEdit(), "0x10");
    w->dataEdit()->setText("16");
    in<QPushButton>(*w, "write_btn")->click();
    settle();
    EXPECT_EQ(amp->state().amp.memory.at(16), 16u);
    // After the write, both boxes are shown again as eight hex digits, while the settings file
    // keeps them in decimal.
    EXPECT_EQ(w->addressEdit()->text(), "0x00000010");
    EXPECT_EQ(w->dataEdit()->text(), "0x00000010");
    EXPECT_EQ(setting("mem_addr"), "16");
    EXPECT_EQ(setting("mem_data"), "16");

    amp->edit([](sim::DeviceState& s) { s.amp.memory[8] = 0xCAFE; });
    // A leading 0 reads as octal, so "010" is address 8, where the amplifier was just given
    // 0xCAFE.
    w->addressEdit()->setText("010");
    in<QPushButton>(*w, "read_btn")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->dataEdit()->text() == "0x0000cafe"; }, 3000));
    EXPECT_EQ(w->addressEdit()->text(), "0x00000008");
    // The data is stored in decimal: 0xCAFE is "51966".
    EXPECT_EQ(setting("mem_data"), std::to_string(0xCAFE));

    // Opened again, it shows what was last shown.
    w.reset();
    auto again = open<CMemWrWnd>();
    EXPECT_EQ(again->addressEdit()->text(), "0x00000008");
    EXPECT_EQ(again->dataEdit()->text(), "0x0000cafe");
}

TEST_F(Settings, TheAboutBoxShowsTheAmplifiersFirmware)
{
    auto w = open<CAboutWnd>();
    EXPECT_EQ(in<QLabel>(*w, "fw_version")->text(), "DRAVO-8.12 Firmware v1.33");
    EXPECT_EQ(in<QLabel>(*w, "soft_version")->text(), "Software v6.8.16");
    EXPECT_EQ(in<QLabel>(*w, "inner_fw_version")->text(), "Built-in firmware v1.33");
    EXPECT_FALSE(in<QLabel>(*w, "company_title")->isVisible());

    // opened is static so that the lambda needs no capture. The opener only records the URL and
    // reports success, so no browser is started.
    static QString opened;
    CAboutWnd::SetUrlOpener([](const QString& url) {
        opened = url;
        return true;
    });
    auto* web = in<QPushButton>(*w, "web_btn");
    web->click();
    // The default opener is restored before the checks, so a failed check cannot leave the test
    // opener in place.
    CAboutWnd::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, web->text());
    EXPECT_FALSE(opened.isEmpty());
}

TEST_F(Settings, TheAboutBoxWithoutADeviceShowsOnlyTheModel)
{
    manager().connection().DisconnectDevice();
    // With no device and no model, the firmware label is expected to show only the model text
    // followed by a space.
    live().model = -1;
    auto w = open<CAboutWnd>();
    EXPECT_EQ(in<QLabel>(*w, "fw_version")->text(), "DRAVO-8.12 ");
}

TEST_F(Settings, ThePowerOffDelayIsHeldToOneSecond)
{
    live().powerOffDelay = 0;
    auto w = open<CPowerOffDelayWnd>();
    // 5000 is held to 1000. The live record, the box and the slider all change at once, and the
    // amplifier changes after the queue settles.
    typeInto(w->valueEdit(), "5000");
    EXPECT_EQ(live().powerOffDelay, 1000);
    EXPECT_EQ(w->valueEdit()->text(), "1000 ms");
    EXPECT_EQ(w->slider()->value(), 1000);
    settle();
    EXPECT_EQ(amp->state().amp.powerOffDelayMs, 1000);

    typeInto(w->valueEdit(), "0");
    w->valueEdit()->setFocus();
    // Down at 0 must stay at 0, the lower end of the range.
    QTest::keyClick(w->valueEdit(), Qt::Key_Down);
    EXPECT_EQ(live().powerOffDelay, 0);
    EXPECT_EQ(w->valueEdit()->text(), "0 ms");
}

} // namespace
} // namespace dravo::test
