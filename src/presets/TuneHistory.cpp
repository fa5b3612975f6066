#include "TuneHistory.h"

#include "TuneFields.h"
#include "TuneRestore.h"

namespace dravo {

void TuneHistory::reset(const SenceConfig& live)
{
    *mBaseline = live;
    mUndo.clear();
    mRedo.clear();
}

void TuneHistory::absorb(const SenceConfig& before, const SenceConfig& after)
{
    if (before != after)
        applyTuningChanges(*mBaseline, before, after);
}

bool TuneHistory::checkpoint(const SenceConfig& live)
{
    if (live == *mBaseline)
        return false;
    auto step = std::make_unique<Step>(Step{*mBaseline, live});
    // What a restore cannot send stays out of the step: undoing it would show
    // a value the amplifier does not play.
    KeepValuesOutsideRestore(step->after, step->before);
    *mBaseline = live;
    if (sameTuning(step->before, step->after))
        return false;
    mUndo.push_back(std::move(step));
    if (mUndo.size() > kMaxSteps)
        mUndo.pop_front();
    mRedo.clear();
    return true;
}

std::optional<SenceConfig> TuneHistory::undo(const SenceConfig& live)
{
    return move(mUndo, mRedo, live, true);
}

std::optional<SenceConfig> TuneHistory::redo(const SenceConfig& live)
{
    return move(mRedo, mUndo, live, false);
}

std::optional<SenceConfig> TuneHistory::move(Steps& from, Steps& to, const SenceConfig& live, bool back)
{
    if (from.empty())
        return std::nullopt;
    std::unique_ptr<Step> step = std::move(from.back());
    from.pop_back();
    SenceConfig target = live;
    const SenceConfig& was = back ? step->after : step->before;
    const SenceConfig& becomes = back ? step->before : step->after;
    applyTuningChanges(target, was, becomes);
    // The view mode goes with the band layout it was switched with.
    if (was.peqMode != becomes.peqMode)
        target.peqMode = becomes.peqMode;
    to.push_back(std::move(step));
    *mBaseline = target;
    return target;
}

} // namespace dravo
