#pragma once
// Every scalar value of a tune under a stable, path-like name ("ch3.band12.gain",
// "source2.input1.ch5.mix", "main.volume"), walked over several records in
// lockstep so that one walk can compare, copy or print. Outputs, bands,
// sources, inputs and monitor rows count from 1, as the window shows them.
#include "KaraokeParams.h"
#include "SenceConfig.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace dravo {

enum class FieldKind {
    Identity, // what the amplifier reported about itself, and the scene slot a record addresses
    View,     // changes only how the window shows things
    Tuning,   // what the amplifier plays, and the layout of the outputs
};

// A value's name. The walk builds one per value, so it only holds views of
// constant strings; the text is put together when someone asks for it.
class FieldPath {
public:
    constexpr FieldPath() = default;

    // One step deeper: "ch" and 3 give "ch3"; number 0 gives the name alone.
    constexpr FieldPath step(std::string_view name, int number = 0) const
    {
        FieldPath deeper = *this;
        deeper.mSteps[static_cast<std::size_t>(deeper.mDepth++)] = {name, number};
        return deeper;
    }
    // The value's own name below the steps ("level" after "ch3").
    constexpr FieldPath leaf(std::string_view name) const
    {
        FieldPath named = *this;
        named.mLeaf = name;
        return named;
    }

    std::string text() const;

private:
    struct Step {
        std::string_view name;
        int number = 0;
    };
    // source, input, output: the deepest numbered value.
    static constexpr int kMaxDepth = 3;

    std::array<Step, kMaxDepth> mSteps{};
    int mDepth = 0;
    std::string_view mLeaf;
};

struct FieldDifference {
    std::string path;
    std::string a; // values as text, floats with %.9g
    std::string b;
    FieldKind kind;

    friend bool operator==(const FieldDifference&, const FieldDifference&) = default;
};

// Every value that differs, in the order of the record's declaration;
// Identity never, View only when asked.
std::vector<FieldDifference> tuneDifferences(const SenceConfig& a, const SenceConfig& b, bool includeView = false);

// True when no Tuning value differs.
bool sameTuning(const SenceConfig& a, const SenceConfig& b);

// For every Tuning value where `from` and `to` differ, sets target's value to
// `to`'s; every other value of target stays. Undo puts back just what one
// edit changed this way, and leaves alone what changed since.
void applyTuningChanges(SenceConfig& target, const SenceConfig& from, const SenceConfig& to);

// A value as the differences show it: integers in decimal, floats with %.9g.
std::string fieldText(std::int32_t value);
std::string fieldText(std::uint8_t value);
std::string fieldText(float value);

