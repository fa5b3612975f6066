/*
 * Carries out the scene menu's profile commands, and the workers behind them. Each command asks
 * the dialog for a path, returns at once on an empty (cancelled) path, logs the choice, and then
 * reads or writes the file. Loads fill copies of the live record, the scenes and the names. They
 * copy them back into the manager only after the file read and the speaker-guard question have
 * both passed, so a bad or declined file leaves the manager as it was. Work that talks to the
 * amplifier runs on a named worker, bracketed by WM_SHOW_LOADING and WM_HIDE_LOADING posts, and
 * hands page refreshes and the whole-profile write back to the user-interface thread through
 * runOnUiThread.
 */
#include "ProfileOperations.h"

#include "Connection.h"
#include "DeviceLink.h"
#include "Log.h"
#include "MessageIds.h"
#include "ProfileResult.h"
#include "ProfileToDevice.h"
#include "SceneFromDevice.h"
#include "SceneProfile.h"
#include "SpeakerGuardQuestion.h"
#include "ValueIntake.h"
#include "WholeProfile.h"

#include <memory>
#include <vector>

namespace dravo {
namespace {

// ReadScene(0, 0): the amplifier plays its live state again after the
// scenes were selected for reading.
constexpr int kLiveScene = 0;
constexpr int kIntoLive = 0;

// Posts a message that carries only its id; both parameters are zero and there is no payload.
void post(EqualizerManager& manager, std::uint32_t id)
{
    manager.host().post(Message{id, 0, 0, nullptr});
}

// Returns the path unchanged and logs it only when one was chosen, so a cancelled dialog leaves no
// "ok" line.
std::string chosen(const std::string& path, const char* dialog)
{
    if (!path.empty())
        LogWrite("%s %s ok", dialog, path.c_str());
    return path;
}

} // namespace

const ProfileDialogTexts& profileDialogTexts(ProfileKind kind)
{
    for (const ProfileDialogTexts& texts : kProfileDialogTexts)
        if (texts.kind == kind)
            return texts;
    // Reached only for a kind missing from the table; the first entry, the Scene texts, then
    // serves.
    return kProfileDialogTexts[0];
}

const std::array<ProfileFilter, 2>& profileFilters(ProfileKind kind, int languageIndex)
{
    const ProfileDialogTexts& texts = profileDialogTexts(kind);
    // Every index other than kChineseLanguageIndex, negative ones included, gets the English
    // filters.
    return languageIndex == kChineseLanguageIndex ? texts.chinese : texts.english;
}

void SaveSenceConfigToFile(EqualizerManager& manager, ProfileFileDialog& dialog)
{
    LogWrite("%s", "EqualizerManager::SaveSenceConfigToFile");
    const std::string path = chosen(dialog.savePath(ProfileKind::Scene), "GetSaveFileName");
    if (path.empty())
        return;
    WriteSceneProfile(manager.live(), path, manager.host(), true);
}

void LoadSenceConfigFromFile(EqualizerManager& manager, ProfileFileDialog& dialog)
{
    LogWrite("%s", "EqualizerManager::LoadSenceConfigFromFile");
    const std::string path = chosen(dialog.openPath(ProfileKind::Scene), "GetOpenFileName");
    if (path.empty())
        return;
    // A failed or declined read leaves the live record unchanged, but the next line still runs on
    // it.
    const bool read = ReadSceneProfileIntoLive(manager, path, true);
    manager.live().mix2monitorChIdxs();
    if (read)
        StartSetCurSceneThread(manager);
}

bool ReadSceneProfileIntoLive(EqualizerManager& manager, const std::string& path, bool showMessages)
{
    // Fields a profile does not carry keep the live record's values.
    auto loaded = std::make_unique<SenceConfig>(manager.live());
    // A failed read returns before the guard question, so the user is asked nothing about a file
    // that could not be read.
    if (!ReadSceneProfile(path, *loaded, manager.host(), showMessages))
        return false;
    if (!ConfirmSpeakerGuard(manager, kGuardLoadQuestion, highPassBreaches(*loaded, manager.guardLimits()))) {
        LogWrite("profile %s not loaded: outputs under the speaker guard's limits\n", path.c_str());
        return false;
    }
    // The live record is replaced only here, after both the read and the guard question passed.
    manager.live() = *loaded;
    return true;
}

void SaveWholeConfigToFile(EqualizerManager& manager, ProfileFileDialog& dialog)
{
    LogWrite("%s", "EqualizerManager::SaveWholeConfigToFile");
    const std::string path = chosen(dialog.savePath(ProfileKind::Whole), "GetSaveFileName");
    if (path.empty())
        return;
    StartSaveWholeSceneThread(manager, path);
}

void LoadWholeConfigFromFile(EqualizerManager& manager, ProfileFileDialog& dialog)
{
    LogWrite("%s", "EqualizerManager::LoadWholeConfigFromFile");
    const std::string path = chosen(dialog.openPath(ProfileKind::Whole), "GetOpenFileName");
    if (path.empty())
        return;
    // All three copies start from the manager's current values, so a failed read never touches the
    // manager's own state.
    auto live = std::make_unique<SenceConfig>(manager.live());
    auto scenes = std::make_unique<SceneRecords>(manager.scenes());
    auto names = std::make_unique<SceneNameTable>(manager.intake().SceneNames());
    bool read = ReadWholeProfile(path, *live, *scenes, *names, manager.host());
    if (read) {
        // The scenes go into the amplifier too, to be played when chosen.
        std::vector<HighPassBreach> breaches = highPassBreaches(*live, manager.guardLimits());
        // Scene n sits at index n - 1 and its breaches are tagged with n, so scene 1 is index 0.
        // The live record and every scene then go into one question.
        for (int n = 1; n <= kSceneSlots; ++n)
            for (const HighPassBreach& b :
                 highPassBreaches((*scenes)[static_cast<std::size_t>(n - 1)], manager.guardLimits(), n))
                breaches.push_back(b);
        read = ConfirmSpeakerGuard(manager, kGuardLoadQuestion, breaches);
    }
    // The live record, scenes and names are replaced together, never one without the others.
    if (read) {
        manager.live() = *live;
        manager.scenes() = *scenes;
        manager.intake().SceneNames() = *names;
    }
    // Runs even when nothing was loaded.
    manager.live().mix2monitorChIdxs();
    if (read)
        StartSetWholeProfileThread(manager);
}

void StartSetCurSceneThread(EqualizerManager& manager)
{
    // The loading box goes up before the worker starts; the worker's last post takes it down.
    post(manager, WM_SHOW_LOADING);
    // The lambda captures the manager by reference, so the manager has to outlive the worker.
    manager.host().startWorker("SetCurSceneThread", [&manager] {
        LogWrite("SetCurSceneThread start!");
        SetReadCurProfileToMCU(manager.link(), manager.live());
        // The page refresh is handed to the user-interface thread rather than done on the worker.
        manager.host().runOnUiThread([&manager] { manager.intake().SetReadProfileToView(); });
        post(manager, WM_HIDE_LOADING);
        LogWrite("SetCurSceneThread end!");
    });
}

void StartSetWholeProfileThread(EqualizerManager& manager)
{
    post(manager, WM_SHOW_LOADING);
    manager.host().startWorker("SetWholeProfileThread", [&manager] {
        LogWrite("SetWholeProfileThread start!");
        SetReadWholeProfileToMCU(manager);
        manager.host().runOnUiThread([&manager] { manager.intake().SetReadProfileToView(); });
        // The wait gives the amplifier time to store; one that went away
        // stores nothing, and the user should not wait for it.
        if (manager.link().IsConnected())
            manager.host().sleepMs(kWholeProfileStoreWaitMs);
        post(manager, WM_HIDE_LOADING);
        LogWrite("SetWholeProfileThread end!");
    });
}

bool SaveWholeSceneFromDevice(EqualizerManager& manager, const std::string& path)
{
    // The loop stops at the first scene that finds the link gone, so later scenes are not asked
    // for.
    for (int n = 1; n <= kSceneSlots && manager.link().IsConnected(); ++n)
        ReadSceneFromDevice(manager, n);
    // Sent after the loop even when it stopped early, so the amplifier is put back to its live
    // state in every case.
    manager.link().ReadScene(kLiveScene, kIntoLive);
    // An amplifier that went away part way leaves records half read: such a
    // file would look whole and be wrong, so the old file stays.
    if (manager.connection().PC_UI_Status_Init() == -1 || !manager.link().IsConnected()) {
        LogWrite("SaveWholeSceneThread: the amplifier went away while it was read, %s not written\n", path.c_str());
        return false;
    }
    // The replies are applied on the user-interface thread; writing there
    // too means the file holds every one of them.
    bool written = false;
    manager.host().runOnUiThread([&] {
        written = WriteWholeProfile(manager.live(), manager.scenes(), manager.intake().SceneNames(), path);
    });
    // False when the amplifier went away, or when WriteWholeProfile reported failure.
    return written;
}

void StartSaveWholeSceneThread(EqualizerManager& manager, const std::string& path)
{
    post(manager, WM_SHOW_LOADING);
    // The path is captured by value because the caller's string ends when the menu handler
    // returns; the manager is captured by reference.
    manager.host().startWorker("SaveWholeSceneThread", [&manager, path] {
        LogWrite("SaveWholeSceneThread start!");
        const bool written = SaveWholeSceneFromDevice(manager, path);
        // One message in both cases: kProfileSaveOk when the file was written, otherwise
        // kProfileCreateError.
        manager.host().showMessage(kTipsTitle, written ? kProfileSaveOk : kProfileCreateError, {kConfirmCaption});
        post(manager, WM_HIDE_LOADING);
        LogWrite("SaveWholeSceneThread end!");
    });
}

} // namespace dravo
