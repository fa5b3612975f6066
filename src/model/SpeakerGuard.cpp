/*
 * Sorts speaker roles into guard families by their short labels and checks a high-pass section
 * against its family's limit. It turns each result into display text and keeps the limits in one
 * section of a settings file. A role goes through guardFamilyOf to SpeakerGuardLimits::of and then
 * to highPassBreach. highPassBreaches applies that to every output of one record, and
 * breachOfChange compares the states before and after an edit. Limits are held as slope codes but
 * stored as dB/oct, six per code.
 */
#include "SpeakerGuard.h"

#include "IniFile.h"
#include "SpeakerRoles.h"

#include <charconv>

namespace dravo {
namespace {

// A linear search of kGuardFamilies. GuardFamily::None has no row, so it gives -1, and of() then
// returns null.
int familyIndex(GuardFamily family)
{
    for (int i = 0; i < kGuardFamilyCount; ++i)
        if (kGuardFamilies[i].family == family)
            return i;
    return -1;
}

std::string hzKey(const GuardFamilyRow& row)
{
    return std::string(row.key) + "MinHz";
}
std::string slopeKey(const GuardFamilyRow& row)
{
    return std::string(row.key) + "MinDbPerOct";
}

// The whole text must be an int. "1200Hz", leading blanks, a leading "+" and out-of-range values
// all give nothing, so the caller keeps the default.
std::optional<int> storedNumber(const IniFile& ini, const std::string& key)
{
    const auto text = ini.get(kSpeakerGuardSection, key);
    if (!text)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::string dbPerOctave(int slope)
{
    // Slope code 2 gives "12 dB/oct".
    return std::to_string(slope * kDbPerOctavePerSlope) + " dB/oct";
}

} // namespace

GuardFamily guardFamilyOf(int role)
{
    const SpeakerRole* row = speakerRole(role);
    if (row == nullptr)
        return GuardFamily::None;
    for (const GuardFamilyRow& family : kGuardFamilies)
        for (std::string_view label : family.roleLabels)
            if (!label.empty() && label == row->shortLabel)
                return family.family;
    return GuardFamily::None;
}

const HighPassLimit* SpeakerGuardLimits::of(GuardFamily family) const
{
    const int i = familyIndex(family);
    return i < 0 ? nullptr : &limits[static_cast<std::size_t>(i)];
}

HighPassLimit* SpeakerGuardLimits::of(GuardFamily family)
{
    const int i = familyIndex(family);
    return i < 0 ? nullptr : &limits[static_cast<std::size_t>(i)];
}

std::optional<HighPassBreach> highPassBreach(int role, const FilterSection& highPass, const SpeakerGuardLimits& limits)
{
    const HighPassLimit* limit = limits.of(guardFamilyOf(role));
    if (limit == nullptr)
        return std::nullopt;
    HighPassBreach breach;
    breach.role = role;
    breach.highPass = highPass;
    breach.limit = *limit;
    // Slope 0 means the section is off, and then neither of the other flags is set. Example: with
    // a limit of 1200 Hz and code 2, a section at 800 Hz code 2 is only tooLow, and one at 2000 Hz
    // code 1 is only tooShallow.
    breach.off = highPass.slope == 0;
    breach.tooLow = !breach.off && highPass.fs < limit->minHz;
    breach.tooShallow = !breach.off && highPass.slope < limit->minSlope;
    if (!breach.off && !breach.tooLow && !breach.tooShallow)
        return std::nullopt;
    return breach;
}

std::vector<HighPassBreach> highPassBreaches(const SenceConfig& record, const SpeakerGuardLimits& limits, int scene)
{
    std::vector<HighPassBreach> found;
    for (int c = 0; c < kOutputCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (auto breach = highPassBreach(record.outputs[i], record.channels[i].crossover.hp, limits)) {
            // highPassBreach leaves scene and output at their defaults, so they are filled in
            // here.
            breach->scene = scene;
            breach->output = c;
            found.push_back(*breach);
        }
    }
    return found;
}

bool lowersHighPass(const FilterSection& before, const FilterSection& after)
{
    // A section that was off cannot lose protection. Going from on to off always does. Otherwise
    // either drop counts: 1000 Hz code 2 to 1100 Hz code 1 lowers it by its slope.
    if (before.slope == 0)
        return false;
    if (after.slope == 0)
        return true;
    return after.fs < before.fs || after.slope < before.slope;
}

std::optional<HighPassBreach> breachOfChange(int roleBefore, const FilterSection& before, int roleAfter,
                                             const FilterSection& after, const SpeakerGuardLimits& limits)
{
    auto breach = highPassBreach(roleAfter, after, limits);
    if (!breach)
        return std::nullopt;
    const bool wasSafe = !highPassBreach(roleBefore, before, limits);
    // A change of role always asks. Example: a tweeter at 800 Hz code 2 raised to 1000 Hz keeps
    // its role and lowers nothing, so there is no prompt; moved down to 700 Hz it prompts.
    if (wasSafe || roleBefore != roleAfter || lowersHighPass(before, after))
        return breach;
    return std::nullopt;
}

std::vector<HighPassBreach> breachesOfChange(const SenceConfig& before, const SenceConfig& after,
                                             const SpeakerGuardLimits& limits)
{
    std::vector<HighPassBreach> found;
    for (int c = 0; c < kOutputCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (auto breach = breachOfChange(before.outputs[i], before.channels[i].crossover.hp, after.outputs[i],
                                         after.channels[i].crossover.hp, limits)) {
            // The scene stays 0 here.
            breach->output = c;
            found.push_back(*breach);
        }
    }
    return found;
}

std::string highPassText(const FilterSection& highPass)
{
    if (highPass.slope == 0)
        return "off";
    return std::to_string(highPass.fs) + " Hz " + dbPerOctave(highPass.slope);
}

std::string safeLimitText(const HighPassBreach& breach)
{
    const std::string hz = std::to_string(breach.limit.minHz) + " Hz";
    if (breach.tooLow && breach.tooShallow)
        return hz + " " + dbPerOctave(breach.limit.minSlope);
    // With neither flag set, as for an off section, the corner text is returned.
    return breach.tooShallow ? dbPerOctave(breach.limit.minSlope) : hz;
}

std::string plainRoleName(int role)
{
    const SpeakerRole* row = speakerRole(role);
    if (row == nullptr)
        return {};
    std::string_view label = row->shortLabel;
    // "${midrange_tweeter}" becomes "midrange_tweeter", and then "midrange tweeter" below. An
    // unknown role gives an empty string.
    if (label.starts_with("${") && label.ends_with("}"))
        label = label.substr(2, label.size() - 3);
    std::string name(label);
    for (char& ch : name)
        if (ch == '_')
            ch = ' ';
    return name;
}

std::string breachLine(const HighPassBreach& breach, std::string_view roleName)
{
    // Scene 0, the live state, gets no prefix. Output 2 is shown as "CH3".
    std::string line = breach.scene > 0 ? "scene " + std::to_string(breach.scene) + ": " : std::string();
    line += "CH" + std::to_string(breach.output + 1) + " (" + std::string(roleName) + "): high-pass ";
    if (breach.off)
        return line + "off";
    return line + highPassText(breach.highPass) + ", below the safe " + safeLimitText(breach);
}

SpeakerGuardLimits LoadSpeakerGuardLimits(const std::filesystem::path& settingsFile)
{
    const IniFile ini = IniFile::load(settingsFile);
    SpeakerGuardLimits limits;
    for (const GuardFamilyRow& row : kGuardFamilies) {
        // The dereference holds because each row's family is found by the same table search.
        HighPassLimit& limit = *limits.of(row.family);
        if (const auto hz = storedNumber(ini, hzKey(row)); hz && *hz >= kMinFrequencyHz && *hz <= kMaxFrequencyHz)
            limit.minHz = *hz;
        // The stored dB/oct must be a multiple of 6 from 6 up to kMaxCrossoverOrder times 6.
        // Example: 18 becomes code 3, while 15 or 0 keeps the default.
        if (const auto db = storedNumber(ini, slopeKey(row)); db && *db % kDbPerOctavePerSlope == 0 &&
                                                              *db >= kDbPerOctavePerSlope &&
                                                              *db <= kMaxCrossoverOrder * kDbPerOctavePerSlope)
            limit.minSlope = *db / kDbPerOctavePerSlope;
    }
    return limits;
}

bool StoreSpeakerGuardLimits(const std::filesystem::path& settingsFile, const SpeakerGuardLimits& limits)
{
    // The existing file is loaded first, so its other sections and keys are written back
    // unchanged.
    IniFile ini = IniFile::load(settingsFile);
    for (const GuardFamilyRow& row : kGuardFamilies) {
        const HighPassLimit& limit = *limits.of(row.family);
        ini.set(kSpeakerGuardSection, hzKey(row), std::to_string(limit.minHz));
        ini.set(kSpeakerGuardSection, slopeKey(row), std::to_string(limit.minSlope * kDbPerOctavePerSlope));
    }
    return ini.save(settingsFile);
}

} // namespace dravo
