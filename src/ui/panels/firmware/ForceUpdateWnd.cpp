/*
 * Runs a forced firmware update in stages: the controller file, then the flash file if one is
 * given, then a factory reset if its box is checked. BeginUpdate starts a stage, either through
 * the external tool or through StartUpgrade. Progress and results arrive as messages in
 * OnUpgradeMessage, and ContinueAfterReconnect moves mStage on to the next stage or back to Idle.
 * mStage selects the progress bar and the tips used.
 */
#include "ForceUpdateWnd.h"

#include "DeviceLink.h"
#include "Languages.h"
#include "Log.h"
#include "MessageIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>

namespace dravo {
namespace {

// The creep's tick counter of this window class.
int gCreepCounter = 0;

} // namespace

CForceUpdateWnd::CForceUpdateWnd(QWidget* owner, DeviceLink& link, const QString& controllerFile,
                                 const QString& controllerStagePath, const QString& flashFile)
    : CUpgradeWndBase(owner, link, QStringLiteral("XML_FORCE_UPDATE"), QStringLiteral("ForceUpdateWnd"),
                      QStringLiteral("updatefwwnd")),
      mMcuFile(require<QLineEdit>("mcu_file")), mFlashFile(require<QLineEdit>("flash_file")),
      mMcuProgress(require<QProgressBar>("mcu_progress")), mFlashProgress(require<QProgressBar>("flash_progress")),
      mFactory(require<QCheckBox>("check_box_facotry")), mUpdateBtn(require<QPushButton>("update_btn")),
      mCancelBtn(require<QPushButton>("cancel_btn")), mCloseBtn(require<QPushButton>("closebtn"))
{
    for (QProgressBar* bar : {mMcuProgress, mFlashProgress}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    if (!controllerFile.isEmpty())
        mMcuFile->setText(controllerFile);
    // Without a separate stage path the controller file itself is used. The flash stage path is
    // set only when a flash file is given, and ContinueAfterReconnect checks it to decide whether
    // a flash stage follows.
    mControllerStagePath = controllerStagePath.isEmpty() ? controllerFile : controllerStagePath;
    if (!flashFile.isEmpty()) {
        mFlashFile->setText(flashFile);
        mFlashStagePath = flashFile;
    }
}

void CForceUpdateWnd::SetFactoryReset(bool on) { mFactory->setChecked(on); }

void CForceUpdateWnd::enableButtons(bool enable)
{
    for (QPushButton* b : {mUpdateBtn, mCancelBtn, mCloseBtn})
        b->setEnabled(enable);
}

QProgressBar* CForceUpdateWnd::stageBar() const
{
    // Idle and FactoryStage have no bar, so callers must handle null.
    return mStage == ControllerStage ? mMcuProgress : mStage == FlashStage ? mFlashProgress : nullptr;
}

void CForceUpdateWnd::BeginUpdate()
{
    LogWrite("CForceUpdateWnd::BeginUpdate\n");
    // Needs either the external tool or a connected device, and does nothing while a run is in
    // progress.
    if (Running() || (!ExternalTool() && !mLink.IsConnected()))
        return;
    mLink.DisableCmdCtrl();
    mStop = false;
    std::string path;
    // From Idle with a controller file, the controller stage starts and the bars and buttons are
    // reset. From the controller stage with a flash file, the flash stage follows. Any other case,
    // such as Idle with no controller file, shows the no-file tip and leaves mStage as it was.
    if (mStage == Idle && !mMcuFile->text().isEmpty()) {
        mStage = ControllerStage;
        mMcuProgress->setValue(0);
        mFlashProgress->setValue(0);
        enableButtons(false);
        path = mControllerStagePath.toStdString();
    } else if (mStage == ControllerStage && !mFlashFile->text().isEmpty()) {
        mStage = FlashStage;
        path = mFlashStagePath.toStdString();
    } else {
        ShowTips(QStringLiteral("${update_no_file}"));
        mMcuProgress->setValue(0);
        mFlashProgress->setValue(0);
        return;
    }
    SetRunning(true);
    ShowTips(mStage == ControllerStage ? QStringLiteral("${update_check_mcu}") : QStringLiteral("${update_check_flash}"));
    const std::uint32_t started = mStage == ControllerStage ? WM_UPGRADE_MCU_STARTED : WM_UPGRADE_FLASH_STARTED;
    if (ExternalTool()) {
        // The stage's path is the tool's batch, prepared by the offer; the
        // tool is one program for both stages.
        StartToolRun({}, mControllerStagePath.toStdString(), {started, WM_UPGRADE_MCU_STARTED, WM_UPGRADE_BEGIN});
        return;
    }
    StartUpgrade(path, started);
}

void CForceUpdateWnd::showProgress(int value)
{
    QProgressBar* bar = stageBar();
    if (!bar)
        return;
    bar->setValue(value);
    const QString format = GetText(mStage == ControllerStage ? QStringLiteral("${update_progress_mcu}")
                                                             : QStringLiteral("${update_progress_flash}"));
    // The translated text serves as the printf format and gets the percentage as its argument.
    ShowTips(QString::asprintf(format.toUtf8().constData(), value));
}

void CForceUpdateWnd::OnCreepTick()
{
    QProgressBar* bar = stageBar();
    if (!bar)
        return;
    // Creep moves the bar only while it is below 80; from 80 on the bar keeps its value until a
    // progress message sets it.
    showProgress(bar->value() >= 80 ? bar->value() : CreepProgress(bar->value(), gCreepCounter));
}

void CForceUpdateWnd::ContinueAfterReconnect()
{
    LogWrite("CForceUpdateWnd::ContinueAfterReconnect stage %d\n", static_cast<int>(mStage));
    if (Running())
        return;
    if (mStage == ControllerStage && !mFlashStagePath.isEmpty()) {
        BeginUpdate();
        return;
    }
    if (mStage == ControllerStage || mStage == FlashStage) {
        // The factory reset runs on a worker: after a one-second pause it sends the reset and
        // posts WM_DEVICE_REBOOT. The buttons stay disabled and mStage stays FactoryStage, so the
        // next reconnect takes the last branch.
        if (mFactory->isChecked()) {
            ShowTips(QStringLiteral("${update_factory}"));
            LogWrite("CForceUpdateWnd::ResetMcuFactoryDefault\n");
            mStage = FactoryStage;
            SetRunning(true);
            StartWorker([this] {
                LogWrite("Factory default thread start!\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                mLink.Factory_Default_Ctrl();
                Post(WM_DEVICE_REBOOT, 0);
                LogWrite("Factory default thread end!\n");
            });
            return;
        }
        ShowTips(QStringLiteral("${update_finish}"));
    } else {
        // Stage 0 or 3: the device was read anew after the update.
        mSuccess = true;
        if (mStage == FactoryStage)
            ShowTips(QStringLiteral("${update_finish}"));
    }
    // The next BeginUpdate starts again from the controller stage.
    enableButtons(true);
    mStage = Idle;
}

void CForceUpdateWnd::Notify(const Notification& n)
{
    if (n.is(notify::kClick) && n.name == QLatin1String("update_btn")) {
        BeginUpdate();
        return;
    }
    CUpgradeWndBase::Notify(n);
}

void CForceUpdateWnd::OnUpgradeMessage(std::uint32_t id, std::int64_t wParam)
{
    switch (id) {
    case kCreepStartMessage:
        StartCreep();
        return;
    case kCreepStopMessage:
        StopCreep();
        return;
    case WM_UPGRADE_BEGIN:
        if (QProgressBar* bar = stageBar())
            bar->setValue(0);
        return;
    case WM_UPGRADE_PROGRESS:
        showProgress(static_cast<int>(wParam));
        return;
    case WM_UPGRADE_MCU_STARTED:
        ShowTips(QStringLiteral("${update_start_mcu}"));
        return;
    case WM_UPGRADE_FLASH_STARTED:
        ShowTips(QStringLiteral("${update_start_flash}"));
        return;
    case WM_UPGRADE_OK:
        JoinWorker();
        SetRunning(false);
        // mStage is kept here so that ContinueAfterReconnect knows which stage has just finished.
        ShowTips(mStage == ControllerStage ? QStringLiteral("${update_reboot_mcu}")
                                           : QStringLiteral("${update_reboot_flash}"));
        return;
    case WM_UPGRADE_FAILED:
    case WM_UPGRADE_LOAD_FAILED:
        // Try again from the start, or leave: an amplifier left in its loader
        // opens the update window when it is next connected.
        JoinWorker();
        StopCreep();
        SetRunning(false);
        // With the external tool, a plain failure re-enables only the update button; otherwise all
        // three buttons come back. In both cases mStage returns to Idle.
        if (ExternalTool() && id == WM_UPGRADE_FAILED) {
            ShowTips(QStringLiteral("${please_update_again}"));
            mUpdateBtn->setEnabled(true);
        } else {
            ShowTips(id == WM_UPGRADE_FAILED ? QStringLiteral("${update_fail}") : QStringLiteral("${load_fw_fail}"));
            enableButtons(true);
        }
        mStage = Idle;
        return;
    case WM_UPGRADE_REPLUG:
        // The tool has written the device; the user replugs it.
        JoinWorker();
        StopCreep();
        SetRunning(false);
        ShowTips(QStringLiteral("${please_plug_out_and_in}"));
        return;
    case WM_DEVICE_REBOOT:
        JoinWorker();
        SetRunning(false);
        ShowTips(QStringLiteral("${update_factory_reboot}"));
        return;
    default:
        return;
    }
}

int ShowForceUpdateWnd(QWidget* owner, DeviceLink& link, const QString& controllerFile,
                       const QString& controllerStagePath, const QString& flashFile, CForceUpdateWnd** open)
{
    // The window lives on this stack frame; *open points at it only while DoModal runs and is
    // cleared before the window is destroyed.
    CForceUpdateWnd wnd(owner, link, controllerFile, controllerStagePath, flashFile);
    if (open)
        *open = &wnd;
    const int result = wnd.DoModal();
    if (open)
        *open = nullptr;
    // A completed update returns 1, whatever DoModal returned.
    return wnd.Succeeded() ? 1 : result;
}

} // namespace dravo
