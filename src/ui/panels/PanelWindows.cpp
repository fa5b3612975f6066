#include "PanelWindows.h"

#include "AboutWnd.h"
#include "AutoCalWnd.h"
#include "CSAutoWnd.h"
#include "CompressorWnd.h"
#include "CompressorsOnWnd.h"
#include "Connection.h"
#include "CustomEqWnd.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "KtvWnd.h"
#include "MemWrWnd.h"
#include "MixerWnd.h"
#include "NoiseGateWnd.h"
#include "NoiseThresholdWnd.h"
#include "PowerOffDelayWnd.h"
#include "PreferenceWnd.h"
#include "ValueIntake.h"

#include <QPointer>

namespace dravo {
namespace {

template <class W>
std::unique_ptr<CModalWnd> make(QWidget* owner, EqualizerManager& manager)
{
    return std::make_unique<W>(owner, manager);
}

struct PanelRow {
    const char* which;
    std::unique_ptr<CModalWnd> (*create)(QWidget* owner, EqualizerManager& manager);
};

constexpr PanelRow kPanels[] = {
    {"mixer", make<CMixerWnd>},
    {"compressors_on", make<CCompressorsOnWnd>},
    {"compressor", make<CCompressorWnd>},
    {"noise_gate", make<CNoiseGateWnd>},
    {"noise_threshold", make<CNoiseThresholdWnd>},
    {"preference", make<CPreferenceWnd>},
    {"about", make<CAboutWnd>},
    {"memory", make<CMemWrWnd>},
    {"poweroff_delay", make<CPowerOffDelayWnd>},
    {"ktv", make<CKtvWnd>},
    {"cs_auto", make<CSAutoWnd>},
    {"custom_eq", make<CCustomEqWnd>},
    {"calibration", make<CAutoCalWnd>},
};

} // namespace

QStringList PanelWindowNames()
{
    QStringList names;
    for (const PanelRow& row : kPanels)
        names.append(QLatin1String(row.which));
    return names;
}

std::unique_ptr<CModalWnd> CreatePanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager)
{
    for (const PanelRow& row : kPanels)
        if (which == QLatin1String(row.which))
            return row.create(owner, manager);
    return nullptr;
}

bool OpenPanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager)
{
    std::unique_ptr<CModalWnd> window = CreatePanelWindow(which, owner, manager);
    if (!window)
        return false;
    // A connect or disconnect closes the mixer: its source and values may
    // no longer be the device's.
    const bool mixer = qobject_cast<CMixerWnd*>(window.get()) != nullptr;
    if (mixer) {
        QPointer<CModalWnd> open = window.get();
        manager.connection().Windows().closeMixerWindow = [open] {
            if (open)
                open->Close(0);
        };
    }
    // While the room is measured the main window keeps out of the way;
    // afterwards the page reads the amplifier anew.
    const bool calibration = qobject_cast<CAutoCalWnd*>(window.get()) != nullptr;
    if (calibration && owner)
        owner->showMinimized();
    const int result = window->DoModal();
    if (calibration) {
        if (owner)
            owner->showNormal();
        AfterCalibration(manager, result);
    }
    if (mixer)
        manager.connection().Windows().closeMixerWindow = nullptr;
    // The custom equaliser edits the selected output's upper bands behind the
    // page: show them, so the page is what the amplifier now plays.
    if (qobject_cast<CCustomEqWnd*>(window.get())) {
        manager.editing().ShowBands();
        manager.intake().UpdateEqualizer(-1);
    }
    return true;
}

QStringList MissingPanelControls(const CModalWnd& window)
{
    const QVariant missing = window.property("missingControls");
    return missing.toStringList();
}

} // namespace dravo
