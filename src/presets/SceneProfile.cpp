/*
 * Turns a scene record into profile JSON text and back, and wraps that in file loading and saving
 * with messages to the user. SceneProfileText writes the model identity and the record's values
 * and tables. parseSceneProfile checks the root, then reads each item into a copy, so the caller's
 * record changes only when every item reads. loadSceneProfile and saveSceneProfile add the file
 * step and map its outcome to a ProfileResult. ReadSceneProfile and WriteSceneProfile turn that
 * result into log lines and host messages.
 */
#include "SceneProfile.h"

#include "Log.h"
#include "ProductInfo.h"
#include "ProfileFile.h"
#include "ProfileJson.h"

namespace dravo {

using namespace profile_json;

std::string SceneProfileText(const SenceConfig& record)
{
    // The JsonPtr owns the tree, so it is freed on every return path once the text has been
    // printed.
    JsonPtr root(cJSON_CreateObject());
    cJSON* r = root.get();
    addInt(r, "model", kModelId);
    addString(r, "model_name", kModelName);
    addInt(r, "source", record.source);
    addInt(r, "mainVolume", record.mainVolume);
    addInt(r, "acc", record.acc);
    addInt(r, "subVolume", record.subVolume);
    addInt(r, "mainVolumeMute", record.mainVolumeMute);
    addItem(r, "channels", channelsJson(record));
    addItem(r, "inputs", intTable(record.inputs));
    addItem(r, "inputMixVolume", intTable(record.inputMixVolume));
    addViceTables(r, record);
    addItem(r, "outputs", intTable(record.outputs));
    addItem(r, "outputs_bk", intTable(record.outputs_bk));
    addItem(r, "linkOutputs", intTable(record.linkOutputs));
    addItem(r, "bridgeOutputs", intTable(record.bridgeOutputs));
    addItem(r, "showOutChEqualizer", intTable(record.showOutChEqualizer));
    addInt(r, "currOutChannel", record.currOutChannel);
    addInt(r, "linkMode", record.linkMode);
    addInt(r, "lockMode", record.lockMode);
    addItem(r, "inMixPhase", intTable(record.inMixPhase));
    // An empty result is what saveSceneProfile takes as a failure, so no file is written then.
    return printUnformatted(r);
}

ProfileResult parseSceneProfile(std::string_view text, SenceConfig& record)
{
    JsonPtr root;
    // A root that fails the check returns its own status unchanged, and the record is not touched.
    if (ProfileResult checked = parseProfileRoot(text, root); !checked.ok())
        return checked;
    const cJSON* r = root.get();

    SenceConfig read = record;
    ItemReader in;
    // The && chain stops at the first item that is missing, mistyped or out of range, and
    // in.failedItem() names it for the log. Only mainVolume, source, the role and link-partner
    // tables and currOutChannel are given ranges here. model and model_name are not read in this
    // chain.
    const bool good = in.integer(r, "mainVolume", read.mainVolume, kMainVolumeRange) &&
                      in.integer(r, "source", read.source, kSourceRange) && in.integer(r, "acc", read.acc) &&
                      in.integer(r, "subVolume", read.subVolume) &&
                      in.integer(r, "mainVolumeMute", read.mainVolumeMute) && in.table(r, "inputs", read.inputs) &&
                      in.table(r, "inputMixVolume", read.inputMixVolume) && readViceTables(in, r, read) &&
                      in.table(r, "outputs", read.outputs, kRoleRange) &&
                      in.table(r, "outputs_bk", read.outputs_bk, kRoleRange) &&
                      in.table(r, "linkOutputs", read.linkOutputs, kLinkPartnerRange) &&
                      in.table(r, "bridgeOutputs", read.bridgeOutputs) &&
                      in.table(r, "showOutChEqualizer", read.showOutChEqualizer) &&
                      in.integer(r, "currOutChannel", read.currOutChannel, kOutputRange) &&
                      in.integer(r, "linkMode", read.linkMode) && in.integer(r, "lockMode", read.lockMode) &&
                      in.table(r, "inMixPhase", read.inMixPhase) && in.channels(r, read);
    if (!good)
        return {ProfileStatus::InvalidItem, in.failedItem()};

    // This is reached only when every item in the chain has read, so a damaged file never
    // half-updates the record.
    record = read;
    return {};
}

ProfileResult loadSceneProfile(const std::string& path, SenceConfig& record)
{
    std::string text;
    // Each FileRead outcome maps to one ProfileStatus; only Ok goes on to parsing.
    switch (readProfileFile(path, text)) {
    case FileRead::Ok:
        break;
    case FileRead::CannotOpen:
        return {ProfileStatus::CannotOpen, {}};
    case FileRead::TooLarge:
        return {ProfileStatus::TooLarge, {}};
    }
    return parseSceneProfile(text, record);
}

ProfileResult saveSceneProfile(const SenceConfig& record, const std::string& path)
{
    const std::string text = SceneProfileText(record);
    if (text.empty() || !writeProfileFile(path, text))
        return {ProfileStatus::CannotCreate, {}};
    return {};
}

bool WriteSceneProfile(const SenceConfig& record, const std::string& path, ManagerHost& host, bool showMessages)
{
    const bool written = saveSceneProfile(record, path).ok();
    // The message depends on showMessages, but the result is returned either way.
    if (showMessages)
        host.showMessage(kTipsTitle, written ? kProfileSaveOk : kProfileCreateError, {kConfirmCaption});
    return written;
}

bool ReadSceneProfile(const std::string& path, SenceConfig& record, ManagerHost& host, bool showMessages)
{
    const ProfileResult result = loadSceneProfile(path, record);
    // Only the damaged-item case honours showMessages. The open errors and WrongModel always show
    // a message.
    switch (result.status) {
    case ProfileStatus::Ok:
        LogWrite("read profile file ok");
        return true;
    case ProfileStatus::TooLarge:
        LogWrite("profile file %s is larger than 16 MiB, not read\n", path.c_str());
        // After its log line, a too-large file gets the same open-error message as a file that
        // cannot be opened or is not JSON.
        [[fallthrough]];
    case ProfileStatus::CannotOpen:
    case ProfileStatus::NotJson:
        host.showMessage(kTipsTitle, kProfileOpenError, {kConfirmCaption});
        return false;
    case ProfileStatus::WrongModel:
        host.showMessage(kTipsTitle, kSoftwareNotMatch, {kConfirmCaption});
        LogWrite("read profile file error! error1");
        return false;
    // This covers InvalidItem and any other status. result.detail holds the name of the item that
    // failed.
    default:
        LogWrite("read profile file error! error");
        LogWrite("damaged profile: item %s is missing, mistyped or out of range\n", result.detail.c_str());
        if (showMessages)
            host.showMessage(kTipsTitle, kProfileLoadError, {kConfirmCaption});
        LogWrite("read profile file error! error1");
        return false;
    }
}

} // namespace dravo
