/*
 * Keeps a ring of auto-save slots. While saving is on, each timer tick writes the manager's live
 * state as a Scene Profile into a per-day folder. It then records the file, its "HH:MM" label and
 * its time in the next slot and relabels that slot's button. The constructor routes the manager's
 * timer callback to AutoSaveNow, and the destructor clears that callback and kills the timer, so
 * no tick reaches a destroyed object. ShowOnPage repaints the stored labels onto a rebuilt page,
 * and LoadAutoSaved reads a slot's file back into the live state.
 */
#include "AutoSave.h"

#include "AppPaths.h"
#include "Connection.h"
#include "Log.h"
#include "MessageIds.h"
#include "ProfileOperations.h"
#include "SceneProfile.h"

#include <ctime>
#include <system_error>

namespace dravo {
namespace {

std::tm localTime(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's own tm rather than a shared static buffer.
    localtime_r(&t, &local);
    return local;
}

std::string formatted(const char* format, const std::tm& t)
{
    char text[32];
    // strftime returns 0 when the text does not fit the 32 bytes, giving an empty string;
    // "%Y-%m-%d" needs only ten characters.
    const std::size_t n = std::strftime(text, sizeof text, format, &t);
    return std::string(text, n);
}

} // namespace

AutoSave::AutoSave(EqualizerManager& manager, std::filesystem::path folder, Clock now)
    : m(manager), mFolder(std::move(folder)), mNow(std::move(now))
{
    m.onAutoSaveTimer = [this] { AutoSaveNow(); };
}

AutoSave::~AutoSave()
{
    m.onAutoSaveTimer = nullptr;
    m.host().killTimer(STATUS_ATUO_SAVE_TIMER);
}

const std::filesystem::path& AutoSave::slotFile(int slot) const
{
    static const std::filesystem::path kNone;
    // Out-of-range slots, e.g. -1 or 10, get the function-local static empty path, so callers test
    // empty() with no bounds check of their own.
    return slot >= 0 && slot < kAutoSaveSlots ? mFiles[static_cast<std::size_t>(slot)] : kNone;
}

void AutoSave::ToggleAutoSave()
{
    mOn = !mOn;
    m.ctl("enableAutoSave").setChecked(mOn);
    LogWrite("enableAutoSave %d", mOn ? 1 : 0);
    if (mOn) {
        AutoSaveNow();
        m.host().startTimer(STATUS_ATUO_SAVE_TIMER, kAutoSaveIntervalMs);
    } else {
        m.host().killTimer(STATUS_ATUO_SAVE_TIMER);
    }
}

void AutoSave::AutoSaveNow()
{
    // A tick arriving after ToggleAutoSave turned saving off does nothing and starts no further
    // timer.
    if (!mOn)
        return;
    // The next tick (the test host's timers fire once).
    m.host().startTimer(STATUS_ATUO_SAVE_TIMER, kAutoSaveIntervalMs);
    // After slot 9 is written mSlot is 10; the next tick resets it to 0 before taking it, so saves
    // cycle 0..9.
    if (mSlot >= kAutoSaveSlots)
        mSlot = 0;
    const int slot = mSlot++;
    // The counter has already advanced, so a slot whose button the page lacks is skipped and the
    // next tick moves on.
    if (!m.has(std::string("autoSave") + std::to_string(slot)))
        return;

    const auto when = mNow();
    const std::tm t = localTime(when);
    const std::filesystem::path day = mFolder / formatted("%Y-%m-%d", t);
    const std::filesystem::path file = day / (formatted("%H%M", t) + ".spf");
    std::string why;
    // The profile is written only once the day folder exists or was created; either failure leaves
    // the slot's previous file, label and time as they were.
    if (!paths::ensureWritableDir(day, &why) || !WriteSceneProfile(m.live(), file.string(), m.host(), false)) {
        LogWrite("auto save scene to %s failed", file.string().c_str());
        return;
    }
    LogWrite("auto save scene to %s", file.string().c_str());
    const auto k = static_cast<std::size_t>(slot);
    mFiles[k] = file;
    mLabels[k] = formatted("%H:%M", t);
    mTimes[k] = when;
    // A save at 14:07 writes 1407.spf under the day's folder and labels the button "14:07".
    m.ctl("autoSave%d", slot).setText(mLabels[k]);
    if (mSlotLabelled)
        mSlotLabelled(slot, file, when);
}

void AutoSave::ShowOnPage()
{
    m.ctl("enableAutoSave").setChecked(mOn);
    for (int slot = 0; slot < kAutoSaveSlots; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        if (mFiles[k].empty())
            continue;
        m.ctl("autoSave%d", slot).setText(mLabels[k]);
        if (mSlotLabelled)
            mSlotLabelled(slot, mFiles[k], mTimes[k]);
    }
}

void AutoSave::LoadAutoSaved(int slot)
{
    const std::filesystem::path& file = slotFile(slot);
    if (file.empty())
        return;
    const std::string path = file.string();
    if (!ReadSceneProfileIntoLive(m, path, true)) {
        LogWrite("load scene from %s failed", path.c_str());
        return;
    }
    m.live().mix2monitorChIdxs();
    LogWrite("load scene from %s", path.c_str());
    if (m.connection().Connected())
        StartSetCurSceneThread(m);
}

} // namespace dravo
