#pragma once
// The selected output's compressor with all its settings: bypass,
// threshold, ratio, attack, release and soft knee.
#include "ModalWnd.h"
#include "PanelControls.h"
#include "ValuePairControl.h"

#include <array>

class QPushButton;

namespace dravo {

class EqualizerManager;

class CCompressorWnd : public CModalWnd {
    Q_OBJECT
public:
    CCompressorWnd(QWidget* owner, EqualizerManager& manager);

    enum Pair { Threshold, Ratio, Attack, Release, Knee, PairCount };
    ValuePairControl& pair(Pair p) { return mPairs.at(p); }
    QPushButton* bypassButton() const { return mBypass; }

protected:
    void Notify(const Notification& n) override;

private:
    void send();

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    int mChannel = 0;
    QPushButton* mBypass = nullptr;
    std::array<ValuePairControl, PairCount> mPairs{};
};

} // namespace dravo
