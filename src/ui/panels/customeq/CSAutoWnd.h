#pragma once
// The channel-level automatic setting: eleven switches, nine levels and four
// choices of one 52-byte record that the amplifier takes whole. Every change
// is stored in the record and the whole record is queued for the amplifier.
#include "ConfirmBox.h"
#include "ModalWnd.h"
#include "PanelControls.h"
#include "ValuePairControl.h"

#include <array>

class QComboBox;
class QPushButton;

namespace dravo {

class EqualizerManager;
struct CsAutoSetting;

class CSAutoWnd : public CModalWnd {
    Q_OBJECT
public:
    CSAutoWnd(QWidget* owner, EqualizerManager& manager);

    QPushButton* flagButton(int d) const { return mFlags[std::size_t(d)]; }
    ValuePairControl& level(int d) { return mLevels[std::size_t(d)]; }
    QComboBox* choice(int which) const { return mChoices[std::size_t(which)]; }
    void setConfirm(ConfirmQuestion confirm) { mConfirm = std::move(confirm); }

    // "btn_restore_cs_auto": after the question, the defaults, shown and sent.
    void RestoreCSAuto();

protected:
    void Notify(const Notification& n) override;

private:
    void showRecord();
    void send();
    CsAutoSetting& record();

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    std::array<QPushButton*, 11> mFlags{};
    std::array<ValuePairControl, 9> mLevels{};
    std::array<QComboBox*, 4> mChoices{};
    ConfirmQuestion mConfirm;
    bool mOpened = false;
};

} // namespace dravo
