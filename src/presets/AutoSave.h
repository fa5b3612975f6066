#pragma once
// Auto-save: while the page's check box is ticked, the live state is written
// every minute as a Scene Profile, and the page's ten slot buttons show the
// times of the last ten saves. Clicking a slot loads its file and sends it
// to the amplifier.
//
// Files go to one folder per day (autoSave/YYYY-MM-DD/HHMM.spf), so a save
// never replaces another day's file of the same minute, and each slot keeps
// the file it wrote: a slot clicked after midnight loads what it shows.
// Files are never deleted.
#include "EqualizerManager.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace dravo {

inline constexpr int kAutoSaveSlots = 10;
inline constexpr int kAutoSaveIntervalMs = 60000;
// The slot buttons' text while they label nothing.
inline constexpr const char* kEmptyAutoSaveSlot = "--:--";

class AutoSave {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Told after a slot was labelled with a save (the window's tooltip).
    using SlotLabelled = std::function<void(int slot, const std::filesystem::path& file,
                                            std::chrono::system_clock::time_point when)>;

    // `folder` is the user's autoSave folder; `now` the wall clock.
    AutoSave(EqualizerManager& manager, std::filesystem::path folder, Clock now);
    ~AutoSave();

    AutoSave(const AutoSave&) = delete;
    AutoSave& operator=(const AutoSave&) = delete;

    void SetSlotLabelled(SlotLabelled callback) { mSlotLabelled = std::move(callback); }

    // The check box "enableAutoSave": on saves at once, then every minute.
    void ToggleAutoSave();
    // One tick of the auto-save timer.
    void AutoSaveNow();
    // A click on slot button k (0..9): nothing while it labels nothing.
    void LoadAutoSaved(int slot);

    // Shows the check box and the slot labels again (a page built anew).
    void ShowOnPage();

    bool on() const { return mOn; }
    int nextSlot() const { return mSlot; }
    // The file slot k wrote; empty while it labels nothing.
    const std::filesystem::path& slotFile(int slot) const;

private:
    EqualizerManager& m;
    std::filesystem::path mFolder;
    Clock mNow;
    SlotLabelled mSlotLabelled;
    bool mOn = false;
    int mSlot = 0;
    std::array<std::filesystem::path, kAutoSaveSlots> mFiles{};
    std::array<std::string, kAutoSaveSlots> mLabels{};
    std::array<std::chrono::system_clock::time_point, kAutoSaveSlots> mTimes{};
};

} // namespace dravo
