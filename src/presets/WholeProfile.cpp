/*
 * Converts the live equaliser state, the stored scene records and the scene names to and from one
 * JSON profile text, and loads or saves that text as a file. Writing builds a root holding the
 * model identity and amplifier-wide values, the base64 scene names, the live cross-source tables,
 * a "currentProfile" object and a "sceneArray". Reading walks the same items through one
 * ItemReader and stops at the first bad item. Parsing fills copies and assigns them back only when
 * every item passed, so a damaged file leaves the caller's state as it was. ReadWholeProfile turns
 * each failure status into log lines and a message for the host.
 */
#include "WholeProfile.h"

#include "Base64.h"
#include "Log.h"
#include "ProductInfo.h"
#include "ProfileFile.h"
#include "ProfileJson.h"
#include "ValueIntake.h"

#include <memory>

namespace dravo {

using namespace profile_json;

namespace {

// What "currentProfile" and each "sceneArray" entry share, in file order.
cJSON* currentProfileJson(const SenceConfig& live)
{
    // WholeProfileText attaches the returned object under "currentProfile".
    cJSON* json = cJSON_CreateObject();
    addItem(json, "channels", channelsJson(live));
    addItem(json, "inputs", intTable(live.inputs));
    addItem(json, "inputMixVolume", intTable(live.inputMixVolume));
    // inMixPhase is written here but not in scene entries. The live vice tables go at the root
    // rather than in this object.
    addItem(json, "inMixPhase", intTable(live.inMixPhase));
    addItem(json, "outputs", intTable(live.outputs));
    addItem(json, "outputs_bk", intTable(live.outputs_bk));
    addItem(json, "linkOutputs", intTable(live.linkOutputs));
    addItem(json, "bridgeOutputs", intTable(live.bridgeOutputs));
    addItem(json, "showOutChEqualizer", intTable(live.showOutChEqualizer));
    addInt(json, "currOutChannel", live.currOutChannel);
    addInt(json, "linkMode", live.linkMode);
    addInt(json, "lockMode", live.lockMode);
    return json;
}

cJSON* sceneJson(const SenceConfig& scene)
{
    cJSON* json = cJSON_CreateObject();
    addItem(json, "channels", channelsJson(scene));
    addItem(json, "inputs", intTable(scene.inputs));
    addItem(json, "inputMixVolume", intTable(scene.inputMixVolume));
    // Unlike the live state, a scene carries its vice tables inside its own entry, and it has no
    // inMixPhase.
    addViceTables(json, scene);
    addItem(json, "outputs", intTable(scene.outputs));
    addItem(json, "outputs_bk", intTable(scene.outputs_bk));
    addItem(json, "linkOutputs", intTable(scene.linkOutputs));
    addItem(json, "bridgeOutputs", intTable(scene.bridgeOutputs));
    addItem(json, "showOutChEqualizer", intTable(scene.showOutChEqualizer));
    addInt(json, "currOutChannel", scene.currOutChannel);
    addInt(json, "linkMode", scene.linkMode);
    addInt(json, "lockMode", scene.lockMode);
    return json;
}

// The layout items both "currentProfile" and a scene entry carry after
// their input tables.
bool readLayout(ItemReader& in, const cJSON* json, SenceConfig& record)
{
    // The && chain stops at the first failing item, so the reader reports that one. Roles, link
    // partners and the current output channel are range-checked; the other items are read without
    // a range.
    return in.table(json, "outputs", record.outputs, kRoleRange) &&
           in.table(json, "outputs_bk", record.outputs_bk, kRoleRange) &&
           in.table(json, "linkOutputs", record.linkOutputs, kLinkPartnerRange) &&
           in.table(json, "showOutChEqualizer", record.showOutChEqualizer) &&
           in.integer(json, "currOutChannel", record.currOutChannel, kOutputRange) &&
           in.integer(json, "linkMode", record.linkMode) && in.integer(json, "lockMode", record.lockMode);
}

bool readSceneNames(ItemReader& in, const cJSON* root, SceneNameTable& names)
{
    const cJSON* array = cJSON_GetObjectItem(root, "sceneName");
    // The array must hold exactly kSceneNameSlots entries. A missing value, a non-array or an
    // array of any other size fails as "sceneName".
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kSceneNameSlots)
        return in.fail("sceneName");
    for (int k = 0; k < kSceneNameSlots; ++k) {
        const cJSON* item = cJSON_GetArrayItem(array, k);
        if (!cJSON_IsString(item))
            return in.fail("sceneName[" + std::to_string(k) + "]");
        // The field is value-initialised, so any bytes the decode does not write stay zero.
        SceneNameField field{};
        base64DecodeInto(item->valuestring, field);
        names.setField(k, field);
    }
    return true;
}

bool readCurrentProfile(ItemReader& in, const cJSON* root, SenceConfig& live)
{
    // If there is no "currentProfile" object, the whole parse ends here.
    const cJSON* json = in.object(root, "currentProfile");
    if (!json)
        return false;
    // Items read while this scope lives are named under the "currentProfile." prefix.
    ItemReader::Scope scope(in, "currentProfile.");
    // The cross-source tables of the live state stand at the top level.
    return in.table(json, "inputs", live.inputs) && readViceTables(in, root, live) && readLayout(in, json, live) &&
           in.table(json, "inputMixVolume", live.inputMixVolume) && in.table(json, "inMixPhase", live.inMixPhase) &&
           in.channels(json, live);
}

bool readScenes(ItemReader& in, const cJSON* root, SceneRecords& scenes)
{
    // Exactly kSceneSlots entries are required, one for each SceneRecords slot, and they are
    // filled by index.
    const cJSON* array = cJSON_GetObjectItem(root, "sceneArray");
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kSceneSlots)
        return in.fail("sceneArray");
    for (int k = 0; k < kSceneSlots; ++k) {
        ItemReader::Scope scope(in, "sceneArray[" + std::to_string(k) + "].");
        const cJSON* json = cJSON_GetArrayItem(array, k);
        // The entry is filled in place. Here that is parseWholeProfile's copy, so a failure at
        // entry k changes earlier entries only in that copy.
        SenceConfig& scene = scenes[static_cast<std::size_t>(k)];
        if (!cJSON_IsObject(json))
            return in.fail("");
        if (!(in.table(json, "inputs", scene.inputs) && in.table(json, "inputMixVolume", scene.inputMixVolume) &&
              readViceTables(in, json, scene) && readLayout(in, json, scene) && in.channels(json, scene)))
            return false;
    }
    return true;
}

} // namespace

