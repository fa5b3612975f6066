/*
 * Routes the main page's UI notifications to the equalizer manager's editing, layout, connection
 * and intake parts and to the window actions. Notify picks a handler by notification type. Most
 * handlers scan a static table of rows, each matching the sender's name exactly or by prefix, and
 * run only the first row that matches, so row order decides between overlapping names. Return and
 * the left and right arrow keys move focus among edit boxes. Leaving a box applies its typed
 * value, and taking focus switches the shown delay slider, the current band or the current
 * channel. The curve widget's drag signal is wired straight into Notify in the constructor.
 */
#include "MainPageDispatch.h"

#include "CurveNotifications.h"
#include "ModelSizes.h"

#include "Connection.h"
#include "EditRing.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "FeatureSwitches.h"
#include "LayoutRules.h"
#include "Log.h"
#include "MainWindowActions.h"
#include "QtControl.h"
#include "QtPage.h"
#include "UIEqualizer.h"
#include "ValueIntake.h"

#include <QLineEdit>

#include <cstdio>
#include <iterator>

namespace dravo {
namespace {

// An auto-save slot that holds no saved scene.
constexpr const char* kEmptyAutoSave = "--:--";

// Exact compares the whole name; Prefix compares only its start, so a row for ch_enable_ catches
// ch_enable_0, ch_enable_1 and so on.
enum class Match { Exact, Prefix };

// Runs the first of `count` rows that the notification's name matches.
template <class RowT>
bool runFirst(MainPageDispatch& d, const RowT* rows, std::size_t count, const Notification& n)
{
    // Rows are tried in table order and the scan stops at the first match, so an earlier prefix
    // shadows a later one. It returns false when no row matches, which callers pass on as "not
    // handled".
    for (std::size_t i = 0; i < count; ++i) {
        const RowT& row = rows[i];
        if (row.match == Match::Exact ? n.name == QLatin1String(row.name) : n.nameStartsWith(row.name)) {
            row.action(d, n);
            return true;
        }
    }
    return false;
}

// This overload takes the row count from the array type, so a table's length never has to be
// written by hand.
template <class RowT, std::size_t N>
bool runFirst(MainPageDispatch& d, const RowT (&rows)[N], const Notification& n)
{
    return runFirst(d, rows, N, n);
}

// Gives the UTF-8 bytes of the sender name for %s logging and sscanf parsing. Callers use
// constData() within the same expression, while the temporary is still alive.
QByteArray nameOf(const Notification& n)
{
    return n.name.toUtf8();
}

} // namespace

// One table entry: how to match, the name or prefix, and the action. Actions are captureless
// lambdas converted to plain function pointers, which is what lets every table be static
// constexpr. It is also why per-call data such as the step direction has to travel through the
// dispatcher.
struct MainPageDispatch::Row {
    Match match;
    const char* name;
    void (*action)(MainPageDispatch&, const Notification&);
};

// mContext is the receiver context of the curve connection. Because the dispatcher owns it, Qt
// drops the connection when the dispatcher is destroyed, and the captured this is not called after
// that.
MainPageDispatch::MainPageDispatch(EqualizerManager& manager, QtPage& page, MainWindowActions& actions)
    : m(manager), mPage(page), mActions(actions), mContext(std::make_unique<QObject>())
{
    // The curve reports its drags on a signal of its own, not through the
    // layout's notification adapter.
    if (auto* curve = qobject_cast<UIEqualizer*>(page.widget("equalizer")))
        QObject::connect(curve, &UIEqualizer::notify, mContext.get(), [this](const Notification& n) { Notify(n); });
}

MainPageDispatch::~MainPageDispatch() = default;

// Types are checked in a fixed order, and the first matching type decides which handler runs and
// what is returned. Other types are looked up among the curve notices, whose command code and
// final flag go to onEqualizer. A type found nowhere returns false.
bool MainPageDispatch::Notify(const Notification& n)
{
    if (n.is(notify::kClick))
        return onClick(n);
    if (n.is(notify::kDbClick))
        return onDoubleClick(n);
    if (n.is(notify::kSelectChanged))
        return onSelectChanged(n);
    // A drag in progress and a settled value both go to the same slider handler.
    if (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged))
        return onSliderValue(n);
    if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))
        return onStep(n, n.is(notify::kValueChangedUp));
    if (n.is(notify::kValueChangedLeft) || n.is(notify::kValueChangedRight))
        return onWalk(n, n.is(notify::kValueChangedRight));
    if (n.is(notify::kReturn))
        return onReturn(n);
    if (n.is(notify::kKillFocus))
        return onKillFocus(n);
    if (n.is(notify::kSetFocus))
        return onSetFocus(n);
    if (n.is(notify::kItemSelect))
        return onItemSelect(n);
    if (n.is(notify::kWindowSize))
        return onWindowSize();
    if (const auto notice = findCurveNotice(n.type))
        return onEqualizer(n, notice->cmd, notice->final);
    return false;
}

