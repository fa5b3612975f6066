#pragma once
// The feature windows the main window opens by name ("mixer", "noise_gate",
// …): built over `owner` and run modally.
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace dravo {

class CModalWnd;
class EqualizerManager;

// Every name OpenPanelWindow knows.
QStringList PanelWindowNames();

// The window `which` names, built but not shown; null for an unknown name.
std::unique_ptr<CModalWnd> CreatePanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager);

// Builds and runs the window; false when `which` names no window here.
bool OpenPanelWindow(const QString& which, QWidget* owner, EqualizerManager& manager);

// The names the window's code asked its layout for and did not find.
QStringList MissingPanelControls(const CModalWnd& window);

} // namespace dravo
