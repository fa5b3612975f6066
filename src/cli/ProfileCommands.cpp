// dravo-cli save, load and curve: profile files to and from an amplifier,
// and the response curve a profile gives one output.
#include "AmplifierChecks.h"
#include "CliCommands.h"

#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "HeadlessHost.h"
#include "MemoryPage.h"
#include "ProductInfo.h"
#include "ProfileOperations.h"
#include "ProfileToDevice.h"
#include "ResponseTable.h"
#include "SceneProfile.h"
#include "ValueIntake.h"
#include "WholeProfile.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravo::cli {
namespace {

struct ProfileArgs {
    std::string file;
    std::string device;
    int output = 0;  // 1..12, for curve
};

enum class FileKind { Scene, Whole, Unknown };

// Takes the text after the last dot and lower-cases it, so "A.SPF" is a scene profile; a name
// without a dot is Unknown.
FileKind kindOf(const std::string& file)
{
    const auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "spf" ? FileKind::Scene : ext == "wpf" ? FileKind::Whole : FileKind::Unknown;
}

// --device is accepted only when wantsOutput is false and --output only when it is true, so each
// command rejects the other's option as unexpected. Exactly one non-option argument becomes the
// file.
std::optional<ProfileArgs> parseArgs(const char* command, const std::vector<std::string>& args, bool wantsOutput)
{
    ProfileArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size() && !wantsOutput) {
            parsed.device = args[++i];
        } else if (args[i] == "--output" && i + 1 < args.size() && wantsOutput) {
            try {
                parsed.output = std::stoi(args[++i]);
            } catch (const std::exception&) {
                // A value that stoi cannot read leaves 0, which the range check below rejects.
                parsed.output = 0;
            }
        } else if (parsed.file.empty() && !args[i].starts_with("--")) {
            parsed.file = args[i];
        } else {
            std::fprintf(stderr, "dravo-cli %s: unexpected argument '%s'\n", command, args[i].c_str());
            return std::nullopt;
        }
    }
    if (parsed.file.empty()) {
        std::fprintf(stderr, "dravo-cli %s: no profile file given\n", command);
        return std::nullopt;
    }
    if (kindOf(parsed.file) == FileKind::Unknown) {
        std::fprintf(stderr, "dravo-cli %s: %s: a profile file ends in .spf or .wpf\n", command,
                     parsed.file.c_str());
        return std::nullopt;
    }
    if (wantsOutput && (parsed.output < 1 || parsed.output > kOutputCount)) {
        std::fprintf(stderr, "dravo-cli %s: --output takes an output 1..%d\n", command, kOutputCount);
        return std::nullopt;
    }
    return parsed;
}

// The tuning logic on a page in memory, with a link to the amplifier.
struct Session {
    // Members are built in declaration order, so link and host exist before manager is built from
    // them. The page gets its controls before the manager binds to it.
    Session() : link(makeDefaultBackend()), manager(link, host)
    {
        page.addMainPageControls();
        host.attach(manager);
        manager.Bind(page, host);
    }
    ~Session()
    {
        // The close flag is the link's current connection state; after this body the members are
        // destroyed, manager first and link last.
        link.CloseHIDDevice(link.IsConnected());
        link.SetTarget(Target::Main, nullptr);
    }

    DeviceLink link;
    HeadlessHost host;
    MemoryPage page;
    EqualizerManager manager;
};

// Reads a profile file into the session's records.
ProfileResult readProfile(Session& s, const std::string& file)
{
    if (kindOf(file) == FileKind::Scene)
        return loadSceneProfile(file, s.manager.live());
    return loadWholeProfile(file, s.manager.live(), s.manager.scenes(), s.manager.intake().SceneNames());
}

} // namespace

int save(const std::vector<std::string>& args)
{
    const auto a = parseArgs("save", args, false);
    if (!a)
        return kUsage;
    Session s;
    s.link.OpenHIDDevice(a->device);
    if (!s.link.IsConnected())
        return openFailure("save", s.link.LastOpenError(), a->device);

    int read = -1;
    // Runs on the host's worker. read stays -1 when no result was stored, and checkAmplifier
    // reports that as no answer.
    s.host.runOnWorker([&] { read = s.manager.connection().PC_UI_Status_Init(); });
    if (const int rc = checkAmplifier("save", read != -1, s.link.State()); rc != kOk)
        return rc;

    bool written = false;
    if (kindOf(a->file) == FileKind::Scene) {
        // Only a complete read is worth a file.
        if (s.link.IsConnected())
            written = saveSceneProfile(s.manager.live(), a->file).ok();
    } else {
        // A whole profile is read from the device and written in one call, also on the worker.
        s.host.runOnWorker([&] { written = SaveWholeSceneFromDevice(s.manager, a->file); });
    }
    // Checked before the write result, so a disconnect during reading is reported as kNoAnswer and
    // not as a write failure.
    if (!s.link.IsConnected()) {
        std::fprintf(stderr, "dravo-cli save: the amplifier went away while it was read\n");
        return kNoAnswer;
    }
    if (!written) {
        std::fprintf(stderr, "dravo-cli save: %s: cannot create the file\n", a->file.c_str());
        return kCannotWrite;
    }
    std::printf("saved %s\n", a->file.c_str());
    return kOk;
}

