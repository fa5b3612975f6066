// dravo-cli diff: every value that differs between two profiles, one line
// each ("PATH<TAB>IN_A<TAB>IN_B"), for scripts that compare tunes.
#include "CliCommands.h"

#include "SceneProfile.h"
#include "TuneFields.h"
#include "WholeProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

namespace dravo::cli {
namespace {

// The exit status when the profiles differ.
constexpr int kDifferent = 1;

// What a profile file holds: the live record, and in a whole profile also
// the ten scenes and their names.
struct ProfileContent {
    bool whole = false;
    SenceConfig live;
    SceneRecords scenes;
    SceneNameTable names;
};

bool hasExtension(const std::string& file, const char* ext)
{
    const auto dot = file.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string found = file.substr(dot + 1);
    std::transform(found.begin(), found.end(), found.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return found == ext;
}

// A scene name as one field of a line: tabs, line ends and backslashes
// escaped, so that a name cannot break the line apart.
std::string fieldOf(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

void printLine(const std::string& path, const std::string& a, const std::string& b)
{
    std::printf("%s\t%s\t%s\n", path.c_str(), a.c_str(), b.c_str());
}

// Prints the Tuning and View values that differ, each path after `prefix`;
// true when there were none.
bool printDifferences(const std::string& prefix, const SenceConfig& a, const SenceConfig& b)
{
    const std::vector<FieldDifference> found = tuneDifferences(a, b, true);
    for (const FieldDifference& d : found)
        printLine(prefix + d.path, d.a, d.b);
    return found.empty();
}

} // namespace

int diff(const std::vector<std::string>& args)
{
    if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--")) {
        std::fprintf(stderr, "dravo-cli diff: takes two profile files\n");
        return kUsage;
    }
    std::unique_ptr<ProfileContent> content[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& file = args[static_cast<std::size_t>(i)];
        const bool whole = hasExtension(file, "wpf");
        if (!whole && !hasExtension(file, "spf")) {
            std::fprintf(stderr, "dravo-cli diff: %s: a profile file ends in .spf or .wpf\n", file.c_str());
            return kUsage;
        }
        auto& c = content[i];
        c = std::make_unique<ProfileContent>();
        c->whole = whole;
        const ProfileResult result =
            whole ? loadWholeProfile(file, c->live, c->scenes, c->names) : loadSceneProfile(file, c->live);
        if (!result.ok()) {
            std::fprintf(stderr, "dravo-cli diff: %s: %s\n", file.c_str(), describe(result).c_str());
            return kBadProfile;
        }
    }
    const ProfileContent& a = *content[0];
    const ProfileContent& b = *content[1];

    bool same = printDifferences("", a.live, b.live);
    if (a.whole != b.whole) {
        std::fprintf(stderr, "dravo-cli diff: %s holds no scenes: only the live records are compared\n",
                     args[a.whole ? 1 : 0].c_str());
    } else if (a.whole) {
        for (int k = 0; k < kSceneSlots; ++k) {
            const std::string prefix = "scene" + std::to_string(k + 1) + ".";
            const std::string nameA = a.names.text(k);
            const std::string nameB = b.names.text(k);
            if (nameA != nameB) {
                printLine(prefix + "name", fieldOf(nameA), fieldOf(nameB));
                same = false;
            }
            const auto slot = static_cast<std::size_t>(k);
            same = printDifferences(prefix, a.scenes[slot], b.scenes[slot]) && same;
        }
    }
    return same ? kOk : kDifferent;
}

} // namespace dravo::cli