std::string WholeProfileText(const SenceConfig& live, const SceneRecords& scenes, const SceneNameTable& names)
{
    // JsonPtr owns the root, and the children added below are freed with it.
    JsonPtr root(cJSON_CreateObject());
    cJSON* r = root.get();
    addInt(r, "model", kModelId);
    addString(r, "model_name", kModelName);
    addInt(r, "source", live.source);
    addInt(r, "mainVolume", live.mainVolume);
    addInt(r, "acc", live.acc);
    addInt(r, "subVolume", live.subVolume);
    addInt(r, "mainVolumeMute", live.mainVolumeMute);

    // There is one base64 string per slot, in slot order, so the raw name bytes survive as JSON
    // text.
    cJSON* sceneNames = cJSON_CreateArray();
    for (int k = 0; k < kSceneNameSlots; ++k)
        cJSON_AddItemToArray(sceneNames, cJSON_CreateString(base64Encode(names.field(k)).c_str()));
    addItem(r, "sceneName", sceneNames);

    // The live vice tables sit at the root, and readCurrentProfile reads them back from there.
    addViceTables(r, live);
    addItem(r, "currentProfile", currentProfileJson(live));
    cJSON* sceneArray = cJSON_CreateArray();
    for (const SenceConfig& scene : scenes)
        cJSON_AddItemToArray(sceneArray, sceneJson(scene));
    addItem(r, "sceneArray", sceneArray);
    // saveWholeProfile treats an empty result as a failure.
    return printUnformatted(r);
}

