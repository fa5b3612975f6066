#pragma once
// The forced-update window: writes the firmware the program carries to an
// amplifier that runs an older one, in up to two stages (controller file,
// then flash file), follows the amplifier through its restarts and can end
// with a factory reset.
#include "UpgradeWndBase.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dravo {

class CForceUpdateWnd : public CUpgradeWndBase {
    Q_OBJECT
public:
    enum Stage { Idle = 0, ControllerStage = 1, FlashStage = 2, FactoryStage = 3 };

    // A non-empty controller file is shown in "mcu_file"; a non-empty
    // controller-stage path is what stage 1 writes (the file shown when
    // empty); a non-empty flash file is shown in "flash_file" and written
    // by stage 2.
    CForceUpdateWnd(QWidget* owner, DeviceLink& link, const QString& controllerFile,
                    const QString& controllerStagePath, const QString& flashFile);

    // "update_btn", and a reconnection when a further stage is due.
    void BeginUpdate();
    // The amplifier is back after a restart.
    void ContinueAfterReconnect();

    Stage CurrentStage() const { return mStage; }
    bool Succeeded() const { return mSuccess; }
    void SetFactoryReset(bool on);

protected:
    void Notify(const Notification& n) override;
    void OnUpgradeMessage(std::uint32_t id, std::int64_t wParam) override;
    void OnCreepTick() override;

private:
    void enableButtons(bool enable);
    QProgressBar* stageBar() const;
    void showProgress(int value);

    QLineEdit* mMcuFile;
    QLineEdit* mFlashFile;
    QProgressBar* mMcuProgress;
    QProgressBar* mFlashProgress;
    QCheckBox* mFactory;
    QPushButton* mUpdateBtn;
    QPushButton* mCancelBtn;
    QPushButton* mCloseBtn;

    QString mControllerStagePath;
    QString mFlashStagePath;
    Stage mStage = Idle;
    bool mSuccess = false;
};

// Runs the window modally; 1 when the update finished with the device read
// back (the success flag), otherwise the window's result.
int ShowForceUpdateWnd(QWidget* owner, DeviceLink& link, const QString& controllerFile,
                       const QString& controllerStagePath, const QString& flashFile, CForceUpdateWnd** open = nullptr);

} // namespace dravo
