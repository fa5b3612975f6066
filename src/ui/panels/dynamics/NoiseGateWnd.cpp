/*
 * Edits the noise gate: its on/off button, its threshold and its DRC gain, each value a slider
 * paired with an edit box. Each pair converts between slider positions and dB through its own pair
 * of functions. A change is stored in the live record as dB and sent to the device as a position.
 * While the gate is off, showGate disables all four value controls.
 */
#include "NoiseGateWnd.h"

#include "DeviceLink.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "Retranslate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace dravo {
namespace {

// Position 0 is -76.5 dB, every position 1.5 dB more; the device counts the
// other way round from -30 dB.
constexpr double kThresholdBottomDb = -76.5;
constexpr double kThresholdStepDb = 1.5;
// Position 31 is -76.5 + 31 × 1.5 = -30 dB. The device is sent 31 minus the position, so -30 dB
// goes out as 0 and -76.5 dB as 31.
constexpr int kThresholdTopPosition = 31;
// The DRC gain's position is the gain plus 32 dB.
constexpr int kDrcGainZero = 32;

constexpr const char* kOnColor = "#ffffff";
constexpr const char* kOffColor = "#ff0000";

} // namespace

int NoiseGateThresholdPosition(double db)
{
    return static_cast<int>(std::lround((db - kThresholdBottomDb) / kThresholdStepDb));
}

double NoiseGateThresholdDb(int position)
{
    return kThresholdStepDb * position + kThresholdBottomDb;
}

CNoiseGateWnd::CNoiseGateWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_NOISE_GATE"), QStringLiteral("NoiseGateWnd"), QStringLiteral("noisegatewnd")),
      mManager(manager)
{
    mGate = mControls.get<QPushButton>(QStringLiteral("btn_noise_gate"));
    mThreshold = ValuePairControl(mControls.get<QSlider>(QStringLiteral("slider_noise_threshold")),
                                  mControls.get<QLineEdit>(QStringLiteral("edit_noise_threshold")), {1.0, 1, false, "%.1fdB"},
                                  NoiseGateThresholdDb, NoiseGateThresholdPosition);
    mThreshold.keepPositionValue(true);
    // Position 0 is -32 dB and position 32 is 0 dB; for example, -6 dB sits at position 26.
    mDrcGain = ValuePairControl(mControls.get<QSlider>(QStringLiteral("slider_drc_gain")),
                                mControls.get<QLineEdit>(QStringLiteral("edit_drc_gain")), {1.0, 1, false, "%.1fdB"},
                                [](int position) { return static_cast<double>(position - kDrcGainZero); },
                                // A typed -6.5 dB keeps its half; the device takes whole positions.
                                [](double db) { return static_cast<int>(db + kDrcGainZero); });
    const SenceConfig& s = manager.live();
    mThreshold.Show(s.noiseGateThreshold);
    mDrcGain.Show(s.noiseGateDrcGain);
    showGate(s.noiseGate == 1);
}

// Called with the record's state after each click, so the button's checked state, label and colour
// follow the record rather than the button's own toggle.
void CNoiseGateWnd::showGate(bool on)
{
    mGate->setCheckable(true);
    mGate->setChecked(on);
    SetUiText(mGate, on ? QStringLiteral("${btn_noise_gate_on}") : QStringLiteral("${btn_noise_gate_off}"));
    mGate->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(on ? kOnColor : kOffColor)));
    for (QWidget* w : {static_cast<QWidget*>(mThreshold.slider()), static_cast<QWidget*>(mThreshold.edit()),
                       static_cast<QWidget*>(mDrcGain.slider()), static_cast<QWidget*>(mDrcGain.edit())})
        w->setEnabled(on);
}

void CNoiseGateWnd::Notify(const Notification& n)
{
    SenceConfig& s = mManager.live();
    if (n.is(notify::kClick) && n.name == QLatin1String("btn_noise_gate")) {
        // The button has already flipped itself; the record decides.
        const bool on = s.noiseGate != 1;
        if ((s.noiseGate == 1) != on)
            mManager.editing().SetNoiseGateButton();
        // The button is redrawn from the record after the editing rules have run, whatever state
        // the button toggled itself into.
        showGate(s.noiseGate == 1);
        return;
    }
    // A selection change from the gate button ends here without reaching the base window; the
    // click case above does the work.
    if (n.is(notify::kSelectChanged) && n.name == QLatin1String("btn_noise_gate"))
        return;
    // Up and down steps only choose which log line is written; the stored and sent values are the
    // same either way.
    const bool stepped = n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown);
    if (mThreshold.Handle(n, [&](double db, int position) {
            s.noiseGateThreshold = static_cast<float>(db);
            if (stepped)
                LogWrite("SetNoiseThresholdUp %.1fdB \n", db);
            else
                LogWrite("set Noise threshold slider to %.1fdB (%g)\n", db, static_cast<double>(position));
            mManager.link().Noise_Gate_Threshold_Ctrl(kThresholdTopPosition - position, false);
        }))
        return;
    if (mDrcGain.Handle(n, [&](double db, int position) {
            s.noiseGateDrcGain = static_cast<float>(db);
            if (stepped)
                LogWrite("SetDrcGainUp %.1fdB \n", db);
            else
                LogWrite("set noise gate DrcGain slider to %.1fdB(%g)\n", db, static_cast<double>(position));
            // The DRC gain goes out as its slider position, the gain plus 32, so 0 dB is sent as
            // 32.
            mManager.link().Noise_Gate_Drc_Gain_Ctrl(position, false);
        }))
        return;
    CModalWnd::Notify(n);
}

} // namespace dravo
