#pragma once
// The firmware update window: the user picks an update file and writes it
// to the amplifier over HID. Opened from the option menu and for an
// amplifier that answers from its loader.
#include "UpgradeWndBase.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dravo {

class CUpdateFwWnd : public CUpgradeWndBase {
    Q_OBJECT
public:
    CUpdateFwWnd(QWidget* owner, DeviceLink& link);

    // The file the update will write, as if chosen in the dialog.
    void SetFilePath(const QString& path);
    QString FilePath() const;
    int ProgressValue() const;
    // "update_btn": starts the update.
    void BeginUpdate();

protected:
    void Notify(const Notification& n) override;
    void OnUpgradeMessage(std::uint32_t id, std::int64_t wParam) override;
    void OnCreepTick() override;

private:
    void chooseFile();
    void enableControls(bool enable);
    void showProgress(int value);

    QLineEdit* mPathEdit;
    QPushButton* mFileBtn;
    QPushButton* mUpdateBtn;
    QPushButton* mCancelBtn;
    QPushButton* mCloseBtn;
    QProgressBar* mProgress;
};

// Opens the window modally with an empty file path; returns its result.
int ShowUpdateFwWnd(QWidget* owner, DeviceLink& link, const std::string& devicePath);

} // namespace dravo
