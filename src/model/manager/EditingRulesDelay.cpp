// Output delay in ms, cm or inches, from the boxes, sliders and the speaker
// markers on the car picture.
#include "EditingRules.h"

#include "DeviceLink.h"
#include "EditingRulesValues.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "ValueSteps.h"
#include "SpeakerRoles.h"

#include <algorithm>
#include <cmath>

namespace dravo {

using namespace editing;

namespace {

bool validOutput(int c) { return c >= 0 && c < kOutputCount; }

ChannelConfig& channel(EqualizerManager& m, int c) { return m.live().channels[static_cast<std::size_t>(c)]; }

constexpr int kMaxDelayUs = static_cast<int>(kMaxDelayMs * 1000);

} // namespace

// Scans the live role list front to back and returns the index of the first output carrying role
// r. Roles of zero or below mean no role and give -1, as does a role no output has; for roles {0,
// 3, 3, …}, r = 3 gives output 1.
int EditingRules::outputOfRole(int r) const
{
    if (r <= 0)
        return -1;
    const auto& roles = m.live().outputs;
    const auto it = std::find(roles.begin(), roles.end(), r);
    return it == roles.end() ? -1 : static_cast<int>(it - roles.begin());
}

void EditingRules::showDelayMarker(int c)
{
    // c is assumed valid here; the only caller, ShowDelay, has already checked it.
    const int role = m.live().outputs[static_cast<std::size_t>(c)];
    // A marker stands for the first output playing its role.
    if (role <= 0 || outputOfRole(role) != c)
        return;
    // Markers are named by role number, not by output index, so a second output sharing the role
    // never overwrites the first one's marker.
    m.ctl("spk_delay_%d", role).setText(DelayMarkerText(channel(m, c).delay, m.mDelayUnit));
}

void EditingRules::ShowDelay(int c)
{
    if (!validOutput(c))
        return;
    const float ms = channel(m, c).delay;
    m.ctl("edit_ch_delay_%d", c).setText(DelayText(ms, m.mDelayUnit));
    // The slider runs in microseconds, so 1.5 ms sets 1500; lround keeps 0.0015 ms steps from
    // truncating downward.
    m.ctl("slider_ch_delay_%d", c).setValue(static_cast<int>(std::lround(ms * 1000.0f)));
    showDelayMarker(c);
}

void EditingRules::SendDelay(int c)
{
    if (!validOutput(c))
        return;
    // The request covers the output range c..c and takes one value per output in that range, hence
    // the one-element array.
    const float delay[] = {channel(m, c).delay};
    m.link().Delay_Ctrl(m.live().sceneId, 0, c, c, delay, false);
}

void EditingRules::storeDelay(int c, float ms)
{
    // In milliseconds the step is the amplifier's microsecond; centimetres
    // and inches are whole units already.
    ms = std::clamp(ms, 0.0f, kMaxDelayMs);
    // Centimetre and inch values arrive already quantised by the callers; only milliseconds are
    // snapped here.
    channel(m, c).delay = m.mDelayUnit == DelayUnit::Ms ? quantizeDelayMs(ms) : ms;
    // The order is store, then show, then send, so the page and the amplifier both get the
    // clamped, quantised value rather than the requested one.
    ShowDelay(c);
    SendDelay(c);
}

void EditingRules::moveDelayFollowers(int c, float deltaMs, bool quantise)
{
    // Delay-link members are gathered without the partner, and the partner is appended last, so it
    // is moved exactly once even when it is also a link member.
    const int partner = m.partnerOf(c);
    std::vector<int> followers;
    for (int member : m.delayLinkMembers(c))
        if (member != partner)
            followers.push_back(member);
    if (partner >= 0 && partner != c)
        followers.push_back(partner);
    for (int o : followers) {
        // Each follower is clamped on its own, so followers near an end stop there: a follower at
        // 14.9 ms moved by +0.5 stops at 15.
        float ms = std::clamp(channel(m, o).delay + deltaMs, 0.0f, kMaxDelayMs);
        if (quantise)
            ms = QuantiseDelay(ms, m.mDelayUnit);
        storeDelay(o, ms);
    }
}

void EditingRules::SetChDelay(int c, float ms)
{
    if (!validOutput(c))
        return;
    const float old = channel(m, c).delay;
    storeDelay(c, ms);
    // The delta is taken from the stored value after clamping, so followers move by what c
    // actually moved: from 14.8 ms, a request for 16 stores 15 and shifts followers by +0.2.
    moveDelayFollowers(c, channel(m, c).delay - old, true);
}

void EditingRules::SetChDelayEdit(int c)
{
    if (!validOutput(c))
        return;
    const auto typed = ParseNumber(m.ctl("edit_ch_delay_%d", c).text());
    // Text with no number is not an error: redisplaying the stored delay puts the box back to its
    // old contents.
    if (!typed) {
        ShowDelay(c);
        return;
    }
    // The typed number is in the current unit; it is converted to ms and then snapped to that
    // unit's whole steps.
    const float ms = QuantiseDelay(DelayFromUnit(*typed, m.mDelayUnit), m.mDelayUnit);
    LogWrite("EqualizerManager::SetChDelayEdit %.3f\n", ms);
    SetChDelay(c, ms);
}

void EditingRules::SetChDelaySlider(int c)
{
    if (!validOutput(c))
        return;
    const int us = std::clamp(m.ctl("slider_ch_delay_%d", c).value(), 0, kMaxDelayUs);
    SetChDelay(c, QuantiseDelay(static_cast<float>(us) / 1000.0f, m.mDelayUnit));
}

void EditingRules::SetChDelayUp(int c, bool up)
{
    if (!validOutput(c))
        return;
    LogWrite("EqualizerManager::SetChDelayUp channel %d up %d\n", c, up ? 1 : 0);
    const float old = channel(m, c).delay;
    // The arrow step works in whole microseconds (kDelayStepUs is 21) and is clamped to
    // 0..kMaxDelayUs before being converted back to ms.
    const int us = std::clamp(static_cast<int>(std::lround(old * 1000.0f)) + (up ? kDelayStepUs : -kDelayStepUs), 0,
                              kMaxDelayUs);
    float ms = QuantiseDelay(static_cast<float>(us) / 1000.0f, m.mDelayUnit);
    // An inch is longer than two steps: rounding back to the same inch would
    // leave the arrows dead, so they move by one whole unit instead.
    const int units = delayUnitsPerFullRange(m.mDelayUnit);
    if (units > 0 && std::fabs(ms - QuantiseDelay(old, m.mDelayUnit)) < 1e-6f)
        ms = QuantiseDelay(QuantiseDelay(old, m.mDelayUnit) + (up ? 1.0f : -1.0f) * kMaxDelayMs / units,
                           m.mDelayUnit);
    SetChDelay(c, ms);
}

void EditingRules::SetSpeakerDelayEdit(int r)
{
    const int c = outputOfRole(r);
    if (c < 0)
        return;
    const auto typed = ParseNumber(m.ctl("spk_delay_%d", r).text());
    if (!typed) {
        ShowDelay(c);
        return;
    }
    const float ms = QuantiseDelay(DelayFromUnit(*typed, m.mDelayUnit), m.mDelayUnit);
    LogWrite("speaker %d channel %d delay edit value %.3f\n", r, c, ms);
    SetChDelay(c, ms);
}

// Unlike the box and slider paths, this steps the raw ms value by kDelayStepMs and moves followers
// without unit quantising.
void EditingRules::StepSpeakerDelay(int r, bool up)
{
    const int c = outputOfRole(r);
    if (c < 0)
        return;
    const float old = channel(m, c).delay;
    const float ms = std::clamp(old + (up ? kDelayStepMs : -kDelayStepMs), 0.0f, kMaxDelayMs);
    LogWrite("speaker %d channel %d delay edit value %.3f\n", r, c, ms);
    storeDelay(c, ms);
    moveDelayFollowers(c, ms - old, false);
}

void EditingRules::SetDelayButton(bool up)
{
    const int c = m.live().currOutChannel;
    if (!validOutput(c))
        return;
    const int role = m.live().outputs[static_cast<std::size_t>(c)];
    // A role of 0 leaves the selected output alone; a negative role reaches StepSpeakerDelay,
    // where outputOfRole rejects it.
    if (role != 0)
        StepSpeakerDelay(role, up);
}

void EditingRules::SetChDelayUnit()
{
    const int index = m.ctl("comb_ch_unit").currentIndex();
    // The combo index maps 0/1/2 to Ms/Cm/Inch; a missing combo reports -1, which clamps to Ms.
    // Stored delays stay in ms, so only the display is refreshed.
    m.mDelayUnit = static_cast<DelayUnit>(std::clamp(index, 0, 2));
    for (int c = 0; c < kOutputCount; ++c)
        ShowDelay(c);
}

} // namespace dravo
