// Both update windows driving a real upgrade of the simulated amplifier:
// the texts they show in order, the refused close while blocks are being
// written, the forced window's stages, and an amplifier found in its loader
// brought back through the main window.
#include "DeviceLink.h"
#include "DownloadTool.h"
#include "EqualizerManager.h"
#include "FirmwareFiles.h"
#include "ForceUpdateWnd.h"
#include "Languages.h"
#include "MainWnd.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "StandInImage.h"
#include "UpdateFwWnd.h"
#include "ZipWriter.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace dravo {
namespace {

using firmware::test::Bytes;
using firmware::test::TempFolder;

// Short reply timeout, a 3 s restart wait and a reopen every 100 ms let failing and restarting
// steps end well inside the tests' 10 to 20 s waits.
firmware::UpgradeTimings quickTimings()
{
    firmware::UpgradeTimings t;
    t.replyTimeoutMs = 2000;
    t.restartWaitMs = 3000;
    t.reopenIntervalMs = 100;
    return t;
}

// Saves a picture of the window when DRAVO_SCREENSHOT_DIR names a folder.
void screenshot(QWidget& w, const char* name)
{
    // Without the variable, or with it empty, nothing is grabbed or saved, so a normal run writes
    // no files.
    const QByteArray dir = qgetenv("DRAVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Translates each id with GetText, giving the same texts TipsShown records, in the same order.
QStringList texts(std::initializer_list<const char*> ids)
{
    QStringList out;
    for (const char* id : ids)
        out << GetText(QString::fromLatin1(id));
    return out;
}

// The texts shown, with runs of percentages (or progress lines) folded
// into one "<progress>".
QStringList folded(const QStringList& shown, const QString& progressPrefix)
{
    QStringList out;
    for (const QString& s : shown) {
        const bool progress = progressPrefix.isEmpty() ? s.endsWith('%') : s.startsWith(progressPrefix);
        const QString item = progress ? QStringLiteral("<progress>") : s;
        if (out.isEmpty() || out.back() != item)
            out << item;
    }
    return out;
}

class UpdateWindowsTest : public ::testing::Test {
protected:
    UpdateWindowsTest()
    {
        // Languages are started so GetText returns real texts and the tips can be compared with
        // translated ids.
        test::startToolkit(mDir);
        StartLanguages();
    }

    // Latency and restart time are forced to 1 and 50 ms whatever options come in, so an upgraded
    // amplifier restarts quickly.
    void connect(sim::SimOptions options = {})
    {
        options.latencyMs = 1;
        options.restartMs = 50;
        amp = bus.attach("amp", options);
        link = std::make_unique<DeviceLink>(bus.handle());
        reconnect();
    }
    void reconnect()
    {
        // Waits up to 5 s for the device to be present, so the same steps serve both first contact
        // and the return after a restart; the handshake has to succeed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return amp->pluggedIn(); }, 5000));
        link->OpenHIDDevice(sim::SimBackend::pathOf("amp"));
        ASSERT_TRUE(link->IsConnected());
        link->PC_Connect(1);
        ASSERT_TRUE(link->Hand_Connect());
    }
    // Waits for the device to leave after its restart and come back.
    void waitForRestart()
    {
        // First the amplifier has to drop off within 2 s, which is its restart; reconnect then
        // waits for it to come back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !amp->pluggedIn(); }, 2000)) << "the amplifier never restarted";
        reconnect();
    }
    std::string file(const char* name, std::uint8_t fwId, std::size_t size, int minor)
    {
        firmware::StandInRecipe recipe;
        recipe.fwId = fwId;
        recipe.imageSize = size;
        recipe.minor = minor;
        return folder.write(name, firmware::standInContainer(recipe));
    }

    QTemporaryDir mDir;
    TempFolder folder;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<DeviceLink> link;
};

TEST_F(UpdateWindowsTest, UpdateWindowWritesTheChosenFileAndSaysSo)
{
    connect();
    const std::string path = file("Dravo-8.12_FLASH_UPG.bin", firmware::kFwIdDsp, 6000, 40);
    CUpdateFwWnd wnd(nullptr, *link);
    wnd.SetTimings(quickTimings());
    wnd.SetDevicePath(sim::SimBackend::pathOf("amp"));
    wnd.SetFilePath(QString::fromStdString(path));
    wnd.show();
    screenshot(wnd, "update_fw_start");

    wnd.BeginUpdate();
    EXPECT_TRUE(wnd.Running());
    // While running, both the update and close buttons are disabled; they come back once the run
    // ends.
    EXPECT_FALSE(wnd.control<QPushButton>("update_btn")->isEnabled());
    EXPECT_FALSE(wnd.control<QPushButton>("closebtn")->isEnabled());
    // Waiting for 40% before the screenshot catches the window partway through the write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd.ProgressValue() >= 40; }, 10000));
    screenshot(wnd, "update_fw_midway");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    screenshot(wnd, "update_fw_finished");

    EXPECT_EQ(folded(wnd.TipsShown(), {}),
              (QStringList{GetText("${loading_fw}"), "<progress>", GetText("${update_ok}")}));
    EXPECT_TRUE(wnd.TipsShown().contains("100%"));
    EXPECT_EQ(wnd.ProgressValue(), 100);
    EXPECT_TRUE(wnd.control<QPushButton>("update_btn")->isEnabled());
    EXPECT_TRUE(wnd.control<QPushButton>("closebtn")->isEnabled());
    // The DSP image must equal the payload of a recipe carrying the same id, minor 40 and size
    // 6000 as the file written above.
    EXPECT_EQ(amp->state().dspImage, firmware::standInPayload({firmware::kFwIdDsp, 96, 1, 40, 6000, 1}));
}

TEST_F(UpdateWindowsTest, AFileTheUpgradeRefusesIsNamedAndLeavesTheWindowUsable)
{
    connect();
    CUpdateFwWnd wnd(nullptr, *link);
    wnd.SetTimings(quickTimings());
    // Forty bytes of 1 are not a firmware container, so the run stops at loading and never writes.
    wnd.SetFilePath(QString::fromStdString(folder.write("Dravo-8.12_MCU_UPG.bin", Bytes(40, 1))));
    wnd.BeginUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 10000));
    EXPECT_EQ(wnd.TipsShown(), texts({"${loading_fw}", "${load_fw_fail}"}));
    // The cancel button must be usable again after the refused file.
    EXPECT_TRUE(wnd.control<QPushButton>("cancel_btn")->isEnabled());
}

// Pulled out half-way: the window says the update failed and can be used
// again; the half-written amplifier, plugged back in, answers from its loader
// and the same window brings it back.
TEST_F(UpdateWindowsTest, PulledOutMidUploadFailsAndTheAmplifierInItsLoaderIsUpdatedAgain)
{
    connect();
    const std::string path = file("Dravo-8.12_FLASH_UPG.bin", firmware::kFwIdDsp, 6000, 40);
    CUpdateFwWnd wnd(nullptr, *link);
    wnd.SetTimings(quickTimings());
    wnd.SetDevicePath(sim::SimBackend::pathOf("amp"));
    wnd.SetFilePath(QString::fromStdString(path));
    wnd.show();
    // Arms the simulator to unplug itself partway through, so the upload breaks with the image
    // only half written.
    amp->unplugAfter(8);
    wnd.BeginUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    EXPECT_EQ(wnd.TipsShown().back(), GetText("${update_fail}"));
    EXPECT_TRUE(wnd.control<QPushButton>("update_btn")->isEnabled());
    EXPECT_TRUE(wnd.control<QPushButton>("closebtn")->isEnabled());
    EXPECT_FALSE(amp->pluggedIn());
    EXPECT_NE(amp->state().dspImage, firmware::standInPayload({firmware::kFwIdDsp, 96, 1, 40, 6000, 1}));

    // The same amplifier object is attached again; it keeps its half-written state and so comes
    // back in its loader.
    bus.attach("amp", amp, sim::defaultDeviceStrings("amp"));
    ASSERT_TRUE(amp->state().loaderMode) << "the application was not whole";
    link->OpenHIDDevice(sim::SimBackend::pathOf("amp"));
    ASSERT_TRUE(link->IsConnected());
    link->PC_Connect(1);
    link->Hand_Connect();
    // The same window and file path are reused, showing the failed run left the window able to
    // start again.
    wnd.BeginUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    EXPECT_EQ(wnd.TipsShown().back(), GetText("${update_ok}"));
    EXPECT_EQ(amp->state().dspImage, firmware::standInPayload({firmware::kFwIdDsp, 96, 1, 40, 6000, 1}));
}

TEST_F(UpdateWindowsTest, CloseIsRefusedWhileWritingAndAllowedAfterwards)
{
    connect();
    CUpdateFwWnd wnd(nullptr, *link);
    wnd.SetTimings(quickTimings());
    wnd.SetFilePath(QString::fromStdString(file("Dravo-8.12_MCU_UPG.bin", firmware::kFwIdController, 8192, 33)));
    wnd.show();
    QStringList boxes;
    test::BoxWatcher watcher([&](CModalWnd* box) {
        boxes << test::boxText(box);
        box->Close(1);
    });
    wnd.BeginUpdate();
    // Waiting for progress above zero makes sure blocks are being written before the close
    // attempts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd.ProgressValue() > 0; }, 10000));
    wnd.close();                                    // the window manager's close, Alt+F4
    QTest::keyClick(&wnd, Qt::Key_Escape);
    // Both the window manager's close and Escape must each raise a box; the window must stay open
    // through both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() >= 2; }, 5000));
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_EQ(boxes.front(), QStringLiteral("${update_running}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    EXPECT_EQ(wnd.TipsShown().back(), GetText("${update_ok}"));
    // Once the run is over, Escape hides the window without any box.
    QTest::keyClick(&wnd, Qt::Key_Escape);
    EXPECT_FALSE(wnd.isVisible());
}

TEST_F(UpdateWindowsTest, ForcedUpdateRunsBothStagesThenTheFactoryResetThenFinishes)
{
    sim::SimOptions older;
    older.slaveVersion = 32;
    connect(older);
    const QString mcu = QString::fromStdString(file("Dravo-8.12_MCU_UPG.bin", firmware::kFwIdController, 4096, 33));
    const QString dsp = QString::fromStdString(file("Dravo-8.12_FLASH_UPG.bin", firmware::kFwIdDsp, 5000, 33));
    // The middle file path is left empty; the run goes only through the controller and flash
    // stages, with the factory stage after them.
    CForceUpdateWnd wnd(nullptr, *link, mcu, QString(), dsp);
    wnd.SetTimings(quickTimings());
    wnd.SetDevicePath(sim::SimBackend::pathOf("amp"));
    wnd.SetFactoryReset(true);
    wnd.show();
    screenshot(wnd, "force_update_start");

    wnd.BeginUpdate();
    // BeginUpdate enters the controller stage at once.
    ASSERT_EQ(wnd.CurrentStage(), CForceUpdateWnd::ControllerStage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    waitForRestart();
    // After each stage the amplifier restarts; the test reconnects the link itself and only then
    // tells the window to go on to the next stage.
    wnd.ContinueAfterReconnect();
    ASSERT_EQ(wnd.CurrentStage(), CForceUpdateWnd::FlashStage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd.control<QProgressBar>("flash_progress")->value() >= 50; }, 10000));
    screenshot(wnd, "force_update_midway");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    waitForRestart();
    wnd.ContinueAfterReconnect();
    EXPECT_EQ(wnd.CurrentStage(), CForceUpdateWnd::FactoryStage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 10000));
    // After the factory stage has run, the window has not yet succeeded; one more
    // ContinueAfterReconnect moves it to Idle and marks it successful.
    EXPECT_FALSE(wnd.Succeeded());
    wnd.ContinueAfterReconnect();
    screenshot(wnd, "force_update_finished");

    EXPECT_TRUE(wnd.Succeeded());
    EXPECT_EQ(wnd.CurrentStage(), CForceUpdateWnd::Idle);
    // Uses the part of each progress template before its first '%', so every progress line made
    // from that template matches whatever number it shows.
    const QString mcuProgress = GetText("${update_progress_mcu}").section('%', 0, 0);
    const QString dspProgress = GetText("${update_progress_flash}").section('%', 0, 0);
    // Folded twice, once for each stage's progress lines, leaving one <progress> marker per stage.
    QStringList shown = folded(folded(wnd.TipsShown(), mcuProgress), dspProgress);
    EXPECT_EQ(shown, (QStringList{GetText("${update_check_mcu}"), GetText("${update_start_mcu}"), "<progress>",
                                  GetText("${update_reboot_mcu}"), GetText("${update_check_flash}"),
                                  GetText("${update_start_flash}"), "<progress>", GetText("${update_reboot_flash}"),
                                  GetText("${update_factory}"), GetText("${update_factory_reboot}"),
                                  GetText("${update_finish}")}));
    // The amplifier now reports version 33, the minor version of both files.
    EXPECT_EQ(amp->state().slaveVersion, 33);
}

TEST(ProgressCreep, SlowsDownTenByTenAndStopsAt80)
{
    int counter = 0;
    int value = 0;
    int ticks = 0;
    std::vector<int> ticksAt;
    // The 1000-tick cap stops the loop if the value never reaches 80.
    while (value < 80 && ticks < 1000) {
        value = CreepProgress(value, counter);
        ++ticks;
        if (value == 10 || value == 20 || value == 80)
            ticksAt.push_back(ticks);
    }
    EXPECT_EQ(value, 80);
    EXPECT_EQ(ticks, 353) << "176.5 s at one tick every 500 ms";
    // At 80 or above the value comes back unchanged.
    EXPECT_EQ(CreepProgress(80, counter), 80);
    EXPECT_EQ(CreepProgress(95, counter), 95);
}

TEST_F(UpdateWindowsTest, WithTheVendorToolTheUpdateRunsItAndAsksForAReplug)
{
    connect();
    const auto member = [](const char* s) { return Bytes(s, s + std::strlen(s)); };
    zip::ZipWriter tool(firmware::tool::kArchivePassword);
    // The tool archive holds only a script that prints two lines and exits with 1.
    tool.add("download.bat", member("echo programming\necho no license\nexit 1\n"));
    zip::ZipWriter update(firmware::tool::kArchivePassword);
    // The update archive holds four 16-byte members under MCU_UPG/.
    for (const char* name : {"app.bin", "CS4953.bin", "CS4953.fw", "dsp_image.bin"})
        update.add(std::string("MCU_UPG/") + name, Bytes(16, 7));
    const std::string file = folder.write("Dravo-8.12_MCU_UPG.bin", update.finish());
    // TMPDIR points at the test folder, so the working folder is made inside it and its removal
    // can be checked below; it is unset again after the run.
    qputenv("TMPDIR", folder.path().c_str());

    CUpdateFwWnd wnd(nullptr, *link);
    wnd.SetExternalTool(true, tool.finish());
    wnd.SetFilePath(QString::fromStdString(file));
    wnd.BeginUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.Running(); }, 20000));
    qunsetenv("TMPDIR");

    // With the external tool, the run ends by asking for a replug instead of reporting success,
    // and the bar still reaches 100.
    EXPECT_EQ(folded(wnd.TipsShown(), {}),
              (QStringList{GetText("${loading_fw}"), "<progress>", GetText("${please_plug_out_and_in}")}));
    EXPECT_EQ(wnd.ProgressValue(), 100);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "MCU_UPG")) << "the working folder is removed";
    // Passes if the amplifier got no request at all or recorded no upgrade blocks.
    EXPECT_TRUE(amp->receivedRequests().empty() || amp->state().upgrade.blocks == 0) << "nothing went over HID";
}

TEST_F(UpdateWindowsTest, ForcedUpdateWithoutFilesSaysSoAndStaysIdle)
{
    connect();
    CForceUpdateWnd wnd(nullptr, *link, QString(), QString(), QString());
    // With no file, BeginUpdate returns at once after one tip and never leaves Idle.
    wnd.BeginUpdate();
    EXPECT_EQ(wnd.TipsShown(), texts({"${update_no_file}"}));
    EXPECT_EQ(wnd.CurrentStage(), CForceUpdateWnd::Idle);
    EXPECT_FALSE(wnd.Running());
}

} // namespace
} // namespace dravo