int load(const std::vector<std::string>& args)
{
    // Only load takes --force; the rest are the arguments every profile command reads.
    std::vector<std::string> rest = args;
    // erase removes every --force, so the option may appear anywhere and more than once.
    const bool force = std::erase(rest, "--force") > 0;
    const auto a = parseArgs("load", rest, false);
    if (!a)
        return kUsage;
    Session s;
    // The profile is read and checked before any device is opened, so a bad or refused file never
    // reaches the amplifier.
    if (const ProfileResult result = readProfile(s, a->file); !result.ok()) {
        std::fprintf(stderr, "dravo-cli load: %s: %s\n", a->file.c_str(), describe(result).c_str());
        return kBadProfile;
    }
    // A script gets no question: a profile that takes a speaker under its
    // safe high-pass is refused unless the caller insists.
    std::vector<HighPassBreach> breaches = highPassBreaches(s.manager.live(), s.manager.guardLimits());
    // For a whole profile, each scene slot 1..kSceneSlots is checked too, with its number passed
    // so that its breaches name the scene.
    if (kindOf(a->file) == FileKind::Whole)
        for (int n = 1; n <= kSceneSlots; ++n)
            for (const HighPassBreach& b : highPassBreaches(*s.manager.sceneRecord(n), s.manager.guardLimits(), n))
                breaches.push_back(b);
    if (!force && !breaches.empty()) {
        for (const HighPassBreach& b : breaches)
            std::fprintf(stderr, "dravo-cli load: %s: %s\n", a->file.c_str(),
                         breachLine(b, plainRoleName(b.role)).c_str());
        std::fprintf(stderr, "dravo-cli load: %s: not sent (--force sends it anyway)\n", a->file.c_str());
        return kDeclined;
    }
    s.link.OpenHIDDevice(a->device);
    if (!s.link.IsConnected())
        return openFailure("load", s.link.LastOpenError(), a->device);
    s.link.PC_Connect(1);
    if (const int rc = checkAmplifier("load", s.link.Hand_Connect(), s.link.State()); rc != kOk)
        return rc;

    s.host.runOnWorker([&] {
        if (kindOf(a->file) == FileKind::Scene)
            SetReadCurProfileToMCU(s.link, s.manager.live());
        else
            SetReadWholeProfileToMCU(s.manager);
    });
    // Tells a send that was cut short by a disconnect from a complete one.
    if (!s.link.IsConnected()) {
        std::fprintf(stderr, "dravo-cli load: the amplifier went away while the profile was sent\n");
        return kNoAnswer;
    }
    std::printf("loaded %s\n", a->file.c_str());
    return kOk;
}

namespace {

struct TableFormatName {
    std::string_view name;
    TableFormat format;
};

constexpr TableFormatName kTableFormats[] = {
    {"human", TableFormat::Human},
    {"tsv", TableFormat::Tsv},
    {"csv", TableFormat::Csv},
};

std::optional<TableFormat> tableFormatNamed(std::string_view name)
{
    // An exact, case-sensitive match; an unknown name gives nullopt.
    for (const TableFormatName& f : kTableFormats)
        if (f.name == name)
            return f.format;
    return std::nullopt;
}

} // namespace

int curve(const std::vector<std::string>& args)
{
    // --format is curve's own; the rest are read as the other profile commands read theirs.
    TableFormat format = TableFormat::Human;
    // --format and its value are taken out here; every other argument is kept in order for
    // parseArgs.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--format") {
            rest.push_back(args[i]);
            continue;
        }
        // A trailing --format with no value is treated like an unknown name.
        const auto named = i + 1 < args.size() ? tableFormatNamed(args[++i]) : std::nullopt;
        if (!named) {
            std::fprintf(stderr, "dravo-cli curve: --format takes human, tsv or csv\n");
            return kUsage;
        }
        format = *named;
    }
    const auto a = parseArgs("curve", rest, true);
    if (!a)
        return kUsage;
    SenceConfig live;
    ProfileResult result;
    if (kindOf(a->file) == FileKind::Scene) {
        result = loadSceneProfile(a->file, live);
    } else {
        // A whole profile is read in full, but only the live record is used for the curve.
        auto scenes = std::make_unique<SceneRecords>();
        SceneNameTable names;
        result = loadWholeProfile(a->file, live, *scenes, names);
    }
    if (!result.ok()) {
        std::fprintf(stderr, "dravo-cli curve: %s: %s\n", a->file.c_str(), describe(result).c_str());
        return kBadProfile;
    }

    const std::string table =
        formatOutputCurve(live, a->output - 1, format, "CH" + std::to_string(a->output) + " of " + a->file);
    std::fwrite(table.data(), 1, table.size(), stdout);
    return kOk;
}

} // namespace dravo::cli
