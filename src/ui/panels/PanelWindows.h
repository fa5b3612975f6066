#pragma once
// Opens the feature window the main window names ("mixer", "noise_gate", …)
// over `owner` and runs it modally.
#include <QString>

class QWidget;

namespace dravo {

class EqualizerManager;

// False when `which` names no window of this library.
bool OpenPanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager);

} // namespace dravo
