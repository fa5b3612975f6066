/*
 * Lets the user pick a single update file and write it to the amplifier, either over HID through
 * the base class's upgrade worker or by handing it to the external tool. BeginUpdate locks the
 * controls, marks the base as running and starts the worker; the worker's messages come back
 * through OnUpgradeMessage on the window thread. Those messages move the bar, and any of the four
 * ending messages joins the worker, clears the running flag, re-enables the controls and shows the
 * outcome. On the tool path no real progress arrives, so the bar creeps on timer ticks between the
 * creep start and stop messages.
 */
#include "UpdateFwWnd.h"

#include "DeviceLink.h"
#include "DownloadTool.h"
#include "Log.h"
#include "MessageIds.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace dravo {
namespace {

// Only update files of these exact names can be chosen (merged files too).
constexpr const char* kFileFilter =
    "Dravo-8.12_MCU_UPG.bin,Dravo-8.12_FLASH_UPG.bin (Dravo-8.12_MCU_UPG.bin Dravo-8.12_FLASH_UPG.bin UPG_FW.BIN)";
// The vendor's tool takes one archive of this name.
constexpr const char* kToolFileFilter = "Dravo-8.12_MCU_UPG.bin (Dravo-8.12_MCU_UPG.bin)";

// The creep's tick counter of this window class; it is not reset between
// runs.
int gCreepCounter = 0;

} // namespace

// Each require throws if the layout lacks that control, so a window never exists with a null
// control pointer.
CUpdateFwWnd::CUpdateFwWnd(QWidget* owner, DeviceLink& link)
    : CUpgradeWndBase(owner, link, QStringLiteral("XML_UPDATE_FW"), QStringLiteral("UpdateFwWnd"),
                      QStringLiteral("updatefwwnd")),
      mPathEdit(require<QLineEdit>("file_path_edt")), mFileBtn(require<QPushButton>("file_btn")),
      mUpdateBtn(require<QPushButton>("update_btn")), mCancelBtn(require<QPushButton>("cancel_btn")),
      mCloseBtn(require<QPushButton>("closebtn")), mProgress(require<QProgressBar>("progress"))
{
    // The range 0–100 matches the percentages carried by WM_UPGRADE_PROGRESS and the "%d%%" tip.
    mProgress->setRange(0, 100);
    mProgress->setValue(0);
}

void CUpdateFwWnd::SetFilePath(const QString& path) { mPathEdit->setText(path); }
QString CUpdateFwWnd::FilePath() const { return mPathEdit->text(); }
int CUpdateFwWnd::ProgressValue() const { return mProgress->value(); }

void CUpdateFwWnd::chooseFile()
{
    // In tool mode only the one archive name can be chosen; the dialog opens in the current
    // directory.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QDir::currentPath(), QString::fromLatin1(ExternalTool() ? kToolFileFilter : kFileFilter));
    // Cancelling the dialog leaves the previous path untouched.
    if (path.isEmpty())
        return;
    LogWrite("Upg_GetOpenFileName %s ok\n", path.toUtf8().constData());
    mPathEdit->setText(path);
    // Focus returns only when a path was chosen; the edit is then no longer empty, so the
    // set-focus rule in Notify does not reopen the dialog.
    mPathEdit->setFocus();
}

void CUpdateFwWnd::enableControls(bool enable)
{
    // Close and cancel are disabled as well, alongside the base class's refusal to close while
    // running.
    for (QWidget* w : {static_cast<QWidget*>(mCloseBtn), static_cast<QWidget*>(mCancelBtn),
                       static_cast<QWidget*>(mFileBtn), static_cast<QWidget*>(mUpdateBtn),
                       static_cast<QWidget*>(mPathEdit)})
        w->setEnabled(enable);
}

void CUpdateFwWnd::BeginUpdate()
{
    LogWrite("CUpdateFwWnd::BeginUpdate\n");
    // A second start while running is ignored; only the HID path needs the link connected, since
    // the tool talks to the device itself. An empty path is not checked here.
    if (Running() || (!ExternalTool() && !mLink.IsConnected()))
        return;
    mLink.DisableCmdCtrl();
    // The worker reads mStop to end early, so a value left set by an earlier run must be cleared
    // first.
    mStop = false;
    SetRunning(true);
    ShowTips(QStringLiteral("${loading_fw}"));
    enableControls(false);
    if (ExternalTool())
        StartToolRun(mPathEdit->text().toStdString(), {}, {WM_UPGRADE_BEGIN});
    else
        StartUpgrade(mPathEdit->text().toStdString(), 0);
}

void CUpdateFwWnd::Notify(const Notification& n)
{
    if (n.is(notify::kClick) && n.name == QLatin1String("file_btn")) {
        chooseFile();
        return;
    }
    // Focusing an empty path box opens the file dialog.
    if (n.is(notify::kSetFocus) && n.name == QLatin1String("file_path_edt") && mPathEdit->text().isEmpty()) {
        chooseFile();
        return;
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("update_btn")) {
        BeginUpdate();
        return;
    }
    // The close and cancel guards live in the base class.
    CUpgradeWndBase::Notify(n);
}

void CUpdateFwWnd::showProgress(int value)
{
    mProgress->setValue(value);
    // The percentage replaces whatever tip was shown, such as the loading text.
    ShowTips(QString::asprintf("%d%%", value));
}

void CUpdateFwWnd::OnCreepTick()
{
    // The counter is shared and not reset between runs, so the first creep step of a new run may
    // come early.
    showProgress(CreepProgress(mProgress->value(), gCreepCounter));
}

void CUpdateFwWnd::OnUpgradeMessage(std::uint32_t id, std::int64_t wParam)
{
    switch (id) {
    case kCreepStartMessage:
        StartCreep();
        return;
    case kCreepStopMessage:
        StopCreep();
        return;
    case WM_UPGRADE_BEGIN:
        showProgress(0);
        return;
    case WM_UPGRADE_PROGRESS:
        showProgress(static_cast<int>(wParam));
        return;
    case WM_UPGRADE_OK:
    case WM_UPGRADE_FAILED:
    case WM_UPGRADE_LOAD_FAILED:
    case WM_UPGRADE_REPLUG:
        // Joining first means Running() turns false only once the worker thread has ended.
        JoinWorker();
        StopCreep();
        SetRunning(false);
        enableControls(true);
        // The tool's working folder is deleted after each tool run, whatever the outcome.
        if (ExternalTool() && !mToolFolder.empty())
            firmware::tool::RemoveFolder(mToolFolder);
        // The tool path reports success as WM_UPGRADE_REPLUG, so a successful tool run ends with
        // the plug-out-and-in tip rather than the update-ok one.
        ShowTips(id == WM_UPGRADE_OK           ? QStringLiteral("${update_ok}")
                 : id == WM_UPGRADE_FAILED      ? QStringLiteral("${update_fail}")
                 : id == WM_UPGRADE_LOAD_FAILED ? QStringLiteral("${load_fw_fail}")
                                                : QStringLiteral("${please_plug_out_and_in}"));
        return;
    default:
        return;
    }
}

int ShowUpdateFwWnd(QWidget* owner, DeviceLink& link, const std::string& devicePath)
{
    CUpdateFwWnd wnd(owner, link);
    wnd.SetDevicePath(devicePath);
    return wnd.DoModal();
}

} // namespace dravo
