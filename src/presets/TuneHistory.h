#pragma once
// The undo history of the tuning. It keeps the record as the user last left
// it (the baseline); a checkpoint turns whatever the user changed since into
// one step. Values the amplifier reported on its own are taken into the
// baseline (absorb), so a step holds the user's changes only, and undoing it
// puts back just those values, leaving everything changed since alone.
#include "SenceConfig.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

namespace dravo {

class TuneHistory {
public:
    static constexpr std::size_t kMaxSteps = 200;

    // Forgets every step; `live` is where the user starts.
    void reset(const SenceConfig& live);
    // The record as a restore left it: what showing it settled on the way
    // (the solo owner, links worked out again) is not an edit.
    void rebase(const SenceConfig& live) { *mBaseline = live; }
    // A change the user did not make: the record went from `before` to `after`.
    void absorb(const SenceConfig& before, const SenceConfig& after);
    // Records the user's changes since the last checkpoint as one step; false
    // when nothing a restore can bring back has changed.
    bool checkpoint(const SenceConfig& live);

    bool canUndo() const { return !mUndo.empty(); }
    bool canRedo() const { return !mRedo.empty(); }
    // What `live` becomes when the last step is taken back (or the last step
    // taken back is done again); nothing when there is none. The step moves
    // to the other list and the baseline becomes the result.
    std::optional<SenceConfig> undo(const SenceConfig& live);
    std::optional<SenceConfig> redo(const SenceConfig& live);

private:
    struct Step {
        SenceConfig before;
        SenceConfig after;
    };
    using Steps = std::deque<std::unique_ptr<Step>>;

    std::optional<SenceConfig> move(Steps& from, Steps& to, const SenceConfig& live, bool back);

    std::unique_ptr<SenceConfig> mBaseline = std::make_unique<SenceConfig>();
    Steps mUndo;
    Steps mRedo;
};

} // namespace dravo
