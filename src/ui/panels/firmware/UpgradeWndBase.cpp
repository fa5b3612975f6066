/*
 * Holds what both update windows share: a single worker thread, messages carried back to the
 * window thread by queued calls, the creep timer, the tips label and the close guard. There are
 * two run paths, StartUpgrade for HID writes and StartToolRun for the external tool, and both post
 * their progress and outcome to the subclass's OnUpgradeMessage. Subclasses set the running flag
 * themselves; while it is set, the system close, Escape and the close and cancel buttons are
 * refused with a message box. Destruction raises mStop and then joins the worker, so the window
 * never disappears under a running thread.
 */
#include "UpgradeWndBase.h"

#include "DeviceLink.h"
#include "DownloadTool.h"
#include "Languages.h"
#include "Log.h"
#include "MessageIds.h"
#include "MsgWnd.h"
#include "ProductInfo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#ifdef DRAVO_CARRIES_TOOL_ARCHIVE
// The resource lives in a static library: name it so the linker keeps it.
static void initToolResource()
{
    Q_INIT_RESOURCE(download_tool);
}
#else
// Without the tool archive in the build, nothing is registered and CarriedToolArchive returns an
// empty vector.
static void initToolResource() {}
#endif

namespace dravo {
namespace {

#ifdef DRAVO_EXTERNAL_DOWNLOAD_TOOL
constexpr bool kExternalDownloadTool = true;
#else
constexpr bool kExternalDownloadTool = false;
#endif

constexpr int kCreepIntervalMs = 500;
// The creep stops here, so the bar never claims more than 80 until a real result arrives.
constexpr int kCreepCeiling = 80;

} // namespace

bool ExternalToolSelected() { return kExternalDownloadTool; }

std::vector<std::uint8_t> CarriedToolArchive()
{
    initToolResource();
    // Opening fails when the resource was not built in, which yields the empty vector.
    QFile file(QStringLiteral(":/download_tool/MCU_UPG_other.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// The counter is reset after each step, so the number of ticks per step is ceil(value/10), with at
// least one. For example, at 35 four ticks (2 s) are needed. Climbing from 0 to 80 takes 353
// ticks, about 176 s.
int CreepProgress(int value, int& counter)
{
    if (value >= kCreepCeiling)
        return value;
    if (++counter * 10 >= value) {
        counter = 0;
        return value + 1;
    }
    return value;
}

CUpgradeWndBase::CUpgradeWndBase(QWidget* owner, DeviceLink& link, const QString& layoutId, const QString& className,
                                 const QString& windowName)
    : CModalWnd(owner, layoutId, className, windowName), mLink(link), mExternalTool(kExternalDownloadTool)
{
    // The tips label is looked up before anything can call ShowTips.
    mTips = require<QLabel>("update_tips");
    // The archive is loaded only when the tool is the build's default; SetExternalTool can replace
    // it later.
    if (mExternalTool)
        mToolArchive = CarriedToolArchive();
    mCreepTimer.setInterval(kCreepIntervalMs);
    // The timer is only started by StartCreep, so the virtual OnCreepTick is never reached during
    // construction.
    connect(&mCreepTimer, &QTimer::timeout, this, [this] { OnCreepTick(); });
}

void CUpgradeWndBase::SetExternalTool(bool on, std::vector<std::uint8_t> toolArchive)
{
    mExternalTool = on;
    mToolArchive = std::move(toolArchive);
}

void CUpgradeWndBase::StartCreep() { mCreepTimer.start(); }
void CUpgradeWndBase::StopCreep() { mCreepTimer.stop(); }

void CUpgradeWndBase::StartToolRun(const std::string& updateArchive, const std::string& batch,
                                   std::vector<std::uint32_t> startMessages)
{
    // The folder name is fixed on the window thread before the worker starts, so the window can
    // delete it once the run ends.
    mToolFolder = firmware::tool::TempPath("MCU_UPG");
    // Folder and archive are captured by value, so the worker never reads members that the window
    // thread may change.
    StartWorker([this, updateArchive, batch, startMessages, folder = mToolFolder, archive = mToolArchive] {
        std::string toRun = batch;
        // With an empty updateArchive the folder is taken as already prepared and `batch` runs as
        // given.
        if (!updateArchive.empty()) {
            const int code = firmware::tool::PrepareDownloadFolder(archive, updateArchive, folder, toRun);
            // A failed preparation ends before the creep start is posted, so no creep stop is
            // needed.
            if (code != firmware::tool::kPrepared) {
                LogWrite("PrepareDownloadFolder returned %d\n", code);
                Post(WM_UPGRADE_FAILED, code);
                return;
            }
        }
        for (std::uint32_t id : startMessages)
            Post(id, 0);
        Post(kCreepStartMessage, 0);
        // Blocks the worker until the tool exits or the timeout passes.
        const std::string output = firmware::tool::RunAndCapture(toRun, firmware::tool::kToolTimeout);
        LogWrite("Download finished.\n");
        const bool ok = firmware::tool::ToolRunSucceeded(output);
        // Queued calls to one receiver arrive in order, so the bar reaches 100 before the creep
        // stops and the final message lands.
        if (ok)
            Post(WM_UPGRADE_PROGRESS, 100);
        Post(kCreepStopMessage, 0);
        // Success is reported as a replug request, since the amplifier must restart to run the new
        // firmware.
        Post(ok ? WM_UPGRADE_REPLUG : WM_UPGRADE_FAILED, 0);
    });
}

CUpgradeWndBase::~CUpgradeWndBase()
{
    // An upgrade loop still running ends at its next step.
    mStop = true;
    JoinWorker();
}

void CUpgradeWndBase::JoinWorker()
{
    // Does nothing when no worker exists or it was already joined.
    if (mWorker.joinable())
        mWorker.join();
}

void CUpgradeWndBase::StartWorker(std::function<void()> work)
{
    // At most one worker exists at a time; starting a new one blocks the window thread until the
    // previous one ends.
    JoinWorker();
    mWorker = std::thread(std::move(work));
}

void CUpgradeWndBase::StartUpgrade(const std::string& path, std::uint32_t startedMessage)
{
    // The device path and timings are copied when the run starts, so later setter calls do not
    // affect it; mLink is used from the worker by reference.
    StartWorker([this, path, startedMessage, devicePath = mDevicePath, timings = mTimings] {
        firmware::FirmwareUpgrade upgrade(mLink, kModelId, timings, devicePath);
        firmware::runUpgradeWorker(upgrade, path, mStop, startedMessage,
                                   [this](std::uint32_t id, std::int64_t w) { Post(id, w); });
    });
}

void CUpgradeWndBase::Post(std::uint32_t id, std::int64_t wParam)
{
    // Delivered on the window's thread; dropped if the window is gone.
    QMetaObject::invokeMethod(this, [this, id, wParam] { OnUpgradeMessage(id, wParam); }, Qt::QueuedConnection);
}

void CUpgradeWndBase::ShowTips(const QString& text)
{
    // A ${...} id is translated through GetText; any other text is shown as it is, and both are
    // recorded in mTipsShown.
    const QString shown = text.startsWith(QLatin1String("${")) ? GetText(text) : text;
    mTips->setText(shown);
    mTipsShown << shown;
}

bool CUpgradeWndBase::refuseWhileRunning()
{
    if (!mRunning)
        return false;
    LogWrite("%s: close refused while the upgrade runs\n", className().toUtf8().constData());
    // The message box tells the user why the close was refused.
    ShowMsgBox(this, QStringLiteral("${tips}"), QStringLiteral("${update_running}"), {QStringLiteral("${confirm}")}, 1);
    return true;
}

void CUpgradeWndBase::closeEvent(QCloseEvent* event)
{
    if (refuseWhileRunning()) {
        event->ignore();
        return;
    }
    // The system's close (Alt+F4, the window manager) ends the program, as
    // the main window's own close does.
    event->accept();
    LogWrite("%s: system close ends the program\n", className().toUtf8().constData());
    // Close(0) ends this window first; the owner's close is queued so that it runs after this
    // event returns.
    Close(0);
    if (QWidget* owner = parentWidget())
        QMetaObject::invokeMethod(owner, &QWidget::close, Qt::QueuedConnection);
}

void CUpgradeWndBase::reject()
{
    // Escape closes like the cancel button, but not while writing.
    if (!refuseWhileRunning())
        Close(0);
}

void CUpgradeWndBase::Notify(const Notification& n)
{
    // Both buttons share the refusal; any other notification goes straight to CModalWnd.
    if (n.is(notify::kClick) && (n.name == QLatin1String("closebtn") || n.name == QLatin1String("cancel_btn")) &&
        refuseWhileRunning())
        return;
    CModalWnd::Notify(n);
}

} // namespace dravo
