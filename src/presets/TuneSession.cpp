#include "TuneSession.h"

#include "Log.h"
#include "SpeakerGuardQuestion.h"
#include "TuneFields.h"
#include "TuneRestore.h"

#include <utility>

namespace dravo {
namespace {

// A tune taken back or switched to is asked about like a loaded one: it may
// take a speaker under its safe high-pass that the user has since forgotten.
bool guardAllows(EqualizerManager& manager, const SenceConfig& target)
{
    return ConfirmSpeakerGuard(manager, kGuardLoadQuestion,
                               breachesOfChange(manager.live(), target, manager.guardLimits()));
}

} // namespace

void TuneSession::reset(const SenceConfig& live)
{
    mActive = TuneSlot::A;
    mHistory.reset(live);
    mOtherHistory.reset(live);
    mOther = std::make_unique<SenceConfig>(live);
}

bool TuneSession::undo(EqualizerManager& manager)
{
    return step(manager, true);
}

bool TuneSession::redo(EqualizerManager& manager)
{
    return step(manager, false);
}

bool TuneSession::step(EqualizerManager& manager, bool back)
{
    // An edit since the last undo starts a new branch: nothing to redo.
    if (mHistory.checkpoint(manager.live()) && !back)
        return false;
    const std::optional<SenceConfig> target = back ? mHistory.undo(manager.live()) : mHistory.redo(manager.live());
    if (!target)
        return false;
    if (!guardAllows(manager, *target)) {
        // The step goes back where it was.
        if (back)
            mHistory.redo(*target);
        else
            mHistory.undo(*target);
        mHistory.rebase(manager.live());
        return false;
    }
    LogWrite(back ? "undo\n" : "redo\n");
    RestoreTune(manager, *target);
    mHistory.rebase(manager.live());
    return true;
}

void TuneSession::toggle(EqualizerManager& manager)
{
    if (!mOther)
        reset(manager.live());
    mHistory.checkpoint(manager.live());
    auto leaving = std::make_unique<SenceConfig>(manager.live());
    // The other tune's values, with this moment's view and panel settings.
    SenceConfig target = manager.live();
    applyTuningChanges(target, manager.live(), *mOther);
    KeepValuesOutsideRestore(target, manager.live());
    target.peqMode = mOther->peqMode;
    if (!guardAllows(manager, target))
        return;
    RestoreTune(manager, target);
    mOther = std::move(leaving);
    std::swap(mHistory, mOtherHistory);
    mHistory.rebase(manager.live());
    mActive = mActive == TuneSlot::A ? TuneSlot::B : TuneSlot::A;
    LogWrite("tune %c is live\n", mActive == TuneSlot::A ? 'A' : 'B');
}

} // namespace dravo