ProfileResult parseWholeProfile(std::string_view text, SenceConfig& live, SceneRecords& scenes,
                                SceneNameTable& names)
{
    JsonPtr root;
    // Any failure from parseProfileRoot is returned unchanged.
    if (ProfileResult checked = parseProfileRoot(text, root); !checked.ok())
        return checked;
    const cJSON* r = root.get();

    SenceConfig newLive = live;
    // Ten records are too large for a worker's stack.
    auto newScenes = std::make_unique<SceneRecords>(scenes);
    SceneNameTable newNames = names;
    ItemReader in;
    // Items are read in this order, and && stops at the first failure, which failedItem then
    // names.
    const bool good = in.integer(r, "mainVolume", newLive.mainVolume, kMainVolumeRange) &&
                      in.integer(r, "source", newLive.source, kSourceRange) && in.integer(r, "acc", newLive.acc) &&
                      in.integer(r, "subVolume", newLive.subVolume) &&
                      in.integer(r, "mainVolumeMute", newLive.mainVolumeMute) && readSceneNames(in, r, newNames) &&
                      readCurrentProfile(in, r, newLive) && readScenes(in, r, *newScenes);
    if (!good)
        return {ProfileStatus::InvalidItem, in.failedItem()};

    live = newLive;
    scenes = *newScenes;
    names = newNames;
    return {};
}

ProfileResult loadWholeProfile(const std::string& path, SenceConfig& live, SceneRecords& scenes,
                               SceneNameTable& names)
{
    std::string text;
    // Each FileRead value maps to its own status, and only Ok reaches the parse.
    switch (readProfileFile(path, text)) {
    case FileRead::Ok:
        break;
    case FileRead::CannotOpen:
        return {ProfileStatus::CannotOpen, {}};
    case FileRead::TooLarge:
        return {ProfileStatus::TooLarge, {}};
    }
    return parseWholeProfile(text, live, scenes, names);
}

ProfileResult saveWholeProfile(const SenceConfig& live, const SceneRecords& scenes, const SceneNameTable& names,
                               const std::string& path)
{
    const std::string text = WholeProfileText(live, scenes, names);
    // An empty text and a failed write both report CannotCreate.
    if (text.empty() || !writeProfileFile(path, text))
        return {ProfileStatus::CannotCreate, {}};
    return {};
}

bool WriteWholeProfile(const SenceConfig& live, const SceneRecords& scenes, const SceneNameTable& names,
                       const std::string& path)
{
    // Reduces the status to a bool for callers that need no reason.
    return saveWholeProfile(live, scenes, names, path).ok();
}

bool ReadWholeProfile(const std::string& path, SenceConfig& live, SceneRecords& scenes, SceneNameTable& names,
                      ManagerHost& host)
{
    const ProfileResult result = loadWholeProfile(path, live, scenes, names);
    switch (result.status) {
    case ProfileStatus::Ok:
        LogWrite("read profile file ok");
        return true;
    case ProfileStatus::TooLarge:
        LogWrite("profile file %s is larger than 16 MiB, not read\n", path.c_str());
        // A too-large file gets its own log line, then the same message as a file that cannot be
        // opened.
        [[fallthrough]];
    case ProfileStatus::CannotOpen:
        host.showMessage(kTipsTitle, kProfileOpenError, {kConfirmCaption});
        return false;
    case ProfileStatus::NotJson:
        host.showMessage(kTipsTitle, kProfileLoadError, {kConfirmCaption});
        return false;
    case ProfileStatus::WrongModel:
        host.showMessage(kTipsTitle, kSoftwareNotMatch, {kConfirmCaption});
        LogWrite("read profile file error! error1");
        return false;
    // This covers InvalidItem and any other status. The detail holds the item name that the reader
    // failed on.
    default:
        LogWrite("read profile file error! error");
        LogWrite("damaged profile: item %s is missing, mistyped or out of range\n", result.detail.c_str());
        host.showMessage(kTipsTitle, kProfileLoadError, {kConfirmCaption});
        LogWrite("read profile file error! error1");
        return false;
    }
}

bool ReadWholeProfile(const std::string& path, EqualizerManager& manager)
{
    // Reads straight into the manager's live state, scenes and scene names, and reports through
    // its host.
    return ReadWholeProfile(path, manager.live(), manager.scenes(), manager.intake().SceneNames(), manager.host());
}

} // namespace dravo
