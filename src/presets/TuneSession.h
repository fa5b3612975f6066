#pragma once
// The user's tuning session around the live record: the undo history, and
// A/B comparison of two tunes in memory, one of them live. Switching sends
// the amplifier only what differs between the two; edits change the live
// one, and each tune keeps its own history. Undo, redo and the switch all
// restore through the same path (TuneRestore.h).
#include "EqualizerManager.h"
#include "TuneHistory.h"

#include <memory>

namespace dravo {

enum class TuneSlot { A, B };

class TuneSession {
public:
    // Both tunes become the live record and both histories are emptied: on
    // connecting, on a new amplifier, when the tune came from the amplifier.
    void reset(const SenceConfig& live);

    // --- Undo ------------------------------------------------------------
    // See TuneHistory: a change the amplifier made, and the end of a user's edit.
    void absorb(const SenceConfig& before, const SenceConfig& after) { mHistory.absorb(before, after); }
    bool checkpoint(const SenceConfig& live) { return mHistory.checkpoint(live); }
    bool canUndo() const { return mHistory.canUndo(); }
    bool canRedo() const { return mHistory.canRedo(); }
    // Restores the record before (after) the last step; false when there was
    // none, or the speaker guard's question was answered no (the step stays).
    bool undo(EqualizerManager& manager);
    bool redo(EqualizerManager& manager);

    // --- A/B ---------------------------------------------------------------
    TuneSlot active() const { return mActive; }
    // Makes the other tune live (the first switch finds it equal to the
    // live one, so B starts as a copy of A). Pending edits are recorded first.
    // A "no" to the speaker guard leaves everything as it was.
    void toggle(EqualizerManager& manager);

private:
    bool step(EqualizerManager& manager, bool back);

    TuneSlot mActive = TuneSlot::A;
    TuneHistory mHistory;
    TuneHistory mOtherHistory;
    std::unique_ptr<SenceConfig> mOther;
};

} // namespace dravo