// --- Helpers -------------------------------------------------------------------

int MainPageDispatch::currentChannel() const
{
    return m.live().currOutChannel;
}

int MainPageDispatch::bandCount() const
{
    // Gives the number of EQ bands on the current output channel. The keyboard walk and the Return
    // walk wrap around this count.
    return m.live().eqSizeOf(currentChannel());
}

// A widget can take keyboard focus only if it exists, the page has a root, and it is visible
// relative to that root, so a hidden parent also hides it. It must also be enabled and have a
// focus policy. The walk and focusBandEdit use this test to skip boxes that cannot take focus.
bool MainPageDispatch::reachable(const std::string& name) const
{
    QWidget* w = mPage.widget(name);
    return w && mPage.root() && w->isVisibleTo(mPage.root()) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Shows the delay container and slider of one channel and the empty placeholder for every other
// channel. Passing -1, or any index outside 0..kOutputCount-1, hides every delay slider and shows
// every placeholder.
void MainPageDispatch::showDelaySlider(int channel)
{
    for (int c = 0; c < kOutputCount; ++c) {
        const bool shown = c == channel;
        m.ctl("container_ch_delay_%d", c).setVisible(shown);
        m.ctl("slider_ch_delay_%d", c).setVisible(shown);
        m.ctl("control_empty_%d", c).setVisible(!shown);
    }
}

// --- "click" ---------------------------------------------------------------------

bool MainPageDispatch::onClick(const Notification& n)
{
    // The minimize button is handled before either table is consulted.
    if (n.name == QLatin1String("minbtn")) {
        mActions.Minimize();
        return true;
    }
    // Both tables are always scanned (no short-circuit), so a name that matched a row in each
    // would run both actions. The click counts as handled if either table matched.
    const bool first = onClickTable(n);
    const bool further = onClickFurther(n);
    return first || further;
}

bool MainPageDispatch::onClickTable(const Notification& note)
{
    using D = MainPageDispatch;
    static constexpr Row kRows[] = {
        {Match::Prefix, "ch_output_btn",
         [](D& d, const Notification& n) { d.mActions.ShowOutputMenu(n.index(), n.sender); }},
        {Match::Exact, "btnConnect", [](D& d, const Notification&) { d.m.connection().ConnectDevice(true); }},
        {Match::Exact, "enableAutoSave", [](D& d, const Notification&) { d.mActions.ToggleAutoSave(); }},
        {Match::Prefix, "autoSave",
         [](D& d, const Notification& n) {
             // The slot's label holds the saved scene. An empty label or the empty-slot marker
             // means there is nothing to load, and the click is then ignored but still reported as
             // handled.
             const QtControl* slot = d.mPage.control(n.name.toStdString());
             const QString text = slot ? QString::fromStdString(slot->text()) : QString();
             if (!text.isEmpty() && text != QLatin1String(kEmptyAutoSave))
                 d.mActions.LoadAutoSave(n.index(), text);
         }},
        {Match::Exact, "btn_amp_onoff", [](D& d, const Notification&) { d.m.editing().SetAmpOnOff(); }},
        {Match::Exact, "btn_costom_eq",
         [](D& d, const Notification&) {
             // With a feature switch off, the click does nothing but still counts as handled,
             // because the row itself matched.
             if (features::customEq)
                 d.mActions.OpenWindow(QStringLiteral("custom_eq"));
         }},
        {Match::Exact, "btn_compressor",
         [](D& d, const Notification&) {
             if (features::compressor)
                 d.mActions.OpenWindow(QStringLiteral("compressor"));
         }},
        {Match::Exact, "btn_rem_out1_onoff", [](D& d, const Notification&) { d.m.editing().SetRemOut1OnOffButton(); }},
        {Match::Exact, "btn_rem_out2_onoff", [](D& d, const Notification&) { d.m.editing().SetRemOut2OnOffButton(); }},
        {Match::Exact, "btn_2ohm_spk", [](D& d, const Notification&) { d.m.editing().SetSpkOhmButton(); }},
        {Match::Exact, "btn_noise_gate", [](D& d, const Notification&) { d.m.editing().SetNoiseGateButton(); }},
        {Match::Exact, "btn_option", [](D& d, const Notification& n) { d.mActions.ShowOptionMenu(n.sender); }},
        {Match::Exact, "btn_scene", [](D& d, const Notification& n) { d.mActions.ShowSceneMenu(n.sender); }},
        {Match::Exact, "btn_tune", [](D& d, const Notification& n) { d.mActions.ShowTuneMenu(n.sender); }},
        {Match::Exact, "btn_ab", [](D& d, const Notification&) { d.mActions.ToggleTuneCompare(); }},
        {Match::Exact, "btn_reset_eq", [](D& d, const Notification&) { d.m.layout().SetOutputEqReset(); }},
        {Match::Exact, "btn_bypass", [](D& d, const Notification&) { d.m.layout().SetOutputBypass(); }},
        {Match::Exact, "btn_reset_output", [](D& d, const Notification&) { d.m.layout().SetOutputReset(); }},
        {Match::Prefix, "ch_enable_", [](D& d, const Notification& n) { d.m.layout().SetCurChannelChange(n.index()); }},
        {Match::Prefix, "ch_bridge_",
         [](D& d, const Notification& n) {
             // The button toggles the bridge pair: a pair whose bridgeOutputs entry is 0 is turned
             // on, and any other value turns it off. Pair indices outside 0..kBridgePairCount-1
             // are ignored.
             const int p = n.index();
             if (p >= 0 && p < kBridgePairCount)
                 d.m.layout().SetBridge(p, d.m.live().bridgeOutputs[static_cast<std::size_t>(p)] == 0, true);
         }},
        {Match::Prefix, "bridge_checkbox_",
         [](D& d, const Notification& n) {
             // Unlike the ch_bridge_ button, the checkbox sets the bridge to the box's checked
             // state instead of toggling it. A missing control or an out-of-range pair is ignored.
             const int p = n.index();
             const Control* box = d.mPage.find(n.name.toStdString());
             if (box && p >= 0 && p < kBridgePairCount)
                 d.m.layout().SetBridge(p, box->checked(), true);
         }},
        {Match::Prefix, "speaker_", [](D& d, const Notification& n) { d.m.layout().SetSpeakerFocus(n.index()); }},
        {Match::Exact, "btn_lock_output", [](D& d, const Notification&) { d.m.layout().SetOutpuLock(); }},
        {Match::Exact, "btn_link_output", [](D& d, const Notification&) { d.m.layout().SetOutputLink(); }},
        {Match::Exact, "btn_reset_link", [](D& d, const Notification&) { d.m.layout().ResetSyncGroups(); }},
        {Match::Exact, "btn_delay_down", [](D& d, const Notification&) { d.m.editing().SetDelayButton(false); }},
        {Match::Exact, "btn_delay_up", [](D& d, const Notification&) { d.m.editing().SetDelayButton(true); }},
        {Match::Prefix, "pt_enable_", [](D& d, const Notification& n) { d.m.editing().OnEqEnable(n.index()); }},
        // Beyond the tables: the rename button beside the device combo does
        // what a double click on the combo does, which a combo box's own
        // pop-up would swallow.
        {Match::Exact, "btn_device_rename", [](D& d, const Notification&) { d.m.connection().BeginEditDeviceName(); }},
    };
    return runFirst(*this, kRows, note);
}

bool MainPageDispatch::onClickFurther(const Notification& note)
{
    using D = MainPageDispatch;
    static constexpr Row kRows[] = {
        {Match::Exact, "advance_item_mixer",
         [](D& d, const Notification&) {
             // The mixer window opens only when its feature switch is on; otherwise the click is
             // swallowed.
             if (features::mixerMenu)
                 d.mActions.OpenWindow(QStringLiteral("mixer"));
         }},
        {Match::Exact, "win_btn_noise_gate",
         [](D& d, const Notification&) { d.mActions.OpenWindow(QStringLiteral("noise_gate")); }},
        {Match::Exact, "advance_item_noise_threshold",
         [](D& d, const Notification&) { d.mActions.OpenWindow(QStringLiteral("noise_threshold")); }},
        {Match::Exact, "btn_debug", [](D& d, const Notification&) { d.mActions.OpenWindow(QStringLiteral("memory")); }},
        {Match::Exact, "btn_arg_eq", [](D& d, const Notification&) { d.m.layout().SetPeqMode(); }},
        {Match::Exact, "btn_advance", [](D& d, const Notification& n) { d.mActions.ShowAdvanceMenu(n.sender); }},
        {Match::Exact, "btn_irc",
         [](D& d, const Notification&) {
             // The calibration window reconnects by itself when it finishes.
             if (features::roomCalibration)
                 d.mActions.OpenWindow(QStringLiteral("calibration"));
         }},
    };
    return runFirst(*this, kRows, note);
}

// --- "dbclick" ---------------------------------------------------------------------

bool MainPageDispatch::onDoubleClick(const Notification& n)
{
    // Only a double click on the device combo is handled. It starts renaming the device, the same
    // action as the btn_device_rename click.
    LogWrite("on %s DUI_MSGTYPE_DBCLICK\n", nameOf(n).constData());
    if (n.name != QLatin1String("btn_devices"))
        return false;
    m.connection().BeginEditDeviceName();
    return true;
}

// --- "selectchanged" ----------------------------------------------------------------

bool MainPageDispatch::onSelectChanged(const Notification& note)
{
    // Logs every selection change before the table is scanned, even one that no row handles.
    LogWrite("on option %s DUI_MSGTYPE_SELECTCHANGED index %d\n", nameOf(note).constData(), note.index());
    using D = MainPageDispatch;
    static constexpr Row kRows[] = {
        {Match::Prefix, "ch_show_",
         [](D& d, const Notification& n) { d.m.layout().SetCurveShown(n.index(), n.value != 0); }},
        {Match::Prefix, "ch_mute_", [](D& d, const Notification& n) { d.m.editing().SetChMute(n.index()); }},
        {Match::Prefix, "ch_phase_", [](D& d, const Notification& n) { d.m.editing().SetChPhase(n.index()); }},
        {Match::Prefix, "ch_solo_",
         [](D& d, const Notification& n) {
             // Soloing a channel also makes it the current channel.
             d.m.editing().SetChSolo(n.index());
             d.m.layout().SetCurChannelChange(n.index());
         }},
        {Match::Prefix, "ch_synchronize_",
         [](D& d, const Notification& n) { d.mActions.ShowLinkGroupMenu(n.index(), n.sender); }},
        {Match::Prefix, "delay_link_",
         [](D& d, const Notification& n) { d.mActions.ShowDelayLinkGroupMenu(n.index(), n.sender); }},
        {Match::Exact, "btn_auto_on",
         [](D&, const Notification&) {
             // The DSP power switch only acts in builds that have it.
             if (features::dspPower)
                 LogWrite("btn_auto_on has no operation in this build\n");
         }},
        {Match::Exact, "option_noise",
         [](D& d, const Notification&) {
             if (features::noiseOption)
                 d.m.editing().SetNoiseOption();
         }},
        {Match::Exact, "main_mute", [](D& d, const Notification&) { d.m.editing().SetMainMute(); }},
        {Match::Prefix, "option_ch_in",
         [](D& d, const Notification& n) {
             // Parses the input and output indices from the name: option_ch_in2_5 gives input 2
             // and output 5. A name that does not yield both numbers is ignored, although the row
             // still counts as handled.
             int input = 0;
             int output = 0;
             if (std::sscanf(nameOf(n).constData(), "option_ch_in%d_%d", &input, &output) == 2)
                 d.m.layout().SetInputIn(input, output);
         }},
    };
    return runFirst(*this, kRows, note);
}

// --- "valuechanged" / "movevaluechanged" -------------------------------------------

bool MainPageDispatch::onSliderValue(const Notification& note)
{
    using D = MainPageDispatch;
    // Apart from the eq_slider_ log line, these handlers take only the channel or band index from
    // the notification and never read n.value.
    static constexpr Row kRows[] = {
        {Match::Prefix, "eq_slider_",
         [](D& d, const Notification& n) {
             LogWrite("on eq silder %s valuechanged index %d value %d\n", nameOf(n).constData(), n.index(), n.value);
             d.m.editing().SetEqSlider(n.index());
         }},
        {Match::Exact, "slider_main_volume", [](D& d, const Notification&) { d.m.editing().SetMainVolumeSlider(); }},
        {Match::Exact, "slider_acc", [](D& d, const Notification&) { d.m.editing().SetAccSlider(); }},
        {Match::Prefix, "slider_ch_volume_",
         [](D& d, const Notification& n) { d.m.editing().SetChVolumeSlider(n.index()); }},
        {Match::Prefix, "slider_ch_delay_",
         [](D& d, const Notification& n) {
             LogWrite("on delay silder %s valuechanged index %d\n", nameOf(n).constData(), n.index());
             d.m.editing().SetChDelaySlider(n.index());
         }},
    };
    return runFirst(*this, kRows, note);
}

// --- "valuechangedup" / "valuechangeddown" -------------------------------------------

bool MainPageDispatch::onStep(const Notification& note, bool up)
{
    // The direction is stored in mStepUp because the table's function-pointer actions cannot
    // capture up. Each action reads the direction back from the dispatcher.
    mStepUp = up;
    using D = MainPageDispatch;
    static constexpr Row kRows[] = {
        {Match::Prefix, "eq_freq_",
         [](D& d, const Notification& n) { d.m.editing().SetEqFreqUp(n.index(), d.mStepUp); }},
        {Match::Prefix, "eq_q_", [](D& d, const Notification& n) { d.m.editing().SetEqQUp(n.index(), d.mStepUp); }},
        {Match::Prefix, "eq_gain_",
         [](D& d, const Notification& n) { d.m.editing().SetEqGainUp(n.index(), d.mStepUp); }},
        {Match::Prefix, "hp_freq", [](D& d, const Notification&) { d.m.editing().SetHpFreqUp(d.mStepUp); }},
        {Match::Prefix, "lp_freq", [](D& d, const Notification&) { d.m.editing().SetLpFreqUp(d.mStepUp); }},
        {Match::Prefix, "edit_main_volume",
         [](D& d, const Notification&) { d.m.editing().SetMainVolumeUp(d.mStepUp); }},
        {Match::Prefix, "edit_acc", [](D& d, const Notification&) { d.m.editing().SetAccUp(d.mStepUp); }},
        {Match::Prefix, "edit_ch_volume_",
         [](D& d, const Notification& n) { d.m.editing().SetChVolumeUp(n.index(), d.mStepUp); }},
        {Match::Prefix, "edit_ch_delay_",
         [](D& d, const Notification& n) { d.m.editing().SetChDelayUp(n.index(), d.mStepUp); }},
        {Match::Prefix, "spk_delay_",
         [](D& d, const Notification& n) { d.m.editing().StepSpeakerDelay(n.index(), d.mStepUp); }},
    };
    return runFirst(*this, kRows, note);
}

// --- "valuechangedleft" / "valuechangedright": the keyboard walk -----------------------

bool MainPageDispatch::onWalk(const Notification& n, bool right)
{
    LogWrite(right ? "on edit %s DUI_MSGTYPE_VALUECHANGED_RIGHT\n" : "on edit %s DUI_MSGTYPE_VALUECHANGED_LEFT\n",
             nameOf(n).constData());
    // NextInEditRing picks the neighbouring edit box to the right or left, given the band count,
    // and uses reachable as its test for candidate names. An empty result means there is no
    // target, and the arrow key is then reported as not handled.
    const std::string next = NextInEditRing(n.name.toStdString(), right, bandCount(),
                                            [this](const std::string& name) { return reachable(name); });
    if (next.empty())
        return false;
    // A target name with no control behind it still counts as handled, and focus then stays where
    // it is.
    if (Control* target = mPage.find(next))
        target->setFocus();
    return true;
}

// --- "return" and "killfocus" ------------------------------------------------------------

bool MainPageDispatch::onReturn(const Notification& note)
{
    LogWrite("on edit %s DUI_MSGTYPE_RETURN\n", nameOf(note).constData());
    using D = MainPageDispatch;
    // Return walks from frequency to Q to gain within a band, then on to the next band's
    // frequency. It wraps to band 0 after the last band: with 5 bands, Return in eq_gain_4 gives
    // 4+1 < 5 false, so eq_freq_0 takes focus. These rows only move focus; in applyTyped they sit
    // between the shared head rows and tail rows.
    static constexpr Row kBandRows[] = {
        {Match::Prefix, "eq_freq_",
         [](D& d, const Notification& n) {
             LogWrite("on eq %s killfocus index %d\n", nameOf(n).constData(), n.index());
             d.focusBandEdit("eq_q_%d", n.index());
         }},
        {Match::Prefix, "eq_q_", [](D& d, const Notification& n) { d.focusBandEdit("eq_gain_%d", n.index()); }},
        {Match::Prefix, "eq_gain_",
         [](D& d, const Notification& n) {
             const int next = n.index() + 1 < d.bandCount() ? n.index() + 1 : 0;
             d.focusBandEdit("eq_freq_%d", next);
         }},
    };
    // On a box outside the band rows, Return applies the value through the same head and tail rows
    // that leaving the box uses.
    return applyTyped(note, kBandRows, std::size(kBandRows));
}

bool MainPageDispatch::onKillFocus(const Notification& note)
{
    LogWrite("on %s DUI_MSGTYPE_KILLFOCUS\n", nameOf(note).constData());
    // Leaving a box applies what the user typed; a box left as it was shown
    // changes nothing (a level shown rounded would otherwise be rounded in
    // the model and sent).
    const QtControl* box = mPage.control(note.name.toStdString());
    // typedOver is false while a line edit still shows its last set text. The device-name box is
    // exempt, so leaving it always finishes the rename. Controls that are not line edits are never
    // filtered here.
    if (box && qobject_cast<QLineEdit*>(box->widget()) && !box->typedOver() && !note.nameStartsWith("edit_device_name"))
        return false;
    using D = MainPageDispatch;
    // The spk_delay_ row matches first and does nothing, so the tail's spk_delay_ row is never
    // reached on losing focus. A speaker delay is applied only by Return, where no band row
    // shadows the tail.
    static constexpr Row kBandRows[] = {
        {Match::Prefix, "eq_freq_", [](D& d, const Notification& n) { d.applyBandEdit(n); }},
        {Match::Prefix, "eq_q_", [](D& d, const Notification& n) { d.applyBandEdit(n); }},
        {Match::Prefix, "eq_gain_", [](D& d, const Notification& n) { d.applyBandEdit(n); }},
        {Match::Prefix, "spk_delay_", [](D&, const Notification&) {}},
    };
    return applyTyped(note, kBandRows, std::size(kBandRows));
}

// Tries the fixed head rows, then the caller's band rows, then the tail, stopping at the first
// match. The caller's rows can therefore override tail entries that share a prefix, as the empty
// spk_delay_ row does when focus is lost.
bool MainPageDispatch::applyTyped(const Notification& note, const Row* bandRows, std::size_t bandRowCount)
{
    using D = MainPageDispatch;
    static constexpr Row kHead[] = {
        {Match::Exact, "edit_main_volume", [](D& d, const Notification&) { d.m.editing().SetMainVolumeEdit(); }},
        {Match::Exact, "edit_acc", [](D& d, const Notification&) { d.m.editing().SetAccEdit(); }},
    };
    static constexpr Row kTail[] = {
        {Match::Prefix, "hp_freq",
         [](D& d, const Notification&) { d.m.editing().SetFreqDivider(FilterSide::HighPass); }},
        {Match::Prefix, "lp_freq",
         [](D& d, const Notification&) { d.m.editing().SetFreqDivider(FilterSide::LowPass); }},
        {Match::Prefix, "edit_ch_volume_",
         [](D& d, const Notification& n) { d.m.editing().SetChVolumeEdit(n.index()); }},
        {Match::Prefix, "spk_delay_",
         [](D& d, const Notification& n) { d.m.editing().SetSpeakerDelayEdit(n.index()); }},
        {Match::Prefix, "edit_device_name", [](D& d, const Notification&) { d.m.connection().FinishEditDeviceName(); }},
        {Match::Prefix, "edit_ch_delay_", [](D& d, const Notification& n) { d.m.editing().SetChDelayEdit(n.index()); }},
    };
    return runFirst(*this, kHead, note) || runFirst(*this, bandRows, bandRowCount, note) ||
           runFirst(*this, kTail, note);
}

// Frequency, Q and gain boxes all apply through one band edit call keyed on the band index.
void MainPageDispatch::applyBandEdit(const Notification& n)
{
    LogWrite("on eq %s killfocus index %d\n", nameOf(n).constData(), n.index());
    m.editing().SetChEqEdit(n.index());
}

// Builds the box name from a format with one %d: eq_q_%d with band 3 gives eq_q_3.
void MainPageDispatch::focusBandEdit(const char* format, int band)
{
    char name[64];
    std::snprintf(name, sizeof name, format, band);
    // In the graphic view the frequency boxes take no focus; the walk then
    // goes on to the band's gain box.
    if (!reachable(name))
        std::snprintf(name, sizeof name, "eq_gain_%d", band);
    // If no control has that name, focus is left unchanged.
    if (Control* target = mPage.find(name))
        target->setFocus();
}

// --- "setfocus" ------------------------------------------------------------------------

bool MainPageDispatch::onSetFocus(const Notification& n)
{
    LogWrite("on %s DUI_MSGTYPE_SETFOCUS\n", nameOf(n).constData());
    const int index = n.index();
    // Focusing a channel's delay box or slider shows that channel's delay slider; focusing
    // anything else hides them all.
    if (n.nameStartsWith("edit_ch_delay_") || n.nameStartsWith("slider_ch_delay_")) {
        showDelaySlider(index);
    } else {
        LogWrite("on mSliderChDelay SetVisible false\n");
        showDelaySlider(-1);
    }
    if (n.nameStartsWith("eq_freq_") || n.nameStartsWith("eq_q_") || n.nameStartsWith("eq_gain_")) {
        LogWrite("on eq %s setfocus index %d\n", nameOf(n).constData(), index);
        // The band-type combo acts on the band it shows.
        m.mEqIndex = index;
        // The intake refresh runs after mEqIndex is set, so it sees the newly focused band.
        m.intake().UpdateEqualizer(index);
        return true;
    }
    if (n.nameStartsWith("spk_delay_")) {
        m.layout().OnSpeakerClicked(index);
        return true;
    }
    // Focusing a channel's volume or delay control makes that channel current, unless it already
    // is. This avoids a redundant channel switch.
    if (n.nameStartsWith("edit_ch_volume_") || n.nameStartsWith("slider_ch_volume_") ||
        n.nameStartsWith("edit_ch_delay_") || n.nameStartsWith("slider_ch_delay_")) {
        if (index != currentChannel())
            m.layout().SetCurChannelChange(index);
        return true;
    }
    // Every focus change is reported as handled, whether or not any branch matched.
    return true;
}

// --- "itemselect" -------------------------------------------------------------------------

bool MainPageDispatch::onItemSelect(const Notification& note)
{
    LogWrite("on %s DUI_MSGTYPE_ITEMSELECT\n", nameOf(note).constData());
    using D = MainPageDispatch;
    // Only the filter-type and slope rows log n.value, and only the input source row passes it on.
    // The other actions get no value from the notification.
    static constexpr Row kRows[] = {
        {Match::Prefix, "comb_ch_unit", [](D& d, const Notification&) { d.m.editing().SetChDelayUnit(); }},
        {Match::Prefix, "comb_eq_type", [](D& d, const Notification&) { d.m.editing().SetEqType(); }},
        {Match::Prefix, "hp_type",
         [](D& d, const Notification& n) {
             LogWrite("on eq hp_type %s valuechanged index %d\n", nameOf(n).constData(), n.value);
             d.m.editing().SetFilterType(FilterSide::HighPass);
         }},
        {Match::Prefix, "lp_type",
         [](D& d, const Notification& n) {
             LogWrite("on eq lp_type %s valuechanged index %d\n", nameOf(n).constData(), n.value);
             d.m.editing().SetFilterType(FilterSide::LowPass);
         }},
        {Match::Prefix, "hp_slop",
         [](D& d, const Notification& n) {
             LogWrite("on eq hp_slop %s valuechanged index %d\n", nameOf(n).constData(), n.value);
             d.m.editing().SetFilterSlope(FilterSide::HighPass);
         }},
        {Match::Prefix, "lp_slop",
         [](D& d, const Notification& n) {
             LogWrite("on eq lp_slop %s valuechanged index %d\n", nameOf(n).constData(), n.value);
             d.m.editing().SetFilterSlope(FilterSide::LowPass);
         }},
        {Match::Exact, "btn_input_source", [](D& d, const Notification& n) { d.m.layout().SetInputSource(n.value); }},
        {Match::Exact, "btn_devices", [](D& d, const Notification&) { d.m.connection().SetDevice(); }},
    };
    return runFirst(*this, kRows, note);
}

// --- The curve ------------------------------------------------------------------------------

bool MainPageDispatch::onEqualizer(const Notification& n, int kind, bool released)
{
    // userData carries the band index as text. A non-number, a negative index, or a sender that is
    // not the curve widget leaves the notice unhandled. The drag snapshot copies that band and
    // both filter frequencies from the curve, and released marks the final notice of a drag.
    bool ok = false;
    const int index = n.userData.trimmed().toInt(&ok);
    // When userData does not parse, the index is logged as 0.
    LogWrite("on DUI_MSGTYPE_EQUALIZERCHANGED index %d\n", ok ? index : 0);
    auto* curve = qobject_cast<UIEqualizer*>(n.sender.data());
    if (!curve || !ok || index < 0)
        return false;
    CurveDrag drag;
    drag.band = curve->band(index);
    drag.hpFreq = curve->hpFreq();
    drag.lpFreq = curve->lpFreq();
    m.editing().EqualizerCallback(index, kind, released, drag);
    return true;
}

// After a window resize the band selection returns to 0, so the band-type combo acts on band 0
// until another band box takes focus.
bool MainPageDispatch::onWindowSize()
{
    m.mEqIndex = 0;
    m.intake().UpdateEqualizer(0);
    return true;
}

} // namespace dravo
