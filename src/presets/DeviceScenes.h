#pragma once
// The amplifier's ten stored scenes as the scene window works them: loading
// one into the live state, saving the live state into one under a new name,
// deleting one. The window (or the command-line tool) supplies the questions,
// the name dialog and its rows through SceneWindowUser; the device work runs
// on workers that report by posting to the window's message sink.
#include "EqualizerManager.h"
#include "MessageSink.h"
#include "SceneNameEncoding.h"

#include <string>

namespace dravo {

enum class SceneMode { Load = 0, Save = 1, Delete = 2 };

struct SceneModeTexts {
    SceneMode mode;
    const char* operation;  // logged when the window opens
    const char* title;
    const char* confirmCaption;
    const char* exitCaption;
    const char* choiceLog;  // with the chosen row
};

inline constexpr SceneModeTexts kSceneModeTexts[] = {
    {SceneMode::Load, "EqualizerManager::LoadSenceConfigFromDSP", "${load_scene}", "${load}", "${exit}",
     "SENCE_LOAD id = %d"},
    {SceneMode::Save, "EqualizerManager::SaveSenceConfigToDSP", "${save_as_scene}", "${save}", "${exit}",
     "SENCE_SAVE id = %d"},
    {SceneMode::Delete, "EqualizerManager::DeleteDSPSenceConfig", "${delete_scene}", "${delete}", "${exit}",
     "SENCE_DELETE id = %d"},
};

const SceneModeTexts& sceneModeTexts(SceneMode mode);

// Highlight of the current scene's row (ARGB).
inline constexpr std::uint32_t kCurrentSceneColour = 0xFFF6CE1D;

// What the scene logic needs of its window. Texts are translated already.
class SceneWindowUser {
public:
    virtual ~SceneWindowUser() = default;
    // A two-button question titled "${tips}": 1 for yes.
    virtual int ask(const std::string& text) = 0;
    // A one-button notice titled "${tips}".
    virtual void tell(const std::string& text) = 0;
    // The name dialog over `name` (UTF-16): 1 confirmed (name holds the new
    // text), 0 cancelled. The dialog refuses a name that does not fit
    // (fitsDevice below) and stays open.
    virtual int askName(std::u16string& name) = 0;
    virtual void showRow(int row, const std::string& name) = 0;
    // Gives `row` the highlight and every other row none; -1 clears it.
    virtual void highlightRow(int row) = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
};

class DeviceScenes {
public:
    // `window` receives the workers' messages and the device's scene replies
    // for as long as it is the registered receiver; it hands them back to
    // HandleMessage on the user-interface thread.
    DeviceScenes(EqualizerManager& manager, SceneWindowUser& user, MessageSink& window);

    // Highlights the last known current scene, registers the window for the
    // scene replies, fills the rows, and asks the amplifier for its current
    // scene on a worker: the answer moves the highlight when it comes (unless
    // the user has chosen a scene by then), and a silent amplifier does not
    // hold the window up.
    void Open(SceneMode mode);
    SceneMode mode() const { return mMode; }

    // "confirm_btn" (activated false) or a double click (true) on row r.
    void Choose(int row, bool activated);

    // Each returns whether the device work started.
    bool Load(int scene);
    bool Save(int scene);
    // Save without the dialog: the name is given (the command-line tool).
    // The overwrite question is still asked.
    bool SaveNamed(int scene, std::u16string name);
    bool Delete(int scene);
    // Reads the names in another code page: the table takes it at once and
    // the amplifier is asked for its names again (on a worker, behind the
    // window's loading indicator). The rows are refilled when it is done.
    void ChangeEncoding(SceneNameEncoding encoding);

    // The scene window's messages: the loading pair, the save and delete
    // acknowledgements, the current scene. False for any other.
    bool HandleMessage(const Message& message);

    void FillRows();
    // The current scene from the amplifier (WM_SCENE_ID).
    void UpdateCurrentScene(int sceneId);

    // Does `name` fit the amplifier's name field in the stored code page?
    SceneNameFit fitsDevice(std::u16string_view name) const;
    // The other slot holding `name` (compared as text), or -1.
    int DuplicateOf(int slot, std::u16string_view name) const;

private:
    bool startSave(int scene, std::u16string name);
    bool guardAllows(int scene);
    void takeAsCurrent(int scene);
    void highlightChosen(int row);
    void registerWindow();
    SceneNameTable& names();
    const SceneNameTable& names() const;

    EqualizerManager& m;
    SceneWindowUser& mUser;
    MessageSink& mWindow;
    SceneMode mMode = SceneMode::Load;
    // The current-scene answer to the query sent on opening may come after
    // the user has chosen a scene; then it is stale and ignored.
    bool mChoseSinceQuery = false;
};

} // namespace dravo
