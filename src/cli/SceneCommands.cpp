// dravo-cli scenes and scene: the amplifier's ten stored scenes, listed,
// loaded into the live state, saved from it under a name, deleted. The same
// logic as the scene window, with the questions answered yes.
#include "AmplifierChecks.h"
#include "CliCommands.h"

#include "AppPaths.h"
#include "DeviceLink.h"
#include "DeviceScenes.h"
#include "EqualizerManager.h"
#include "HeadlessHost.h"
#include "MemoryPage.h"
#include "MessageIds.h"
#include "ProductInfo.h"
#include "SceneNameEncoding.h"
#include "ValueIntake.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace dravo::cli {
namespace {

// Parsed arguments of both commands. scenes fills only device and encoding; scene() fills every
// field and checks the scene number (1..kSceneNameSlots) and the name before runAction reads them.
struct SceneArgs {
    std::string action;  // "" for the list, else load, save or delete
    int scene = 0;
    std::optional<std::string> name;
    std::string device;
    // Empty unless --encoding named a known encoding; encodingOf then falls back to the one stored
    // in the settings file.
    std::optional<SceneNameEncoding> encoding;
};

// Returns kUsage, so each parse failure can be a single return statement.
int usageError(const char* command, const std::string& what)
{
    std::fprintf(stderr, "dravo-cli %s: %s\n", command, what.c_str());
    return kUsage;
}

// Options shared by both commands; the rest are positional.
bool takeOption(const std::vector<std::string>& args, std::size_t& i, SceneArgs& a, std::string& error)
{
    // Every option here takes a value. A flag in the last place, like any unknown word, returns
    // false, and the caller reports it as an unexpected argument.
    if (i + 1 >= args.size())
        return false;
    if (args[i] == "--device") {
        a.device = args[++i];
        return true;
    }
    if (args[i] == "--encoding") {
        // An unknown encoding still uses up its value and returns true; only the error text tells
        // the caller to stop with a usage error.
        a.encoding = sceneNameEncodingNamed(args[++i]);
        if (!a.encoding)
            error = "--encoding takes gbk, cp1252 or utf-8";
        return true;
    }
    return false;
}

// The scene window's side: questions are answered yes; what it would show
// is kept for the command's last line.
class CommandLineUser final : public SceneWindowUser {
public:
    // ask returns 1 whatever the question. askName returns 0 and leaves the name untouched, since
    // save hands its name to SaveNamed directly.
    int ask(const std::string&) override { return 1; }
    void tell(const std::string& text) override { told.push_back(text); }
    int askName(std::u16string&) override { return 0; }
    void showRow(int, const std::string&) override {}
    void highlightRow(int) override {}
    void showLoading() override {}
    void hideLoading() override {}
    std::vector<std::string> told;
};

// The scene window's message sink: remembers the acknowledgements.
class AckCatcher final : public MessageSink {
public:
    // post and got lock the same mutex, so a post from another thread does not race with a got on
    // the command thread.
    void post(Message message) override
    {
        std::lock_guard lock(mMutex);
        mIds.push_back(message.id);
    }
    // True if a message with this id was posted at any point, whatever came before or after it.
    bool got(std::uint32_t id)
    {
        std::lock_guard lock(mMutex);
        return std::find(mIds.begin(), mIds.end(), id) != mIds.end();
    }

private:
    std::mutex mMutex;
    std::vector<std::uint32_t> mIds;
};

struct Session {
    // Members are built in declaration order, so link and host exist before manager takes them.
    // The encoding is set here, before connect reads any scene name, so those names decode with
    // it.
    explicit Session(SceneNameEncoding encoding) : link(makeDefaultBackend()), manager(link, host)
    {
        page.addMainPageControls();
        host.attach(manager);
        manager.Bind(page, host);
        manager.intake().SceneNames().setEncoding(encoding);
    }
    ~Session()
    {
        // Runs before the members are destroyed: the device is closed, then the Scene and Main
        // targets are set to null while manager and host still exist.
        link.CloseHIDDevice(link.IsConnected());
        link.SetTarget(Target::Scene, nullptr);
        link.SetTarget(Target::Main, nullptr);
    }

