/*
 * Builds an AutoSave with default folder and clock filled in and wires its slot-labelled callback
 * to the slot buttons' tooltips. Also maps the scene menu names to the scene window's modes
 * through a fixed table.
 */
#include "AutoSaveSlots.h"

#include "AppPaths.h"
#include "ScenePanel.h"

#include <QDateTime>
#include <QWidget>

namespace dravo {
namespace {

struct SceneWindowEntry {
    const char* which;
    SceneMode mode;
};

// Looked up by exact name in OpenSceneWindow; the names are distinct, so order does not matter.
constexpr SceneWindowEntry kSceneWindows[] = {
    {"scene_load", SceneMode::Load},
    {"scene_save", SceneMode::Save},
    {"scene_delete", SceneMode::Delete},
};

} // namespace

std::unique_ptr<AutoSave> MakeAutoSave(EqualizerManager& manager,
                                       std::function<QWidget*(const std::string&)> findWidget,
                                       std::filesystem::path folder, AutoSave::Clock clock)
{
    if (folder.empty())
        folder = paths::autoSaveDir();
    if (!clock)
        clock = [] { return std::chrono::system_clock::now(); };
    auto autoSave = std::make_unique<AutoSave>(manager, std::move(folder), std::move(clock));
    // The button is looked up each time a slot is labelled, as "autoSave" plus the slot number,
    // e.g. "autoSave3"; no button means no tooltip.
    autoSave->SetSlotLabelled([find = std::move(findWidget)](int slot, const std::filesystem::path& file,
                                                             std::chrono::system_clock::time_point when) {
        QWidget* button = find("autoSave" + std::to_string(slot));
        if (!button)
            return;
        // to_time_t drops fractions of a second, and QDateTime shows it in local time; the tooltip
        // puts the time on the first line and the file path on the second.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(when));
        button->setToolTip(at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('\n') +
                           QString::fromStdString(file.string()));
    });
    return autoSave;
}

bool OpenSceneWindow(ScenePanel& panel, const QString& which)
{
    for (const SceneWindowEntry& entry : kSceneWindows) {
        if (which == QLatin1String(entry.which)) {
            panel.Open(entry.mode);
            return true;
        }
    }
    return false;
}

} // namespace dravo
