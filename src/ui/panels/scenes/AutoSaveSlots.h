#pragma once
// The main window's side of the scene features: auto-save with the slot
// buttons' tooltips, and the scene window's menu entries.
#include "AutoSave.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace dravo {

class ScenePanel;

// Auto-save into `folder` (empty: the user's autoSave folder) by `clock`
// (empty: the wall clock). A labelled slot button's tooltip names the day
// and the file; `findWidget` finds the page's buttons when that happens.
std::unique_ptr<AutoSave> MakeAutoSave(EqualizerManager& manager,
                                       std::function<QWidget*(const std::string&)> findWidget,
                                       std::filesystem::path folder, AutoSave::Clock clock);

// "scene_load", "scene_save" and "scene_delete" open the scene window in
// that mode; false for any other window.
bool OpenSceneWindow(ScenePanel& panel, const QString& which);

} // namespace dravo