namespace tune_fields {

// A scalar member of Owner under its name.
template <typename Owner, typename T>
struct Member {
    std::string_view name;
    FieldKind kind;
    T Owner::*member;
};
template <typename Owner, typename T>
Member(std::string_view, FieldKind, T Owner::*) -> Member<Owner, T>;

using enum FieldKind;

inline constexpr std::tuple kIdentityMembers{
    Member{"model", Identity, &SenceConfig::model},
    Member{"mainVersion", Identity, &SenceConfig::mainVersion},
    Member{"slaveVersion", Identity, &SenceConfig::slaveVersion},
};

inline constexpr std::tuple kAmplifierMembers{
    Member{"main.source", Tuning, &SenceConfig::source},
    Member{"main.volume", Tuning, &SenceConfig::mainVolume},
    Member{"amp.acc", Tuning, &SenceConfig::acc},
    Member{"main.subVolume", Tuning, &SenceConfig::subVolume},
    // Where the record's requests go, not part of what it plays.
    Member{"sceneId", Identity, &SenceConfig::sceneId},
    Member{"main.mute", Tuning, &SenceConfig::mainVolumeMute},
    Member{"amp.on", Tuning, &SenceConfig::ampOn},
    Member{"amp.remoteOut1", Tuning, &SenceConfig::remOut1},
    Member{"amp.remoteOut2", Tuning, &SenceConfig::remOut2},
    Member{"amp.speakerOhm", Tuning, &SenceConfig::spkOhm},
    Member{"noiseGate.on", Tuning, &SenceConfig::noiseGate},
    Member{"noiseGate.threshold", Tuning, &SenceConfig::noiseGateThreshold},
    Member{"noiseGate.drcGain", Tuning, &SenceConfig::noiseGateDrcGain},
    Member{"amp.autoEffect", Tuning, &SenceConfig::autoEffection},
    Member{"layout.channelCount", Tuning, &SenceConfig::channelCount},
};

inline constexpr std::tuple kChannelMembers{
    Member{"bandCount", Tuning, &ChannelConfig::eqSize}, Member{"level", Tuning, &ChannelConfig::gain},
    Member{"mute", Tuning, &ChannelConfig::mute},        Member{"delay", Tuning, &ChannelConfig::delay},
    Member{"phase", Tuning, &ChannelConfig::phase},      Member{"solo", Tuning, &ChannelConfig::solo},
    Member{"eqBypass", Tuning, &ChannelConfig::bypass},  Member{"compressor.on", Tuning, &ChannelConfig::compressorOn},
};

inline constexpr std::tuple kCrossoverMembers{
    Member{"crossover.pass", Tuning, &Crossover::bpType},
};

inline constexpr std::tuple kFilterMembers{
    Member{"freq", Tuning, &FilterSection::fs},
    Member{"type", Tuning, &FilterSection::type},
    Member{"slope", Tuning, &FilterSection::slope},
    Member{"bypass", Tuning, &FilterSection::bypass},
};

inline constexpr std::tuple kSourceOutputTables{
    Member{"inputs", Tuning, &SenceConfig::inputs},
};
inline constexpr std::tuple kSourceInputTables{
    Member{"phase", Tuning, &SenceConfig::inMixPhase},
    Member{"distort", Tuning, &SenceConfig::inDistort},
};
inline constexpr std::tuple kOutputDistortTables{
    Member{"distort", Tuning, &SenceConfig::outDistort},
};
inline constexpr std::tuple kViceTables{
    Member{"vice.source", Tuning, &SenceConfig::csmViceSource},
    Member{"vice.ch", Tuning, &SenceConfig::csmViceCh},
    Member{"vice.gain", Tuning, &SenceConfig::csmViceGain},
};

inline constexpr std::tuple kOutputLayoutRows{
    Member{"role", Tuning, &SenceConfig::outputs},
    Member{"ownRole", Tuning, &SenceConfig::outputs_bk},
    Member{"link", Tuning, &SenceConfig::linkOutputs},
    Member{"showCurve", View, &SenceConfig::showOutChEqualizer},
};

inline constexpr std::tuple kModeMembers{
    Member{"view.output", View, &SenceConfig::currOutChannel},
    Member{"view.parametricEq", View, &SenceConfig::peqMode},
    Member{"layout.linkMode", Tuning, &SenceConfig::linkMode},
    Member{"layout.lockMode", Tuning, &SenceConfig::lockMode},
};

inline constexpr std::tuple kGroupRows{
    Member{"syncGroup", Tuning, &SenceConfig::syncGroup},
    Member{"delayGroup", Tuning, &SenceConfig::delayLinkGroup},
};

inline constexpr std::tuple kInputMembers{
    Member{"amp.inputThreshold", Tuning, &SenceConfig::inputThreshold},
    Member{"amp.powerOffDelay", Tuning, &SenceConfig::powerOffDelay},
};

// In the order of KaraokeParams.h.
inline constexpr std::array<std::string_view, kKaraokeParamCount> kKaraokeNames = {
    "karaoke.howlingSuppression",
    "karaoke.micVolume",
    "karaoke.musicVolume",
    "karaoke.voiceChanger",
    "karaoke.echoLevel",
    "karaoke.echoDelay",
    "karaoke.reverbLevel",
    "karaoke.reverbTime",
    "karaoke.bass",
    "karaoke.treble",
};

inline constexpr std::tuple kCompressorMembers{
    Member{"compressor.bypass", Tuning, &CompressorSettings::bypass},
    Member{"compressor.threshold", Tuning, &CompressorSettings::threshold},
    Member{"compressor.ratio", Tuning, &CompressorSettings::ratio},
    Member{"compressor.attack", Tuning, &CompressorSettings::attack},
    Member{"compressor.release", Tuning, &CompressorSettings::release},
    Member{"compressor.softKnee", Tuning, &CompressorSettings::softKnee},
};

inline constexpr std::tuple kBandMembers{
    Member{"gain", Tuning, &EqBand::eqGain}, Member{"q", Tuning, &EqBand::eqFactor},
    Member{"freq", Tuning, &EqBand::freq},   Member{"enable", Tuning, &EqBand::enable},
    Member{"type", Tuning, &EqBand::type},
};

inline constexpr std::tuple kCustomEqTables{
    Member{"customEq.factoryFreq", View, &CustomEqData::firstTable},
    Member{"customEq.factoryGain", View, &CustomEqData::secondTable},
};

template <typename Visit, typename M, typename... Owners>
void visitMember(Visit& visit, const FieldPath& at, const M& m, Owners&... owners)
{
    visit(at.leaf(m.name), m.kind, (owners.*m.member)...);
}

// Each member of `table`, named below `at`.
template <typename Visit, typename Table, typename... Owners>
void visitMembers(Visit& visit, const FieldPath& at, const Table& table, Owners&... owners)
{
    std::apply([&](const auto&... m) { (visitMember(visit, at, m, owners...), ...); }, table);
}

// Calls each(member) for each member of `table`.
template <typename Table, typename Each>
void forEachMember(const Table& table, Each&& each)
{
    std::apply([&](const auto&... m) { (each(m), ...); }, table);
}

constexpr FieldPath outputPath(int c)
{
    return FieldPath{}.step("ch", c + 1);
}
constexpr FieldPath sourcePath(int s)
{
    return FieldPath{}.step("source", s + 1);
}

} // namespace tune_fields

