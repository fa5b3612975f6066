// Firmware updates through the main window: an amplifier found in its
// loader is brought back with the update window, and an older simulated
// amplifier is offered the firmware the program carries.
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "FirmwareFiles.h"
#include "ForceUpdateWnd.h"
#include "MainWnd.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "StandInImage.h"
#include "UpdateFwWnd.h"

#include <QTest>

#include <gtest/gtest.h>

namespace dravo {
namespace {

class MainWndFirmwareTest : public ::testing::Test {
protected:
    MainWndFirmwareTest() { test::startToolkit(mDir); }
    // Releases the main window in the destructor body, before any member is destroyed, so it goes
    // before the bus, the amplifier and the temporary folders it was built over.
    ~MainWndFirmwareTest() override { window.reset(); }

    // Attaches the simulated amplifier first and only then builds the main window over the bus, so
    // the window can find a device as it starts; each test chooses only the amplifier's own
    // options.
    void open(sim::SimOptions options)
    {
        // Latency and restart time are set here whatever the caller passed, so a written amplifier
        // restarts within 50 ms and the long waits in the tests bound only the upgrade itself.
        options.latencyMs = 1;
        options.restartMs = 50;
        amp = bus.attach("demo", options);
        MainWndOptions o;
        o.dpi = 96;
        o.demo = true;
        // Both directories point at the test's own temporary folder; the third test puts its
        // noForceUpdate.ini marker there.
        o.lockDirectory = mDir.path();
        o.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(o));
        window->show();
    }

    QTemporaryDir mDir;
    firmware::test::TempFolder folder;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWndFirmwareTest, AnAmplifierInItsLoaderIsBroughtBackThroughTheUpdateWindow)
{
    sim::SimOptions loader;
    loader.loaderMode = true;
    firmware::StandInRecipe recipe;
    recipe.minor = 33;
    recipe.imageSize = 4096;
    // The expected controller image at the end is rebuilt from this same recipe, so minor 33 and
    // the 4096-byte size have to stay in step with that check.
    const std::string file = folder.write("Dravo-8.12_MCU_UPG.bin", firmware::standInContainer(recipe));

    QStringList boxes;
    bool started = false;
    bool updateWindowSeen = false;
    bool closeRefused = false;
    // Records each modal box the program raises and closes it at once with 1, so no box holds up
    // the test's event loop.
    test::BoxWatcher watcher([&](CModalWnd* box) {
        boxes << test::boxText(box);
        box->Close(1);
    });
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // The timer is started before open() runs, so the window can still be null; the started
        // flag makes the body act on the first tick that sees an update window and on no later
        // one.
        CUpdateFwWnd* w = window ? window->UpdateWindow() : nullptr;
        if (!w || started)
            return;
        updateWindowSeen = true;
        started = true;
        w->SetFilePath(QString::fromStdString(file));
        // close() is called straight after BeginUpdate, while blocks are being written; if the
        // window is still visible afterwards, the close was refused.
        w->BeginUpdate();
        // Quitting while blocks are written is refused.
        window->close();
        closeRefused = window->isVisible();
    });
    // Ticks every 20 ms, but only while the event loop runs, which is inside the qWaitFor calls
    // below.
    driver.start(20);
    open(loader);

    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 10000)) << "the update window never opened";
    // Written, restarted into the new firmware, reconnected: the window
    // closes and the amplifier is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->UpdateWindow() && window->Settled() &&
                                             window->Manager().connection().Connected(); }, 30000));
    EXPECT_TRUE(updateWindowSeen);
    EXPECT_TRUE(closeRefused);
    // Compared against the raw ids, not GetText output; the second box is the one the refused
    // close raises, and any further box, such as one shown while the amplifier restarts, makes the
    // list longer and fails the test.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("${device_status_unnormal}"), QStringLiteral("${update_running}")}))
        << "no unplug notice while the amplifier restarts";
    // The amplifier must have left its loader and hold exactly the payload written from the
    // recipe.
    EXPECT_FALSE(amp->state().loaderMode);
    EXPECT_EQ(amp->state().controllerImage, firmware::standInPayload(recipe));
}

TEST_F(MainWndFirmwareTest, AnOlderSimulatedAmplifierIsOfferedTheCarriedFirmwareAndReadAfterwards)
{
    sim::SimOptions older;
    // Version 32 is below the carried firmware's; the offer box is expected to show it as 1.32 or
    // v1.32, and after the update it reads 33.
    older.slaveVersion = 32;
    QStringList boxes;
    test::BoxWatcher watcher([&](CModalWnd* box) {
        boxes << test::boxText(box);
        // Every box is answered with 1, the offer included; the third test answers 0, expects no
        // box at all and so never relies on that answer.
        box->Close(1);
    });
    bool started = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        CForceUpdateWnd* w = window ? window->ForceUpdateWindow() : nullptr;
        if (w && !started) {
            started = true;
            // BeginUpdate is called once only; later ticks just watch for the end.
            w->BeginUpdate();
        }
        // Both stages done: the window waits for the user to close it.
        if (w && started && !w->Running() && w->CurrentStage() == CForceUpdateWnd::Idle &&
            w->TipsShown().contains(GetText("${update_finish}")))
            w->Close(0);
    });
    driver.start(20);
    open(older);

    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 10000)) << "no offer was made";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ForceUpdateWindow() && window->Settled() &&
                                             window->Manager().connection().Connected(); }, 60000));
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.front().contains("1.32") || boxes.front().contains("v1.32")) << boxes.front().toStdString();
    EXPECT_EQ(window->Manager().live().slaveVersion, 33) << "the amplifier was read anew";
    // Once the forced update is over, the connection must no longer count one as active.
    EXPECT_FALSE(window->Manager().connection().ForceUpdateActive());
}

TEST_F(MainWndFirmwareTest, WithNoForceUpdateIniNothingIsOffered)
{
    // The marker only has to exist; it is opened for writing and closed while still empty.
    QFile marker(mDir.filePath("noForceUpdate.ini"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    sim::SimOptions older;
    older.slaveVersion = 32;
    QStringList boxes;
    test::BoxWatcher watcher([&](CModalWnd* box) {
        boxes << test::boxText(box);
        box->Close(0);
    });
    open(older);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && window->Manager().connection().Connected(); }, 10000));
    // An extra 200 ms after the window settles leaves time for a late offer to appear before the
    // test checks that none did.
    QTest::qWait(200);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
    EXPECT_EQ(window->ForceUpdateWindow(), nullptr);
}

} // namespace
} // namespace dravo
