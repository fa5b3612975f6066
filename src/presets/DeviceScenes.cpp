/*
 * Runs the scene window's load, save and delete of the amplifier's scenes, numbered
 * 1..kSceneNameSlots and shown as rows 0..kSceneNameSlots-1. Each operation asks its questions on
 * the calling thread and updates the shared name table and the manager's mSceneId at once. It then
 * registers the window as receiver of scene replies and runs the device traffic on a named worker.
 * Load, save and encoding changes post WM_SHOW_LOADING first and WM_HIDE_LOADING from the worker;
 * delete posts only the first itself. HandleMessage turns those messages back into loading-box,
 * row and highlight updates. The name table lives in the manager's value intake.
 */
#include "DeviceScenes.h"

#include "Connection.h"
#include "ConnectionText.h"
#include "DeviceLink.h"
#include "Log.h"
#include "MessageIds.h"
#include "SceneFromDevice.h"
#include "SpeakerGuardQuestion.h"
#include "ValueIntake.h"

#include <QString>

namespace dravo {
namespace {

bool validScene(int scene)
{
    return scene >= 1 && scene <= kSceneNameSlots;
}

void postTo(MessageSink& sink, std::uint32_t id)
{
    sink.post(Message{id, 0, 0, nullptr});
}

std::string utf8Of(std::u16string_view units)
{
    // The dialog's UTF-16 text is converted through Qt to the UTF-8 strings the table and the
    // translated texts use.
    return QString::fromStdU16String(std::u16string(units)).toStdString();
}

} // namespace

const SceneModeTexts& sceneModeTexts(SceneMode mode)
{
    for (const auto& texts : kSceneModeTexts)
        if (texts.mode == mode)
            return texts;
    // A mode missing from the table falls back to the first entry, Load's texts.
    return kSceneModeTexts[0];
}

DeviceScenes::DeviceScenes(EqualizerManager& manager, SceneWindowUser& user, MessageSink& window)
    : m(manager), mUser(user), mWindow(window)
{
}

SceneNameTable& DeviceScenes::names()
{
    return m.intake().SceneNames();
}

const SceneNameTable& DeviceScenes::names() const
{
    // The const overload casts away const only to reach the same table, which it returns
    // read-only.
    return const_cast<EqualizerManager&>(m).intake().SceneNames();
}

void DeviceScenes::registerWindow()
{
    m.link().SetTarget(Target::Scene, &mWindow);
}

void DeviceScenes::Open(SceneMode mode)
{
    mMode = mode;
    // Cleared so the answer to the query sent below is taken until the user picks a row.
    mChoseSinceQuery = false;
    LogWrite("%s", sceneModeTexts(mode).operation);
    // A scene id of 0 or less means none is known, and the highlight is left alone.
    if (m.mSceneId > 0)
        UpdateCurrentScene(m.mSceneId);
    registerWindow();
    FillRows();
    // The query waits up to ten seconds for its answer; the window must not.
    DeviceLink& link = m.link();
    m.host().startWorker("GetSceneIdThread", [&link] { link.Get_Scene_Id(); });
}

void DeviceScenes::FillRows()
{
    for (int k = 0; k < kSceneNameSlots; ++k)
        mUser.showRow(k, names().text(k));
}

void DeviceScenes::UpdateCurrentScene(int sceneId)
{
    // Scene ids are 1-based and rows 0-based: scene 3 highlights row 2, while 0 or an id above the
    // slot count gives -1 and clears the highlight.
    const int row = sceneId - 1;
    LogWrite("UpdateCurrentScene %d", row);
    mUser.highlightRow(row >= 0 && row < kSceneNameSlots ? row : -1);
}

void DeviceScenes::takeAsCurrent(int scene)
{
    // Setting the flag makes HandleMessage ignore an older WM_SCENE_ID answer.
    m.mSceneId = scene;
    mChoseSinceQuery = true;
}

void DeviceScenes::highlightChosen(int row)
{
    mChoseSinceQuery = true;
    mUser.highlightRow(row);
}

void DeviceScenes::Choose(int row, bool activated)
{
    // Rows outside 0..kSceneNameSlots-1 are dropped before anything is logged.
    if (row < 0 || row >= kSceneNameSlots)
        return;
    LogWrite(sceneModeTexts(mMode).choiceLog, row);
    const int scene = row + 1;
    switch (mMode) {
    // Load highlights the row only on a double click; a confirmed load still makes the scene
    // current.
    case SceneMode::Load:
        Load(scene);
        if (activated)
            highlightChosen(row);
        break;
    case SceneMode::Save:
        // Save highlights when the save started, or on a double click even when the user declined.
        if (Save(scene) || activated)
            highlightChosen(row);
        break;
    case SceneMode::Delete:
        Delete(scene);
        break;
    }
}

bool DeviceScenes::Load(int scene)
{
    if (!validScene(scene))
        return false;
    LogWrite("LoadSence");
    const int slot = scene - 1;
    const std::string n = std::to_string(scene);
    // An empty slot's question carries only the number; a named slot's also carries its name, e.g.
    // scene 4 named "Stage" fills {"4", "Stage"}.
    const std::string question =
        names().isEmpty(slot) ? fillPlaceholders(m.tr("${load_scene_tips2}"), {n})
                              : fillPlaceholders(m.tr("${load_scene_tips1}"), {n, names().text(slot)});
    if (mUser.ask(question) != 1)
        return false;

    postTo(mWindow, WM_SHOW_LOADING);
    // Kept so a load the speaker guard refuses can restore the scene that was current before.
    const int previousScene = m.mSceneId;
    takeAsCurrent(scene);
    registerWindow();
    EqualizerManager& manager = m;
    MessageSink& window = mWindow;
    // Command control is disabled for the whole read and enabled again on both branches before the
    // loading box is hidden.
    m.host().startWorker("LoadSenceThread", [this, &manager, &window, scene, previousScene] {
        LogWrite("LoadSenceThread start!");
        DeviceLink& link = manager.link();
        link.DisableCmdCtrl();
        if (guardAllows(scene)) {
            link.ReadScene(scene, 0);
            manager.connection().PC_UI_Status_Init();
            // The whole page and every curve follow the loaded scene.
            manager.host().runOnUiThread([&manager] { manager.intake().SetReadProfileToView(); });
        } else {
            // A refused scene rolls mSceneId and the highlight back to the previous scene.
            manager.host().runOnUiThread([this, previousScene] {
                m.mSceneId = previousScene;
                UpdateCurrentScene(previousScene);
            });
        }
        link.EnableCmdCtrl();
        postTo(window, WM_HIDE_LOADING);
        LogWrite("LoadSenceThread end!");
    });
    return true;
}

// The amplifier plays a scene the moment it loads it, so the scene's
// high-passes are read first and any under the speaker guard's limits put
// to the user. Runs on the load worker.
bool DeviceScenes::guardAllows(int scene)
{
    // If the crossovers cannot be read, the scene is not loaded at all.
    if (!ReadSceneCrossovers(m, scene)) {
        LogWrite("scene %d: its crossovers could not be read, not loaded", scene);
        return false;
    }
    bool allowed = true;
    // The replies were posted before this, so the scene record holds them.
    m.host().runOnUiThread([this, scene, &allowed] {
        const SenceConfig* record = m.sceneRecord(scene);
        const auto breaches = highPassBreaches(*record, m.guardLimits());
        if (breaches.empty())
            return;
        // The loading box would cover the question. It comes back at once:
        // while it is up the window cannot be closed under this worker.
        mUser.hideLoading();
        // Only 1 means yes; any other answer refuses the load.
        allowed = mUser.ask(guardQuestion(m, kGuardLoadQuestion, breaches)) == 1;
        mUser.showLoading();
        LogWrite("scene %d: outputs under the speaker guard's limits, %s", scene, allowed ? "loaded" : "not loaded");
    });
    return allowed;
}

bool DeviceScenes::Save(int scene)
{
    if (!validScene(scene))
        return false;
    LogWrite("SaveSence");
    const int slot = scene - 1;
    // The overwrite question is asked only for a slot that already holds a name, and declining it
    // stops before the name dialog.
    if (!names().isEmpty(slot) &&
        mUser.ask(fillPlaceholders(m.tr("${save_scene_overwrite}"), {std::to_string(scene)})) != 1)
        return false;
    // The dialog starts from the slot's present name.
    std::u16string name = names().units(slot);
    if (mUser.askName(name) != 1)
        return false;
    return startSave(scene, std::move(name));
}

bool DeviceScenes::SaveNamed(int scene, std::u16string name)
{
    if (!validScene(scene))
        return false;
    LogWrite("SaveSence");
    if (!names().isEmpty(scene - 1) &&
        mUser.ask(fillPlaceholders(m.tr("${save_scene_overwrite}"), {std::to_string(scene)})) != 1)
        return false;
    return startSave(scene, std::move(name));
}

SceneNameFit DeviceScenes::fitsDevice(std::u16string_view name) const
{
    return encodeSceneName(name, names().encoding()).fit;
}

int DeviceScenes::DuplicateOf(int slot, std::u16string_view name) const
{
    // An empty name is never a duplicate, so several slots can stay unnamed.
    if (name.empty())
        return -1;
    for (int i = 0; i < kSceneNameSlots; ++i)
        if (i != slot && names().units(i) == name)
            return i;
    return -1;
}

bool DeviceScenes::startSave(int scene, std::u16string name)
{
    const int slot = scene - 1;
    const EncodedSceneName encoded = encodeSceneName(name, names().encoding());
    // The fit is judged in the table's current code page.
    if (encoded.fit != SceneNameFit::Fits) {
        // The dialog refuses such names; one that got past it is not cut.
        LogWrite("scene name does not fit the amplifier");
        mUser.tell(m.tr("${scene_name_too_long}"));
        return false;
    }
    // A name another scene already has is refused; the slot keeps the name
    // the amplifier holds for it, so the table still matches the amplifier.
    if (const int other = DuplicateOf(slot, name); other >= 0) {
        mUser.tell(fillPlaceholders(m.tr("${same_name_tips}"),
                                    {utf8Of(name), std::to_string(other + 1), names().text(other)}));
        return false;
    }
    // The table and the row change before the amplifier answers, so the new name shows at once.
    names().setText(slot, utf8Of(name));
    mUser.showRow(slot, names().text(slot));

    postTo(mWindow, WM_SHOW_LOADING);
    takeAsCurrent(scene);
    registerWindow();
    DeviceLink& link = m.link();
    MessageSink& window = mWindow;
    // The encoded bytes are copied into the worker's lambda because `encoded` ends with this call.
    const SceneNameField nameToSend = encoded.bytes;
    m.host().startWorker("SaveSenceThread", [&link, &window, scene, nameToSend] {
        LogWrite("SaveSenceThread start!");
        link.SetSceneName(scene, nameToSend);
        link.SaveScene(scene, 0);
        postTo(window, WM_HIDE_LOADING);
        LogWrite("SaveSenceThread end!");
    });
    return true;
}

bool DeviceScenes::Delete(int scene)
{
    if (!validScene(scene))
        return false;
    LogWrite("DeleteSence");
    postTo(mWindow, WM_SHOW_LOADING);
    takeAsCurrent(scene);
    registerWindow();
    // The name is cleared locally at once; the worker's delete is not waited for.
    names().clear(scene - 1);
    FillRows();
    DeviceLink& link = m.link();
    m.host().startWorker("DeleteSenceThread", [&link, scene] {
        LogWrite("DeleteSenceThread start!");
        link.DeleteScene(scene);
        LogWrite("DeleteSenceThread end!");
    });
    return true;
}

void DeviceScenes::ChangeEncoding(SceneNameEncoding encoding)
{
    LogWrite("scene name encoding %s", sceneNameEncodingName(encoding));
    names().setEncoding(encoding);
    // Without a connection only the local table is decoded again and shown.
    if (!m.link().IsConnected()) {
        FillRows();
        return;
    }
    postTo(mWindow, WM_SHOW_LOADING);
    registerWindow();
    DeviceLink& link = m.link();
    MessageSink& window = mWindow;
    m.host().startWorker("ReadSceneNamesThread", [&link, &window] {
        // Scenes 1..kSceneNameSlots are queried one by one; the rows are redrawn when
        // WM_HIDE_LOADING comes back.
        for (int n = 1; n <= kSceneNameSlots; ++n)
            link.Get_Scene_Name(n);
        postTo(window, WM_HIDE_LOADING);
    });
}

bool DeviceScenes::HandleMessage(const Message& message)
{
    switch (message.id) {
    case WM_SHOW_LOADING:
        mUser.showLoading();
        return true;
    case WM_HIDE_LOADING:
    // WM_SCENE_DONE is handled like WM_HIDE_LOADING: the box closes and the rows are refilled.
    case WM_SCENE_DONE:
        mUser.hideLoading();
        // A worker may have read the names anew (a loaded scene, another
        // code page); they arrived before this message.
        FillRows();
        return true;
    case WM_SCENE_VALUE:
        mUser.hideLoading();
        // A save's acknowledgement closes the loading box and tells the user the save succeeded.
        mUser.tell(m.tr("${save_scene_ok}"));
        return true;
    case WM_SCENE_ID:
        // The question went out when the window opened; a scene the user
        // chose since then is newer than the answer.
        if (mChoseSinceQuery) {
            LogWrite("FLASH_SCENE_ID %d is older than the scene chosen since", static_cast<int>(message.lParam));
            return true;
        }
        // lParam carries the 1-based scene id; a value of 0 or less leaves the highlight as it is.
        m.mSceneId = static_cast<int>(message.lParam);
        LogWrite("FLASH_SCENE_ID/mSceneId %d", m.mSceneId);
        if (m.mSceneId > 0)
            UpdateCurrentScene(m.mSceneId);
        return true;
    default:
        return false;
    }
}

} // namespace dravo