    DeviceLink link;
    HeadlessHost host;
    MemoryPage page;
    EqualizerManager manager;
};

// Opens the amplifier, checks it is the right one and reads its scene names
// and which scenes hold data.
int connect(const char* command, Session& s, const std::string& device)
{
    // The steps run in a fixed order: open, PC_Connect, the handshake judged by checkAmplifier,
    // then the scene queries. The first step that fails ends the command with its own exit code.
    s.link.OpenHIDDevice(device);
    if (!s.link.IsConnected())
        return openFailure(command, s.link.LastOpenError(), device);
    s.link.PC_Connect(1);
    if (const int rc = checkAmplifier(command, s.link.Hand_Connect(), s.link.State()); rc != kOk)
        return rc;
    bool answered = true;
    s.host.runOnWorker([&] {
        for (int n = 1; n <= kSceneNameSlots; ++n)
            answered = s.link.Get_Scene_Name(n) && answered;
        answered = s.link.Get_Scene_Valid() && answered;
    });
    if (!answered) {
        std::fprintf(stderr, "dravo-cli %s: the amplifier did not tell its scene names\n", command);
        return kNoAnswer;
    }
    return kOk;
}

SceneNameEncoding encodingOf(const SceneArgs& a)
{
    return a.encoding ? *a.encoding : StoredSceneNameEncoding(paths::settingsFile());
}

bool stored(Session& s, int scene)
{
    // Bit scene−1 of the mask tells whether a scene holds data. With a mask of 0b101, scenes 1 and
    // 3 are stored and scene 2 is empty. The shift binds before the &.
    return (s.manager.intake().SceneValidMask() >> (scene - 1) & 1) != 0;
}

// Gives the end of the sentence "the name ... " printed on a refusal. runAction never passes Fits,
// so "fits" is only a fallback.
std::string describeFit(SceneNameFit fit, SceneNameEncoding encoding)
{
    switch (fit) {
    case SceneNameFit::TooManyCharacters: return "has more than 7 characters";
    case SceneNameFit::TooManyBytes:
        return std::string("needs more than 16 bytes in ") + sceneNameEncodingName(encoding);
    case SceneNameFit::NotInCodePage:
        return std::string("has a character that ") + sceneNameEncodingName(encoding) + " cannot hold";
    case SceneNameFit::Fits: break;
    }
    return "fits";
}

int runAction(const SceneArgs& a)
{
    const char* command = "scene";
    const SceneNameEncoding encoding = encodingOf(a);
    std::u16string name;
    // The name is checked before any device is opened, so a name that cannot be stored is refused
    // with kRefused without touching the amplifier. Dereferencing a.name is valid because scene()
    // requires --name for save.
    if (a.action == "save") {
        // The argument is read as UTF-8 and turned into the UTF-16 form that encodeSceneName and
        // SaveNamed take.
        name = QString::fromUtf8(a.name->data(), static_cast<qsizetype>(a.name->size())).toStdU16String();
        if (const SceneNameFit fit = encodeSceneName(name, encoding).fit; fit != SceneNameFit::Fits) {
            std::fprintf(stderr, "dravo-cli scene: the name \"%s\" %s\n", a.name->c_str(),
                         describeFit(fit, encoding).c_str());
            return kRefused;
        }
    }

    Session s(encoding);
    if (const int rc = connect(command, s, a.device); rc != kOk)
        return rc;
    CommandLineUser user;
    AckCatcher acks;
    // DeviceScenes is driven as the window drives it: its questions are answered by user, and its
    // posted messages are caught by acks.
    DeviceScenes scenes(s.manager, user, acks);
    const SceneNameTable& names = s.manager.intake().SceneNames();

    if (a.action == "load") {
        // Only load refuses an empty scene; the delete path below runs whether or not the scene is
        // stored.
        if (!stored(s, a.scene)) {
            std::fprintf(stderr, "dravo-cli scene: scene %d is empty\n", a.scene);
            return kRefused;
        }
        scenes.Load(a.scene);
        // An empty job run on the worker before the result is reported. The same step follows save
        // and delete, before their acknowledgements are checked.
        s.host.runOnWorker([] {});
        // The name table is indexed from 0, so scene 3 prints names.text(2).
        std::printf("loaded scene %d %s\n", a.scene, names.text(a.scene - 1).c_str());
        return kOk;
    }
    if (a.action == "save") {
        // DuplicateOf takes a 0-based slot and returns the 0-based slot that already holds the
        // name, or a negative number. Saving scene 4 under scene 2's name passes 3, gets 1 back
        // and prints scene 2.
        if (const int other = scenes.DuplicateOf(a.scene - 1, name); other >= 0) {
            std::fprintf(stderr, "dravo-cli scene: the name \"%s\" is already used by scene %d\n", a.name->c_str(),
                         other + 1);
            return kRefused;
        }
        scenes.SaveNamed(a.scene, name);
        s.host.runOnWorker([] {});
        // A save counts as done only if a WM_SCENE_VALUE message was posted. The name printed next
        // is the one now in the table.
        if (!acks.got(WM_SCENE_VALUE)) {
            std::fprintf(stderr, "dravo-cli scene: the amplifier did not confirm storing scene %d\n", a.scene);
            return kNoAnswer;
        }
        std::printf("saved scene %d %s\n", a.scene, names.text(a.scene - 1).c_str());
        return kOk;
    }
    // scene() lets only load, save and delete through, so reaching this point means delete,
    // confirmed by WM_SCENE_DONE.
    scenes.Delete(a.scene);
    s.host.runOnWorker([] {});
    if (!acks.got(WM_SCENE_DONE)) {
        std::fprintf(stderr, "dravo-cli scene: the amplifier did not confirm deleting scene %d\n", a.scene);
        return kNoAnswer;
    }
    std::printf("deleted scene %d\n", a.scene);
    return kOk;
}

} // namespace

