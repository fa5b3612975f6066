#pragma once
// The compressors of all twelve outputs at once: each output's switch and
// its threshold, attack and release.
#include "ModalWnd.h"
#include "PanelControls.h"
#include "ValuePairControl.h"

#include <array>

class QCheckBox;
class QLabel;

namespace dravo {

class EqualizerManager;

class CCompressorsOnWnd : public CModalWnd {
    Q_OBJECT
public:
    CCompressorsOnWnd(QWidget* owner, EqualizerManager& manager);

    // The parameter rows, in the order the arrow keys walk them.
    enum Row { Threshold = 0, Attack = 1, Release = 2, RowCount = 3 };

    ValuePairControl& pair(Row row, int channel) { return mPairs.at(row).at(static_cast<std::size_t>(channel)); }
    QCheckBox* enableBox(int channel) const { return mEnable.at(static_cast<std::size_t>(channel)); }

protected:
    void Notify(const Notification& n) override;

private:
    void store(Row row, int channel, double value);
    void moveFocus(Row row, int channel, bool right);

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    std::array<QLabel*, 12> mColumns{};
    std::array<QCheckBox*, 12> mEnable{};
    std::array<std::array<ValuePairControl, 12>, RowCount> mPairs{};
};

} // namespace dravo
