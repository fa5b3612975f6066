#pragma once
// The noise gate: on or off, its threshold in 1.5 dB positions and its DRC
// gain.
#include "ModalWnd.h"
#include "PanelControls.h"
#include "ValuePairControl.h"

class QPushButton;

namespace dravo {

class EqualizerManager;

class CNoiseGateWnd : public CModalWnd {
    Q_OBJECT
public:
    CNoiseGateWnd(QWidget* owner, EqualizerManager& manager);

    ValuePairControl& threshold() { return mThreshold; }
    ValuePairControl& drcGain() { return mDrcGain; }
    QPushButton* gateButton() const { return mGate; }

protected:
    void Notify(const Notification& n) override;

private:
    void showGate(bool on);

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    QPushButton* mGate = nullptr;
    ValuePairControl mThreshold;
    ValuePairControl mDrcGain;
};

// Slider positions of the gate's values.
int NoiseGateThresholdPosition(double db);
double NoiseGateThresholdDb(int position);

} // namespace dravo
