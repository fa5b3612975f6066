#pragma once
// Preferences: whether the outputs of a group follow a mute and a phase
// change, and whether the USB input is a drive or a sound card. Changes
// apply at once.
#include "ModalWnd.h"
#include "PanelControls.h"

class QAbstractButton;
class QCheckBox;

namespace dravo {

class EqualizerManager;

class CPreferenceWnd : public CModalWnd {
    Q_OBJECT
public:
    CPreferenceWnd(QWidget* owner, EqualizerManager& manager);

protected:
    void Notify(const Notification& n) override;

private:
    EqualizerManager& mManager;
    PanelControls mControls{*this};
    QCheckBox* mLinkPhase = nullptr;
    QCheckBox* mLinkMute = nullptr;
    QAbstractButton* mUsbUdp = nullptr;
    QAbstractButton* mUsbScp = nullptr;
};

} // namespace dravo
