// The main window against an amplifier that fails at the worst moment: pulled
// out in the middle of the connect-time read, of a profile going to it or of
// a whole configuration being read for saving, or silent for a while. The
// window must end in a state it can explain, keep answering, and leave
// profile files either as they were or complete.
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "MainWnd.h"
#include "MsgWnd.h"
#include "ProfileOperations.h"
#include "QtPage.h"
#include "SceneProfile.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dravo {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FaultInjection : public ::testing::Test {
protected:
    FaultInjection() { test::startToolkit(mDir); }
    ~FaultInjection() override { window.reset(); }

    void open()
    {
        MainWndOptions options;
        options.dpi = 96;
        options.demo = true;
        options.lockDirectory = mDir.path();
        options.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(options));
        window->show();
    }

    // Every box is confirmed and its text kept; loading boxes are not boxes.
    // The question about changes the amplifier never received is answered
    // "read the amplifier".
    void answerBoxes()
    {
        watcher = std::make_unique<test::BoxWatcher>([this](CModalWnd* box) {
            shown << test::boxText(box);
            box->Close(1);
        });
        QObject::connect(&questionTimer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CModalWnd*>(w);
                if (box && box->isVisible() && box->objectName() == QLatin1String("msgcbwnd")) {
                    shown << QStringLiteral("${offline_changes_tips}");
                    box->Close(2);
                }
            }
        });
        questionTimer.start(10);
    }

    bool settle(int ms = 30000)
    {
        return QTest::qWaitFor([&] { return window->Settled() && !test::openMessageBox(); }, ms);
    }

    Connection& connection() { return window->Manager().connection(); }
    std::string buttonText() { return window->Page()->find("btnConnect")->text(); }

    void expectDisconnectedAndResponsive(const char* button = "${btn_disconnected}")
    {
        EXPECT_EQ(connection().State(), ConnectionState::Disconnected);
        EXPECT_FALSE(window->Link().IsConnected());
        EXPECT_FALSE(window->LoadingShown());
        EXPECT_EQ(buttonText(), button);
        // The user was told which amplifier went away.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& s) { return s.contains(kDeviceId); }))
            << shown.join(" | ").toStdString();
        // A healthy amplifier plugged in afterwards is taken up as usual.
        sim::SimOptions healthy;
        healthy.latencyMs = 0;
        bus.attach(kDeviceId, healthy);
        EXPECT_TRUE(QTest::qWaitFor([&] { return connection().Connected() && window->Settled(); }, 30000));
    }

    static constexpr const char* kDeviceId = "faulty";
    QTemporaryDir mDir;
    sim::SimBackend bus;
    std::unique_ptr<CMainWnd> window;
    std::unique_ptr<test::BoxWatcher> watcher;
    QTimer questionTimer;
    QStringList shown;
};

// Answers the profile dialogs with one path.
class FixedDialog final : public ProfileFileDialog {
public:
    explicit FixedDialog(std::string path) : mPath(std::move(path)) {}
    std::string openPath(ProfileKind) override { return mPath; }
    std::string savePath(ProfileKind) override { return mPath; }

private:
    std::string mPath;
};

TEST_F(FaultInjection, PulledOutDuringTheConnectTimeReadEndsDisconnected)
{
    sim::SimOptions options;
    options.latencyMs = 0;
    options.unplugAfter = 40; // among the per-output queries
    bus.attach(kDeviceId, options);
    answerBoxes();
    open();
    ASSERT_TRUE(settle());
    expectDisconnectedAndResponsive();
}

TEST_F(FaultInjection, PulledOutWhileAProfileGoesToTheAmplifierEndsDisconnected)
{
    sim::SimOptions options;
    options.latencyMs = 0;
    const auto amp = bus.attach(kDeviceId, options);
    answerBoxes();
    open();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(connection().Connected());

    const std::string path = QDir(mDir.path()).filePath("tune.spf").toStdString();
    ASSERT_TRUE(saveSceneProfile(window->Manager().live(), path).ok());
    const std::string before = readFile(path);
    amp->unplugAfter(30);
    FixedDialog dialog(path);
    LoadSenceConfigFromFile(window->Manager(), dialog);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(readFile(path) == before);
    // The page holds the file's values the amplifier never got, and says so.
    expectDisconnectedAndResponsive("${btn_offline_changes}");
    EXPECT_TRUE(shown.contains("${offline_changes_tips}"));
}

// The file is written only from a complete read: an amplifier that went away
// part way leaves the old file as it was and the user is told.
TEST_F(FaultInjection, PulledOutWhileAWholeConfigurationIsReadLeavesTheOldFile)
{
    sim::SimOptions options;
    options.latencyMs = 0;
    const auto amp = bus.attach(kDeviceId, options);
    answerBoxes();
    open();
    ASSERT_TRUE(settle());

    const std::string path = QDir(mDir.path()).filePath("whole.wpf").toStdString();
    {
        std::ofstream(path, std::ios::binary) << "the old profile";
    }
    amp->unplugAfter(300); // in scene 3 of 10
    StartSaveWholeSceneThread(window->Manager(), path);
    ASSERT_TRUE(settle(60000));
    EXPECT_TRUE(readFile(path) == "the old profile");
    EXPECT_TRUE(shown.contains("${profile_create_error}")) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("${profile_save_ok}"));
    expectDisconnectedAndResponsive();
}

// A silent amplifier costs the waiting query its time-out, no more: the read
// goes on once it answers again and nothing waits for ever.
TEST_F(FaultInjection, AnAmplifierThatStallsMidReadCostsOneTimeOut)
{
    sim::SimOptions options;
    options.latencyMs = 0;
    options.stallAfter = 40;
    options.stallMs = 1500;
    const auto amp = bus.attach(kDeviceId, options);
    answerBoxes();
    open();
    ASSERT_TRUE(settle(60000));
    EXPECT_TRUE(connection().Connected());
    EXPECT_EQ(buttonText(), "${btn_connected}");
    EXPECT_FALSE(window->LoadingShown());
}

} // namespace
} // namespace dravo
