// The high-pass and low-pass sections of the selected output.
#include "EditingRules.h"

#include "DeviceLink.h"
#include "EditingRulesValues.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "SpeakerGuardQuestion.h"
#include "ValueIntake.h"

#include <algorithm>
#include <cstdio>

namespace dravo {

using namespace editing;

namespace {

// The controls and words of one section.
struct SectionControls {
    // Names of the combo and text controls this side reads and writes through m.ctl, so one code
    // path serves both sections.
    const char* type;
    const char* slope;
    const char* freq;
    const char* name;  // in the log lines
    // The section identifier Filter_Ctrl receives for this side.
    CrossoverSection wire;
};

constexpr SectionControls kHighPass{"hp_type", "hp_slop", "hp_freq", "hp", CrossoverSection::HighPass};
constexpr SectionControls kLowPass{"lp_type", "lp_slop", "lp_freq", "lp", CrossoverSection::LowPass};

// Any side other than HighPass maps to the low-pass set.
const SectionControls& controlsOf(FilterSide side) { return side == FilterSide::HighPass ? kHighPass : kLowPass; }

FilterSection& sectionOf(Crossover& x, FilterSide side) { return side == FilterSide::HighPass ? x.hp : x.lp; }
const FilterSection& sectionOf(const Crossover& x, FilterSide side)
{
    return side == FilterSide::HighPass ? x.hp : x.lp;
}

// The characteristic whose slopes only come in even orders.
constexpr int kEvenSlopeType = 2;
// Slope combo items hidden while a section has the even-order type. ShowCrossover selects the item
// by the section's slope, so item index and slope value are the same number.
constexpr int kOddSlopes[] = {1, 3, 5, 7};

bool isOdd(int slope) { return slope % 2 != 0; }

// A negative argument leaves that field as it is: for example, (-1, -1, 120) changes only the
// frequency. This is the -1 convention used by applyFilterSection and highPassGuardBreaches.
void changeFields(FilterSection& section, int type, int slope, int freq)
{
    if (type >= 0)
        section.setType(type);
    if (slope >= 0)
        section.setSlope(slope);
    if (freq >= 0)
        section.setFrequency(freq);
}

std::string hertzText(int hz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%dHz", hz);
    return text;
}

} // namespace

// Odd slope items are shown for every type except kEvenSlopeType.
void EditingRules::showSlopeItems(FilterSide side, int type)
{
    Control& slope = m.ctl(controlsOf(side).slope);
    for (int item : kOddSlopes)
        slope.setItemVisible(item, type != kEvenSlopeType);
}

void EditingRules::ShowCrossover()
{
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return;
    // Only the selected output is shown. Both sections are refreshed, which also puts back values
    // a refused or clamped edit left in the boxes.
    Crossover& x = m.live().channels[static_cast<std::size_t>(c)].crossover;
    for (FilterSide side : {FilterSide::HighPass, FilterSide::LowPass}) {
        const SectionControls& names = controlsOf(side);
        const FilterSection& section = sectionOf(x, side);
        showSlopeItems(side, section.type);
        m.ctl(names.type).setCurrentIndex(section.type);
        m.ctl(names.slope).setCurrentIndex(section.slope);
        m.ctl(names.freq).setText(hertzText(section.fs));
    }
}

// Outputs outside the range are ignored. The low-pass section is sent before the high-pass
// section, each with its own type, frequency and slope.
void EditingRules::SendCrossover(int c)
{
    if (c < 0 || c >= kOutputCount)
        return;
    const Crossover& x = m.live().channels[static_cast<std::size_t>(c)].crossover;
    const std::uint8_t scene = m.live().sceneId;
    m.link().Filter_Ctrl(scene, 0, c, CrossoverSection::LowPass, x.lp.type, x.lp.fs, x.lp.slope, false);
    m.link().Filter_Ctrl(scene, 0, c, CrossoverSection::HighPass, x.hp.type, x.hp.fs, x.hp.slope, false);
}

// The selected output, its group and its partner: a section edit reaches them all.
std::vector<int> EditingRules::sectionFollowers() const
{
    const int c = m.live().currOutChannel;
    std::vector<int> outputs{c};
    for (int member : m.syncMembers(c, false, false))
        outputs.push_back(member);
    const int partner = m.partnerOf(c);
    // A negative partner means none. The partner is added only when it is not already listed, so
    // no output is written or sent twice.
    if (partner >= 0 && std::find(outputs.begin(), outputs.end(), partner) == outputs.end())
        outputs.push_back(partner);
    return outputs;
}

// Builds the high-pass each follower would have after the change and checks it against the guard
// limits for that output's speaker. Each breach is tagged with its output index. An empty result
// means the change passes for every follower.
std::vector<HighPassBreach> EditingRules::highPassGuardBreaches(int type, int slope, int freq) const
{
    const SenceConfig& s = m.live();
    std::vector<HighPassBreach> breaches;
    for (int o : sectionFollowers()) {
        const auto i = static_cast<std::size_t>(o);
        const FilterSection& before = s.channels[i].crossover.hp;
        FilterSection after = before;
        changeFields(after, type, slope, freq);
        if (auto breach = breachOfChange(s.outputs[i], before, s.outputs[i], after, m.guardLimits())) {
            breach->output = o;
            breaches.push_back(*breach);
        }
    }
    return breaches;
}

int EditingRules::heldHighPass(int hz)
{
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return hz;
    const SenceConfig& s = m.live();
    const Crossover& x = s.channels[static_cast<std::size_t>(c)].crossover;
    const auto passes = [this](int candidate) { return highPassGuardBreaches(-1, -1, candidate).empty(); };
    // The handle can go no lower than the range minimum and no higher than the selected output's
    // low-pass.
    hz = std::min(std::clamp(hz, kMinFrequencyHz, kMaxFrequencyHz), x.lp.fs);
    if (passes(hz))
        return hz;
    // The guard's answer only changes at a limit or where an output already is.
    std::vector<int> steps;
    for (int o : sectionFollowers()) {
        const auto i = static_cast<std::size_t>(o);
        if (const HighPassLimit* limit = m.guardLimits().of(guardFamilyOf(s.outputs[i])))
            steps.push_back(limit->minHz);
        steps.push_back(s.channels[i].crossover.hp.fs);
    }
    std::sort(steps.begin(), steps.end());
    // If no step passes, the handle stays where the record already has it.
    int held = x.hp.fs;
    for (int step : steps)
        if (step > hz && step <= x.lp.fs && passes(step)) {
            held = step;
            break;
        }
    // The display moved its handle to the pointer; with nothing to change
    // it would stay there.
    if (held == x.hp.fs)
        m.intake().UpdateEqualizer(m.mEqIndex);
    return held;
}

// Writes the changed fields (-1 = unchanged) into the section of the selected
// output, its partner and its group, and sends that section of each unless a
// drag holds the request back. A high-pass that would go under a speaker's
// limit is asked about first; declined, the page shows the record again.
bool EditingRules::applyFilterSection(FilterSide side, int type, int slope, int freq, bool send)
{
    SenceConfig& s = m.live();
    // Only a high-pass change is put to the speaker guard. When it is declined, nothing is written
    // or sent and the method returns false.
    if (side == FilterSide::HighPass &&
        !ConfirmSpeakerGuard(m, kGuardEditQuestion, highPassGuardBreaches(type, slope, freq))) {
        ShowCrossover();
        m.intake().UpdateEqualizer(m.mEqIndex);
        return false;
    }

    for (int o : sectionFollowers()) {
        Crossover& x = s.channels[static_cast<std::size_t>(o)].crossover;
        FilterSection& section = sectionOf(x, side);
        changeFields(section, type, slope, freq);
        // The pass type depends on both slopes, so it is recomputed after every section change.
        x.bpType = Crossover::passFor(x.hp.slope, x.lp.slope);
        // During a throttled drag the record changes but the device is not told. EqualizerCallback
        // sends the held value on release.
        if (send)
            m.link().Filter_Ctrl(s.sceneId, 0, o, controlsOf(side).wire, section.type, section.fs, section.slope,
                                 false);
    }
    ShowCrossover();
    m.intake().UpdateEqualizer(m.mEqIndex);
    return true;
}

void EditingRules::SetFilterType(FilterSide side)
{
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return;
    const SectionControls& names = controlsOf(side);
    Control& combo = m.ctl(names.type);
    const int type = combo.currentIndex();
    const FilterSection& section = sectionOf(m.live().channels[static_cast<std::size_t>(c)].crossover, side);
    if (type < 0 || type == section.type)
        return;
    LogWrite("set %s type to %s index %d\n", names.name, combo.text().c_str(), type);
    int slope = -1;
    // The even-order type hides the odd slopes, so an odd slope is moved one step up (3 becomes 4)
    // along with the type change.
    if (type == kEvenSlopeType && isOdd(section.slope))
        slope = section.slope + 1;
    applyFilterSection(side, type, slope, -1, true);
}

void EditingRules::SetFilterSlope(FilterSide side)
{
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return;
    const SectionControls& names = controlsOf(side);
    Control& combo = m.ctl(names.slope);
    const int slope = combo.currentIndex();
    const FilterSection& section = sectionOf(m.live().channels[static_cast<std::size_t>(c)].crossover, side);
    // Reselecting the current slope writes and sends nothing.
    if (slope < 0 || slope == section.slope)
        return;
    LogWrite("set %s slop to %s index %d\n", names.name, combo.text().c_str(), slope);
    applyFilterSection(side, -1, slope, -1, true);
}

void EditingRules::SetFreqDivider(FilterSide side)
{
    const auto typed = ParseFrequencyText(m.ctl(controlsOf(side).freq).text());
    // Text that does not parse is dropped, and the box shows the stored frequency again.
    if (!typed) {
        ShowCrossover();
        return;
    }
    SetCrossoverFrequency(side, *typed);
}

void EditingRules::SetCrossoverFrequency(FilterSide side, int hz)
{
    setCrossoverFrequency(side, hz, true);
}

// Returns true only when the record actually changed. EqualizerCallback relies on a false result
// to decide whether a release must still send an unsent drag position.
bool EditingRules::setCrossoverFrequency(FilterSide side, int hz, bool send)
{
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return false;
    const Crossover& x = m.live().channels[static_cast<std::size_t>(c)].crossover;
    hz = std::clamp(hz, kMinFrequencyHz, kMaxFrequencyHz);
    // Each section stays on its own side of the other.
    if (side == FilterSide::HighPass)
        hz = std::min(hz, x.lp.fs);
    else
        hz = std::max(hz, x.hp.fs);
    LogWrite("set %s freq to %d \n", controlsOf(side).name, hz);
    // No change: the box is rewritten in its "Hz" form and the caller is told nothing was applied.
    if (hz == sectionOf(x, side).fs) {
        ShowCrossover();
        return false;
    }
    return applyFilterSection(side, -1, -1, hz, send);
}

void EditingRules::SetHpFreqUp(bool up)
{
    LogWrite("SetHpFreqUp up(%d)\n", up ? 1 : 0);
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return;
    const int hz = m.live().channels[static_cast<std::size_t>(c)].crossover.hp.fs;
    // If stepping leaves the frequency unchanged, as at an end of the range, nothing is applied.
    const int next = LogFrequencyStep(hz, up);
    if (next != hz)
        SetCrossoverFrequency(FilterSide::HighPass, next);
}

void EditingRules::SetLpFreqUp(bool up)
{
    LogWrite("SetLpFreqUp up(%d)\n", up ? 1 : 0);
    const int c = m.live().currOutChannel;
    if (c < 0 || c >= kOutputCount)
        return;
    const int hz = m.live().channels[static_cast<std::size_t>(c)].crossover.lp.fs;
    const int next = LogFrequencyStep(hz, up);
    if (next != hz)
        SetCrossoverFrequency(FilterSide::LowPass, next);
}

} // namespace dravo
