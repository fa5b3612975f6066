#pragma once
// The custom equaliser: bands 12..31 (indexes 11..30) of the selected
// output, as a curve to drag and as twenty columns of boxes. Window band i
// is the output's band i + 11. Every change goes into the live record at
// once and is queued for the amplifier; nothing undoes it.
#include "ConfirmBox.h"
#include "EqBand.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QSlider;

namespace dravo {

class EqualizerManager;
class UIEqualizer;

class CCustomEqWnd : public CModalWnd {
    Q_OBJECT
public:
    static constexpr int kBands = 20;
    static constexpr int kFirstBand = 11;

    CCustomEqWnd(QWidget* owner, EqualizerManager& manager);

    QLineEdit* freqEdit(int i) const { return mColumns[std::size_t(i)].freq; }
    QLineEdit* qEdit(int i) const { return mColumns[std::size_t(i)].q; }
    QLineEdit* gainEdit(int i) const { return mColumns[std::size_t(i)].gain; }
    QSlider* gainSlider(int i) const { return mColumns[std::size_t(i)].slider; }
    QCheckBox* enableBox(int i) const { return mColumns[std::size_t(i)].enable; }
    UIEqualizer* curve() const { return mCurve; }
    void setConfirm(ConfirmQuestion confirm) { mConfirm = std::move(confirm); }

    // The output's band behind window band i.
    EqBand& band(int i);

    // The rules of the boxes, the slider, the on/off box and the curve.
    void CommitEdits(int i);
    void SliderMoved(int i, int position);
    void StepFreq(int i, bool up);
    void StepQ(int i, bool up);
    void StepGain(int i, bool up);
    void ToggleEnable(int i);
    void EqualizerCallback(int index, int cmd);
    void ResetEq();
    void RestoreFactoryEq();

protected:
    void Notify(const Notification& n) override;

private:
    struct Column {
        QLineEdit* freq = nullptr;
        QLineEdit* q = nullptr;
        QLineEdit* gain = nullptr;
        QSlider* slider = nullptr;
        QCheckBox* enable = nullptr;
    };
    void refreshTable();
    void refreshCurve(int selected);
    void send(int i);
    double gainLow() const;
    double gainHigh() const;
    void moveFocus(const Notification& n, bool right);
    int columnOf(const Notification& n, QLineEdit* Column::*which) const;

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    std::array<Column, kBands> mColumns{};
    UIEqualizer* mCurve = nullptr;
    ConfirmQuestion mConfirm;
    int mChannel = 0;
};

} // namespace dravo