// Calls visit(path, kind, value...) for every scalar value of the records, in
// the order of SenceConfig's declaration; value k is that field of records[k]
// (a const or a mutable reference, as the record is). Values of the same
// field always have the same type: std::int32_t, std::uint8_t or float.
template <typename Visit, typename... Records>
void forEachTuneField(Visit&& visit, Records&... r)
{
    static_assert(sizeof...(Records) > 0 && (std::is_same_v<std::remove_const_t<Records>, SenceConfig> && ...));
    using namespace tune_fields;
    const FieldPath top;

    visitMembers(visit, top, kIdentityMembers, r...);
    for (int i = 0; i < static_cast<int>(std::tuple_size_v<decltype(SenceConfig::flashVer)>); ++i)
        visit(top.step("flashVersion", i + 1), Identity, r.flashVer[i]...);
    visitMembers(visit, top, kAmplifierMembers, r...);
    for (int p = 0; p < kBridgePairCount; ++p)
        visit(top.step("bridge", p + 1), Tuning, r.bridgeOutputs[p]...);

    for (int c = 0; c < kOutputCount; ++c) {
        const FieldPath ch = outputPath(c);
        visitMembers(visit, ch, kChannelMembers, r.channels[c]...);
        visitMembers(visit, ch, kCrossoverMembers, r.channels[c].crossover...);
        visitMembers(visit, ch.step("crossover.hp"), kFilterMembers, r.channels[c].crossover.hp...);
        visitMembers(visit, ch.step("crossover.lp"), kFilterMembers, r.channels[c].crossover.lp...);
    }
    visit(top.leaf("main.soloOutput"), Tuning, r.soloChannel...);

    forEachMember(kSourceOutputTables, [&](const auto& m) {
        for (int s = 0; s < kSourceCount; ++s)
            for (int c = 0; c < kOutputCount; ++c)
                visit(sourcePath(s).step("ch", c + 1).leaf(m.name), m.kind, (r.*m.member)[s][c]...);
    });
    for (int s = 0; s < kSourceCount; ++s)
        for (int n = 0; n < kInputsPerSource; ++n)
            for (int c = 0; c < kOutputCount; ++c)
                visit(sourcePath(s).step("input", n + 1).step("ch", c + 1).leaf("mix"), Tuning,
                      r.inputMixVolume[s][n][c]...);
    forEachMember(kSourceInputTables, [&](const auto& m) {
        for (int s = 0; s < kSourceCount; ++s)
            for (int n = 0; n < kInputsPerSource; ++n)
                visit(sourcePath(s).step("input", n + 1).leaf(m.name), m.kind, (r.*m.member)[s][n]...);
    });
    forEachMember(kOutputDistortTables, [&](const auto& m) {
        for (int s = 0; s < kSourceCount; ++s)
            for (int c = 0; c < kOutputCount; ++c)
                visit(sourcePath(s).step("ch", c + 1).leaf(m.name), m.kind, (r.*m.member)[s][c]...);
    });
    forEachMember(kViceTables, [&](const auto& m) {
        for (int s = 0; s < kSourceCount; ++s)
            for (int n = 0; n < kInputsPerSource; ++n)
                visit(sourcePath(s).step("input", n + 1).leaf(m.name), m.kind, (r.*m.member)[s][n]...);
    });

    forEachMember(kOutputLayoutRows, [&](const auto& m) {
        for (int c = 0; c < kOutputCount; ++c)
            visit(outputPath(c).leaf(m.name), m.kind, (r.*m.member)[c]...);
    });
    visitMembers(visit, top, kModeMembers, r...);
    forEachMember(kGroupRows, [&](const auto& m) {
        for (int c = 0; c < kOutputCount; ++c)
            visit(outputPath(c).leaf(m.name), m.kind, (r.*m.member)[c]...);
    });
    for (int row = 0; row < kMonitorRowCount; ++row)
        for (int c = 0; c < kOutputCount; ++c)
            visit(top.step("monitor", row + 1).step("ch", c + 1), View, r.monitorIndex[row][c]...);

    visitMembers(visit, top, kInputMembers, r...);
    for (int i = 0; i < kKaraokeParamCount; ++i)
        visit(top.leaf(kKaraokeNames[static_cast<std::size_t>(i)]), Tuning, r.karaoke[i]...);
    for (int c = 0; c < kOutputCount; ++c)
        visitMembers(visit, outputPath(c), kCompressorMembers, r.compressor[c]...);
    visit(top.leaf("view.source"), View, r.currSource...);
    for (int i = 0; i < kEqSizeTableCount; ++i)
        visit(top.step("bandCountTable", i + 1), Tuning, r.eqSizes[i]...);

    for (int c = 0; c < kOutputCount; ++c)
        for (int b = 0; b < kBandsPerOutput; ++b)
            visitMembers(visit, outputPath(c).step("band", b + 1), kBandMembers, r.bands[c][b]...);

    // The custom equaliser's working data feeds its panel only; what it
    // changes reaches the amplifier through the outputs' bands.
    auto asView = [&](const FieldPath& path, FieldKind, auto&... values) { visit(path, View, values...); };
    for (int i = 0; i < kCustomEqBandCount; ++i)
        visitMembers(asView, top.step("customEq.band", i + 1), kBandMembers, r.customEq.bands[i]...);
    forEachMember(kCustomEqTables, [&](const auto& m) {
        for (int i = 0; i < kCustomEqBandCount; ++i)
            visit(top.step(m.name, i + 1), m.kind, (r.customEq.*m.member)[i]...);
    });
}

} // namespace dravo
