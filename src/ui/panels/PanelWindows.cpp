#include "PanelWindows.h"

#include "Connection.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "MixerWnd.h"

#include <QPointer>

#include <memory>

namespace dravo {
namespace {

void openMixer(QWidget* owner, EqualizerManager& manager)
{
    auto window = std::make_unique<CMixerWnd>(owner, manager);
    // A connect or disconnect closes the mixer: its source and values may
    // no longer be the device's.
    QPointer<CMixerWnd> open = window.get();
    manager.connection().Windows().closeMixerWindow = [open] {
        if (open)
            open->Close(0);
    };
    window->DoModal();
    manager.connection().Windows().closeMixerWindow = nullptr;
}

struct PanelRow {
    const char* which;
    void (*open)(QWidget* owner, EqualizerManager& manager);
};

constexpr PanelRow kPanels[] = {
    {"mixer", openMixer},
};

} // namespace

bool OpenPanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager)
{
    for (const PanelRow& row : kPanels) {
        if (which == QLatin1String(row.which)) {
            row.open(owner, manager);
            return true;
        }
    }
    return false;
}

} // namespace dravo
