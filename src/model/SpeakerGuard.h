#pragma once
// The speaker guard: the lowest high-pass each kind of speaker survives. A
// tweeter fed the bass below its range, or with its high-pass switched off
// by a slip of the mouse, burns out in seconds at car-audio levels; every
// change that would take an output under its role's limit is put to the
// user first. Woofers, subwoofers and full-range speakers take anything.
#include "FilterSection.h"
#include "SenceConfig.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravo {

enum class GuardFamily : std::uint8_t { Tweeter, Midrange, None };

struct HighPassLimit {
    int minHz;    // the corner may not be lower
    int minSlope; // slope code (6 dB/oct each), at least 1: the section may never be off

    friend constexpr bool operator==(const HighPassLimit&, const HighPassLimit&) = default;
};

inline constexpr int kDbPerOctavePerSlope = 6;

struct GuardFamilyRow {
    GuardFamily family;
    std::string_view key; // the settings keys start with it
    HighPassLimit defaults;
    std::array<std::string_view, 2> roleLabels; // short labels of the roles it covers
};

// Tweeters want 1.2 kHz at 12 dB/oct; a midrange cone only needs keeping off
// the deep bass, at any slope.
inline constexpr GuardFamilyRow kGuardFamilies[] = {
    {GuardFamily::Tweeter, "tweeter", {1200, 2}, {"${tweeter}", ""}},
    {GuardFamily::Midrange, "midrange", {150, 1}, {"${midrange}", "${midrange_tweeter}"}},
};
inline constexpr int kGuardFamilyCount = static_cast<int>(std::size(kGuardFamilies));

// The family of a role code; None for the others and for unknown codes.
GuardFamily guardFamilyOf(int role);

constexpr std::array<HighPassLimit, kGuardFamilyCount> defaultGuardLimits()
{
    std::array<HighPassLimit, kGuardFamilyCount> limits{};
    for (int i = 0; i < kGuardFamilyCount; ++i)
        limits[static_cast<std::size_t>(i)] = kGuardFamilies[i].defaults;
    return limits;
}

// The user's limits, one per family, in the order of kGuardFamilies.
struct SpeakerGuardLimits {
    std::array<HighPassLimit, kGuardFamilyCount> limits = defaultGuardLimits();

    // Null for GuardFamily::None.
    const HighPassLimit* of(GuardFamily family) const;
    HighPassLimit* of(GuardFamily family);

    friend bool operator==(const SpeakerGuardLimits&, const SpeakerGuardLimits&) = default;
};

// One output whose high-pass is under its role's limit.
struct HighPassBreach {
    int scene = 0;   // 0 the live state, 1..10 a stored scene
    int output = -1; // 0..11
    int role = 0;
    FilterSection highPass;
    HighPassLimit limit{};
    bool off = false;        // the section is switched off
    bool tooLow = false;     // the corner is under minHz
    bool tooShallow = false; // the slope is under minSlope
};

// How a high-pass stands against the role's limit; nothing when it is safe.
// The breach's output is left at -1.
std::optional<HighPassBreach> highPassBreach(int role, const FilterSection& highPass, const SpeakerGuardLimits& limits);

// Every output of `record` under its limit, output 0 first; `scene` goes
// into each breach.
std::vector<HighPassBreach> highPassBreaches(const SenceConfig& record, const SpeakerGuardLimits& limits,
                                             int scene = 0);

// Whether `after` protects less than `before`: switched off, a lower corner
// or a shallower slope. Moving a section that is off stays off.
bool lowersHighPass(const FilterSection& before, const FilterSection& after);

// What a change must ask: the output ends under its new role's limit, and
// either it was safe before or the change takes it lower still. Raising a
// high-pass that is already too low needs nobody's consent.
std::optional<HighPassBreach> breachOfChange(int roleBefore, const FilterSection& before, int roleAfter,
                                             const FilterSection& after, const SpeakerGuardLimits& limits);
// The same for every output between two states of one record.
std::vector<HighPassBreach> breachesOfChange(const SenceConfig& before, const SenceConfig& after,
                                             const SpeakerGuardLimits& limits);

// --- Texts ---------------------------------------------------------------

// "800 Hz 12 dB/oct", or "off".
std::string highPassText(const FilterSection& highPass);
// What the breach falls short of: "1200 Hz", "12 dB/oct" or both.
std::string safeLimitText(const HighPassBreach& breach);
// The role in plain words where no language table is at hand ("tweeter").
std::string plainRoleName(int role);
// "CH3 (tweeter): high-pass 800 Hz 12 dB/oct, below the safe 1200 Hz", or
// "CH3 (tweeter): high-pass off"; a stored scene's breach starts "scene 2: ".
std::string breachLine(const HighPassBreach& breach, std::string_view roleName);

// --- The settings file: section "speakerGuard" -------------------------------

inline constexpr const char* kSpeakerGuardSection = "speakerGuard";

// The stored limits; a missing or unusable value keeps its default.
SpeakerGuardLimits LoadSpeakerGuardLimits(const std::filesystem::path& settingsFile);
bool StoreSpeakerGuardLimits(const std::filesystem::path& settingsFile, const SpeakerGuardLimits& limits);

} // namespace dravo
