// Roles, the selected output, the speaker markers and the curve switches.
#include "LayoutRules.h"

#include "Crossover.h"
#include "DeviceLink.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "LayoutLooks.h"
#include "Log.h"
#include "SpeakerGuardQuestion.h"
#include "SpeakerRoles.h"
#include "ValueIntake.h"

#include <array>
#include <memory>
#include <string>

namespace dravo {

namespace looks = layout_looks;

namespace {

// Four border pieces frame each output; SetCurChannelChange shows them only around the selected
// output and hides them on every other.
constexpr const char* kChannelBorders[] = {"ch_border_top_%d", "ch_border_buttom_%d", "ch_border_left_%d",
                                           "ch_border_right_%d"};
// A speaker position's marker is these three controls, numbered by the role; setMarkerVisible
// shows or hides all three together.
constexpr const char* kMarkerParts[] = {"spk_con_%d", "speaker_%d", "spk_delay_%d"};

bool validOutput(int c) { return c >= 0 && c < kOutputCount; }
// Only roles 1..kSpeakerPositionCount have a marker on the layout; any other role value, such as
// no role, shows none.
bool hasPosition(int role) { return role >= 1 && role <= kSpeakerPositionCount; }

} // namespace

int LayoutRules::scene() const
{
    return m.live().sceneId;
}

// No main-window timer is handled here, so every id is answered as not ours.
bool LayoutRules::OnTimer(int) { return false; }

// --- Roles ---------------------------------------------------------------

bool LayoutRules::RoleInUse(int role) const
{
    return m.live().roleInUse(role);
}

bool LayoutRules::CanAssignRole(int c, int role) const
{
    return m.live().canAssignRole(role, c);
}

int LayoutRules::RoleBlockedBy(int c, int role) const
{
    return m.live().roleBlockedBy(role, c);
}

void LayoutRules::SetOutputValue(int c, int role, bool fromMenu)
{
    // Only menu choices are checked against the role rules; rule-driven and bridge assignments go
    // through unchecked.
    if (fromMenu && validOutput(c) && !m.live().canAssignRole(role, c)) {
        // The menu greys such items out; a menu left open while the roles
        // changed underneath must not put two speakers on one band.
        LogWrite("SetOutputValue channel %d refused value %d\n", c, role);
        return;
    }
    // An invalid output or unknown role skips the guard and falls to assignRole, which then
    // changes nothing.
    if (validOutput(c) && speakerRole(role) != nullptr) {
        // The new role's default crossover may be under the new role's limit.
        const SenceConfig& s = m.live();
        // The guard compares the live record with a full copy changed as the assignment would
        // change it, so the live record stays untouched until the user agrees.
        auto after = std::make_unique<SenceConfig>(s);
        // The partner joins the trial only as assignRole will add it: from the menu on a bridged
        // pair. Example: c = 3 gives partner 2 and pair 3 / 2 = 1.
        for (int o : {c, c ^ 1}) {
            if (o != c && !(fromMenu && s.bridgeOutputs[c / 2] == 1))
                continue;
            after->outputs[o] = role;
            after->channels[o].crossover = defaultCrossoverForRole(role);
        }
        if (!guardAllows(*after))
            return;
    }
    assignRole(c, role, fromMenu ? RoleOrigin::Menu : RoleOrigin::Rule);
}

bool LayoutRules::guardAllows(const SenceConfig& after)
{
    return ConfirmSpeakerGuard(m, kGuardEditQuestion, breachesOfChange(m.live(), after, m.guardLimits()));
}

void LayoutRules::assignRole(int c, int role, RoleOrigin origin)
{
    const SpeakerRole* row = speakerRole(role);
    // Neither the label nor the record changes, and nothing is logged or sent.
    if (!validOutput(c) || row == nullptr)
        return;
    SenceConfig& s = m.live();
    LogWrite("SetOutputValue channel %d selected value %s\n", c, std::to_string(role).c_str());

    m.ctl("ch_output_btn_%d", c).setText(std::string(row->shortLabel));
    s.outputs[c] = role;
    // The bridge copies a role without touching outputs_bk, so unbridgePair can give the second
    // output back its own role.
    if (origin != RoleOrigin::Bridge)
        s.outputs_bk[c] = role;

    // The crossover is reset before the curve update and the filter requests below, so both use
    // the new role's default.
    s.channels[c].crossover = defaultCrossoverForRole(role);
    if (c == s.currOutChannel)
        m.editing().ShowCrossover();

    ShowRolesAndMarkers();
    m.UpdateChannelCurve(c);
    showCurves();

    // The role request spans outputs c..c and so carries one role.
    const int roles[] = {role};
    m.link().CH_Type_Ctrl(scene(), 0, c, c, roles, false);
    sendFilters(c);
    m.editing().SendLevel(c);

    // The partner is assigned with origin Rule, so it takes the role and its own outputs_bk but
    // does not recurse back to c.
    if (origin == RoleOrigin::Menu && s.bridgeOutputs[c / 2] == 1)
        assignRole(c ^ 1, role, RoleOrigin::Rule);
}

void LayoutRules::sendFilters(int c)
{
    const Crossover& x = m.live().channels[c].crossover;
    m.link().Filter_Ctrl(scene(), 0, c, CrossoverSection::LowPass, x.lp.type, x.lp.fs, x.lp.slope, false);
    m.link().Filter_Ctrl(scene(), 0, c, CrossoverSection::HighPass, x.hp.type, x.hp.fs, x.hp.slope, false);
}

// --- Markers ---------------------------------------------------------------

void LayoutRules::setMarkerVisible(int position, bool visible)
{
    for (const char* part : kMarkerParts)
        m.ctl(part, position).setVisible(visible);
}

void LayoutRules::ShowRolesAndMarkers()
{
    const SenceConfig& s = m.live();
    // All markers are hidden first, so a role no output carries any more loses its marker.
    for (int r = 1; r <= kSpeakerPositionCount; ++r)
        setMarkerVisible(r, false);
    for (int j = 0; j < kOutputCount; ++j) {
        if (const SpeakerRole* row = speakerRole(s.outputs[j])) {
            Control& button = m.ctl("ch_output_btn_%d", j);
            button.setText(std::string(row->shortLabel));
            // Several outputs may read "Tweeter"; the full role says which.
            // The page translates it, now and on a language switch.
            button.setToolTip(std::string(row->longLabel));
        }
        if (hasPosition(s.outputs[j])) {
            setMarkerVisible(s.outputs[j], true);
            // A role can arrive after the delay it shows (the connect-time
            // read asks for delays first): the marker takes it now.
            m.editing().ShowDelay(j);
        }
    }
}

void LayoutRules::showMarkersOf(int c)
{
    const SenceConfig& s = m.live();
    for (int r = 1; r <= kSpeakerPositionCount; ++r)
        setMarkerVisible(r, false);
    // partnerOf may give an invalid output, which validOutput filters out before its role is read.
    for (int j : {c, m.partnerOf(c)})
        if (validOutput(j) && hasPosition(s.outputs[j]))
            setMarkerVisible(s.outputs[j], true);
}

void LayoutRules::SetSpeakerFocus(int r)
{
    LogWrite("on %s index %d\n", "EqualizerManager::SetSpeakerFocus", r);
    if (!hasPosition(r))
        return;
    // Highest first, so the lowest output carrying the role ends up selected
    // (with a bridged partner both show as selected).
    for (int j = kOutputCount - 1; j >= 0; --j)
        if (m.live().outputs[j] == r)
            SetCurChannelChange(j);
    // Exactly one marker ends highlighted, the focused one, even when no output carries its role.
    for (int p = 1; p <= kSpeakerPositionCount; ++p)
        m.ctl("speaker_%d", p).setSelected(p == r);
}

void LayoutRules::OnSpeakerClicked(int r)
{
    if (!hasPosition(r))
        return;
    // The lowest output carrying the role is selected; when none carries it, neither selection nor
    // focus changes.
    for (int j = 0; j < kOutputCount; ++j) {
        if (m.live().outputs[j] != r)
            continue;
        SetCurChannelChange(j);
        m.ctl("spk_delay_%d", r).setFocus();
        return;
    }
}

// --- The selected output ---------------------------------------------------

void LayoutRules::SetCurChannelChange(int c)
{
    LogWrite("on SetCurChannelChange channel index %d\n", c);
    if (!validOutput(c))
        return;
    SenceConfig& s = m.live();
    // The selection is stored before the Show calls below, which read currOutChannel.
    s.currOutChannel = c;
    const int partner = m.partnerOf(c);

    for (int i = 0; i < kOutputCount; ++i)
        m.ctl("ch_enable_%d", i).setSelected(i == c || i == partner);
    // The title counts from 1: output 0 reads "CH1".
    m.ctl("ch_title").setText("CH" + std::to_string(c + 1));

    m.editing().ShowLevel(c);

    for (int i = 0; i < kOutputCount; ++i) {
        for (const char* border : kChannelBorders)
            m.ctl(border, i).setVisible(i == c);
        m.ctl("ch_show_%d", i).setChecked(s.showOutChEqualizer[i] != 0);
    }
    showMarkersOf(c);

    m.editing().ShowCrossover();
    m.editing().ShowBands();
    showBypassButton(c);
    m.intake().UpdateEqualizer(m.mEqIndex);
}

void LayoutRules::showBypassButton(int c)
{
    // A band point is on screen when its gain counts: the output is not
    // bypassed and the band is enabled with a gain.
    const SenceConfig& s = m.live();
    bool anyShown = false;
    // A bypassed output shows no band points, so the button offers restore. Example: bypass 0 with
    // one enabled band at +3 dB offers bypass; all gains 0 offers restore.
    if (s.channels[c].bypass == 0)
        for (int b = 0; b < s.eqSizeOf(c); ++b) {
            const EqBand& band = s.bands[c][b];
            anyShown = anyShown || (band.enable != 0 && band.eqGain != 0.0f);
        }
    m.ctl("btn_bypass").setText(anyShown ? looks::kBypassEq : looks::kRestoreEq);
}

// --- Curves ----------------------------------------------------------------

void LayoutRules::SetCurveShown(int c, bool on)
{
    LogWrite("on %s index %d\n", "EqualizerManager::SetCurveShown", c);
    if (!validOutput(c))
        return;
    // The record changes even when no curve view exists; the curve is recomputed either way.
    m.live().showOutChEqualizer[c] = on ? 1 : 0;
    m.UpdateChannelCurve(c);
    showCurves();
}

void LayoutRules::showCurves()
{
    Page* page = m.page();
    EqualizerView* view = page ? page->equalizer() : nullptr;
    // Without a page or equaliser view the curves are simply not drawn; the next showCurves call
    // draws them.
    if (view == nullptr)
        return;
    std::array<CurveView, kOutputCount> curves{};
    std::array<int, kOutputCount> shown{};
    for (int i = 0; i < kOutputCount; ++i) {
        const ChannelCurve& curve = m.curve(i);
        // Each view points into the manager's curve arrays rather than holding values of its own,
        // with the point count taken from the frequency array.
        curves[i] = {curve.frequency.data(), curve.magnitude.data(), curve.phase.data(),
                     static_cast<int>(curve.frequency.size())};
        shown[i] = m.live().showOutChEqualizer[i];
    }
    // The selected output is passed so the view can tell its curve from the others.
    view->setCurves(curves, shown, m.live().currOutChannel);
}

} // namespace dravo
