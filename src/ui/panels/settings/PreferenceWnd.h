#pragma once
// Preferences: whether the outputs of a group follow a mute and a phase
// change, whether the USB input is a drive or a sound card, and the speaker
// guard's safe high-pass of tweeters and midranges (kept in the settings
// file). Changes apply at once.
#include "ModalWnd.h"
#include "PanelControls.h"
#include "SpeakerGuard.h"

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dravo {

class EqualizerManager;

class CPreferenceWnd : public CModalWnd {
    Q_OBJECT
public:
    CPreferenceWnd(QWidget* owner, EqualizerManager& manager);

protected:
    void Notify(const Notification& n) override;

private:
    // One family's limit: "guard_<key>_hz" and "guard_<key>_slope".
    struct GuardRow {
        GuardFamily family = GuardFamily::None;
        QLineEdit* hz = nullptr;
        QComboBox* slope = nullptr;
    };

    GuardRow* guardRowOf(const Notification& n);
    void showGuardLimit(const GuardRow& row);
    // Clamps, keeps in the manager and stores in the settings file.
    void setGuardLimit(const GuardRow& row, HighPassLimit limit);
    void commitGuardHz(const GuardRow& row);

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    QCheckBox* mLinkPhase = nullptr;
    QCheckBox* mLinkMute = nullptr;
    QAbstractButton* mUsbUdp = nullptr;
    QAbstractButton* mUsbScp = nullptr;
    std::array<GuardRow, kGuardFamilyCount> mGuardRows{};
};

} // namespace dravo