int scenes(const std::vector<std::string>& args)
{
    SceneArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (!takeOption(args, i, a, error))
            return usageError("scenes", "unexpected argument '" + args[i] + "'");
        if (!error.empty())
            return usageError("scenes", error);
    }
    Session s(encodingOf(a));
    if (const int rc = connect("scenes", s, a.device); rc != kOk)
        return rc;
    const SceneNameTable& names = s.manager.intake().SceneNames();
    for (int n = 1; n <= kSceneNameSlots; ++n)
        std::printf("%d\t%s\t%s\n", n, stored(s, n) ? "stored" : "empty", names.text(n - 1).c_str());
    return kOk;
}

int scene(const std::vector<std::string>& args)
{
    SceneArgs a;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        // --name is read here because only this command takes it. A --name with no value falls
        // through to the checks below and is refused as an unexpected argument.
        if (args[i] == "--name" && i + 1 < args.size()) {
            a.name = args[++i];
        } else if (takeOption(args, i, a, error)) {
            if (!error.empty())
                return usageError("scene", error);
        } else if (!args[i].starts_with("--")) {
            positional.push_back(args[i]);
        } else {
            return usageError("scene", "unexpected argument '" + args[i] + "'");
        }
    }
    if (positional.size() != 2 || (positional[0] != "load" && positional[0] != "save" && positional[0] != "delete"))
        return usageError("scene", "say load N, save N --name TEXT or delete N");
    a.action = positional[0];
    try {
        std::size_t used = 0;
        // The whole word must be a number. "3x" stops after one character and becomes 0; "abc"
        // throws and becomes 0; 0 then fails the range check below.
        a.scene = std::stoi(positional[1], &used);
        if (used != positional[1].size())
            a.scene = 0;
    } catch (const std::exception&) {
        a.scene = 0;
    }
    if (a.scene < 1 || a.scene > kSceneNameSlots)
        return usageError("scene", "a scene is a number 1..10");
    // --name must come with save, and with no other action.
    if (a.action == "save" && !a.name)
        return usageError("scene", "save needs --name TEXT");
    if (a.action != "save" && a.name)
        return usageError("scene", "--name is only for save");
    return runAction(a);
}

} // namespace dravo::cli
