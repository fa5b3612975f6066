/*
 * Runs the input mixer window: it binds the layout's named controls into per-cell and per-row
 * tables, shows what the InputMixer holds for the live record's current source, and turns user
 * notifications into InputMixer calls. Every level change goes through OnVolChanged, which asks
 * the mixer to set the level and then redraws each cell the mixer reports as changed. Rows past
 * the source's input count are hidden, and the window is shortened by their height. A timer
 * repaints the clip lights and polls the device for fresh clip flags, stopping when the link drops
 * or the window closes.
 */
#include "MixerWnd.h"

#include "DeviceLink.h"
#include "DisplayScale.h"
#include "EqualizerManager.h"
#include "InputSources.h"
#include "Languages.h"
#include "Log.h"
#include "PanelNumbers.h"
#include "SkinUiLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dravo {
namespace {

constexpr const char* kClipOn = "off.png";
constexpr const char* kClipOff = "on.png";

// Set while a level change is being applied: showing the new level must not
// start a second change.
bool gApplyingLevel = false;

// The output and input of a cell control ("box_edit_<output>_<input>").
bool cellOf(const QString& name, const char* prefix, int& output, int& input)
{
    // The name's text after the prefix, as Latin-1 for sscanf; "box_edit_3_1" with prefix
    // "box_edit_" leaves "3_1", giving output 3 and input 1.
    const QByteArray tail = name.mid(static_cast<int>(std::strlen(prefix))).toLatin1();
    // Both numbers must parse and lie inside the full grid; callers still check the input against
    // the source's actual input count.
    return std::sscanf(tail.constData(), "%d_%d", &output, &input) == 2 && output >= 0 && output < kOutputCount &&
           input >= 0 && input < kInputsPerSource;
}

// Skips as many characters as the prefix has without comparing them, so a caller that needs the
// prefix checks it itself; "in_phase_2" gives 2, a non-number or out-of-range rest gives -1.
int rowOf(const QString& name, const char* prefix)
{
    bool ok = false;
    const int n = name.mid(static_cast<int>(std::strlen(prefix))).toInt(&ok);
    return ok && n >= 0 && n < kInputsPerSource ? n : -1;
}

// The source's translated name, looked up through its item name as a "${...}" language id; an
// unknown source gives an empty string.
QString sourceName(int source)
{
    if (source < 0 || source >= kSourceCount)
        return {};
    return GetText(QStringLiteral("${%1}").arg(QLatin1String(kInputSources[source].itemName.data(),
                                                             static_cast<int>(kInputSources[source].itemName.size()))));
}

// "Optical L" for the two inputs of a stereo source, "High level3" otherwise.
QString inputTitle(int source, int input)
{
    const QString name = sourceName(source);
    // Stereo sources label their two inputs L and R; the others number from 1, so input 2 reads as
    // "...3".
    if (inputCountOf(source) == 2)
        return QString::asprintf("%s %s", name.toUtf8().constData(), input == 0 ? "L" : "R");
    return QString::asprintf("%s%d", name.toUtf8().constData(), input + 1);
}

// -6 becomes "-6dB".
QString decibels(int value)
{
    return QString::asprintf("%ddB", value);
}

} // namespace

// The mixer works on the source the live record holds now, so the window shows that one source's
// inputs.
CMixerWnd::CMixerWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_MIXER"), QStringLiteral("MixerWnd"), QStringLiteral("mixerwnd")),
      mManager(manager),
      mMixer(manager, manager.live().source)
{
    // Must come first: showRows, showLights and fitToInputs all dereference the bound control
    // pointers.
    bindControls();
    showRows();
    showLights();
    // Runs after showRows so the window is cut to the rows the source actually has.
    fitToInputs();
    mStatusTimer.setInterval(kStatusReadIntervalMs);
    connect(&mStatusTimer, &QTimer::timeout, this, &CMixerWnd::OnStatusTimer);
    // Started last, once every control the tick touches is bound.
    mStatusTimer.start();
}

CMixerWnd::~CMixerWnd() = default;

const CMixerWnd::Cell& CMixerWnd::cell(int input, int output) const
{
    // Indexed input first, then output; std::array::at throws std::out_of_range outside the 8 by
    // 12 grid.
    return mCells.at(static_cast<std::size_t>(input)).at(static_cast<std::size_t>(output));
}

void CMixerWnd::bindControls()
{
    // Layout names put the output first and the input second ("box_%d_%d", k, n), while mCells is
    // indexed [input][output].
    for (int k = 0; k < kOutputCount; ++k) {
        mColumns[k] = mControls.get<QLabel>("column_%d", k);
        mOutDistort[k] = mControls.get<QLabel>("out_distort_%d", k);
        for (int n = 0; n < kInputsPerSource; ++n) {
            Cell& c = mCells[n][k];
            c.box = mControls.get<QFrame>("box_%d_%d", k, n);
            c.grap = mControls.get<QFrame>("box_grap_%d_%d", k, n);
            c.enable = mControls.get<QCheckBox>("box_enable_%d_%d", k, n);
            c.volume = mControls.get<QSlider>("box_volume_%d_%d", k, n);
            c.edit = mControls.get<QLineEdit>("box_edit_%d_%d", k, n);
        }
    }
    // One toggle per output pair; mBridges holds six.
    for (int p = 0; p < kBridgePairCount; ++p)
        mBridges[p] = mControls.get<QPushButton>("ch_bridge_%d", p);
    for (int n = 0; n < kInputsPerSource; ++n) {
        Row& r = mRows[n];
        r.leftBox = mControls.get<QFrame>("left_box_%d", n);
        r.second = mControls.get<QFrame>("second_%d", n);
        r.phaseBox = mControls.get<QFrame>("in_phase_box_%d", n);
        r.leftGrap = mControls.get<QFrame>("left_grap_%d", n);
        r.secondGrap = mControls.get<QFrame>("second_grap_%d", n);
        r.phaseGrap = mControls.get<QFrame>("in_phase_grap_%d", n);
        r.title = mControls.get<QLabel>("title_label_%d", n);
        r.phase = mControls.get<QCheckBox>("in_phase_%d", n);
        r.distort = mControls.get<QLabel>("in_distort_%d", n);
        r.vice = mControls.get<QComboBox>("cmb_csm_vice_source_%d", n);
        r.line0 = mControls.get<QFrame>("line_0_%d", n);
        r.line1 = mControls.get<QFrame>("line_1_%d", n);
        r.arrow = mControls.get<QLabel>("arrow_up_%d", n);
        r.gain = mControls.get<QLineEdit>("csm_vice_gain_edit_%d", n);
    }
    mReset = mControls.get<QPushButton>(QStringLiteral("btn_reset_input"));
}

void CMixerWnd::showRows()
{
    // Row visibility follows the mixer's input count; the vice controls follow whether the source
    // has a vice source at all.
    const int count = mMixer.inputCount();
    const bool vice = mMixer.hasViceSource();
    for (int n = 0; n < kInputsPerSource; ++n) {
        const bool shown = n < count;
        for (int k = 0; k < kOutputCount; ++k) {
            mCells[n][k].box->setVisible(shown);
            // Gap frames only sit between shown rows: with 2 inputs, row 0 keeps its gap and row 1
            // loses it.
            mCells[n][k].grap->setVisible(n < count - 1);
            if (shown)
                refreshCell(n, k);
        }
        Row& r = mRows[n];
        for (QWidget* w : {static_cast<QWidget*>(r.leftBox), static_cast<QWidget*>(r.second),
                           static_cast<QWidget*>(r.phaseBox)})
            w->setVisible(shown);
        for (QWidget* w : {r.leftGrap, r.secondGrap, r.phaseGrap})
            w->setVisible(n < count - 1);
        // The phase box is set on every row, shown or not.
        r.phase->setChecked(mMixer.Phase(n));
        for (QWidget* w : {static_cast<QWidget*>(r.vice), static_cast<QWidget*>(r.line0),
                           static_cast<QWidget*>(r.line1), static_cast<QWidget*>(r.arrow),
                           static_cast<QWidget*>(r.gain)})
            w->setVisible(vice);
        // Titles and vice combos are filled only for rows the source has.
        if (shown) {
            r.title->setText(inputTitle(mMixer.source(), n));
            fillViceItems(n);
            showVice(n);
        }
    }
    // A bridge button is checked only when the record holds exactly 1 for that pair.
    for (int p = 0; p < kBridgePairCount; ++p)
        mBridges[p]->setChecked(mManager.live().bridgeOutputs[p] == 1);
}

// The layout lists the tags a vice combo offers; its texts are the sources'
// names, and the window's own source is left out.
void CMixerWnd::fillViceItems(int n)
{
    QComboBox* combo = mRows[n].vice;
    // The offered tags come from the combo's "viceTags" property, separated by spaces.
    const QStringList tags = combo->property("viceTags").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    combo->clear();
    for (const QString& tagText : tags) {
        const int tag = tagText.toInt();
        // A tag packs source and channel as source * kViceTagSourceFactor + channel; with factor
        // F, the tag 2F + 1 is source 2, channel 1.
        const int source = tag / kViceTagSourceFactor;
        const int channel = tag % kViceTagSourceFactor;
        if (source == mMixer.source())
            continue;
        QString text;
        // Sources at or above kNoViceSource stand for the "none" choice.
        if (source >= kNoViceSource)
            text = GetText(QStringLiteral("${mix_none}"));
        else if (inputCountOf(source) == 2)
            text = inputTitle(source, channel);
        else
            text = QString::asprintf("%s%d", sourceName(source).toUtf8().constData(), channel + 1);
        // The tag rides along as item data, which showVice and Notify look it up by.
        combo->addItem(text, tag);
    }
}

void CMixerWnd::showVice(int n)
{
    QComboBox* combo = mRows[n].vice;
    const int tag = mMixer.ViceTag(n);
    // The item is found by the mixer's tag, not by position, since the window's own source is left
    // out of the list.
    int index = combo->findData(tag);
    if (index < 0) {
        LogWrite("WARNING: no combox item found for %s\n", QString::asprintf("%04d", tag).toUtf8().constData());
        // An unknown tag falls back to the last item; on an empty combo that is -1, which clears
        // the selection.
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    mRows[n].gain->setText(decibels(mMixer.ViceGain(n)));
}

void CMixerWnd::showLights()
{
    // All eight input lights are set, including those of hidden rows.
    for (int n = 0; n < kInputsPerSource; ++n)
        SetSkinImage(mRows[n].distort, QLatin1String(mMixer.InputClipping(n) ? kClipOn : kClipOff));
    for (int k = 0; k < kOutputCount; ++k)
        SetSkinImage(mOutDistort[k], QLatin1String(mMixer.OutputClipping(k) ? kClipOn : kClipOff));
}

void CMixerWnd::fitToInputs()
{
    const DisplayScale& scale = CurrentDisplayScale();
    // With 6 inputs, 2 rows are missing, and the cut is 2 * kMixerRowHeight passed through the
    // current display scale.
    const int missingRows = kInputsPerSource - mMixer.inputCount();
    QWidget* root = layoutRoot();
    // Without a layout root the window keeps its size and the button stays put.
    if (!root)
        return;
    const QSize full = root->size();
    // Measured from the root's full size, so the cut does not depend on the window's present size.
    const int cut = scale.scale(kMixerRowHeight * missingRows);
    // The clear button sits under the last row.
    mReset->move(mReset->x(), mReset->y() - cut);
    setFixedSize(full.width(), full.height() - cut);
}

void CMixerWnd::refreshCell(int input, int output)
{
    // Rows past the source's input count have no shown cell to redraw.
    if (input < 0 || input >= mMixer.inputCount())
        return;
    const Cell& c = cell(input, output);
    const int level = mMixer.EffectiveLevel(input, output);
    c.enable->setChecked(mMixer.Routed(input, output));
    // Moving the slider here can come back as a value notification; inside OnVolChanged the
    // gApplyingLevel guard drops it.
    c.volume->setValue(level);
    c.edit->setText(QString::number(level));
}

void CMixerWnd::OnVolChanged(int input, int output, int level, bool takeFocus)
{
    const char* name = "OnVolChanged";
    // A second change arriving while one is applied, such as from the slider moved by refreshCell,
    // is logged and dropped.
    if (gApplyingLevel) {
        LogWrite("<------%s %d %d,%d %d quit as re-entry\n", name, input, output, level, takeFocus ? 1 : 0);
        return;
    }
    // Raised before SetLevel so every redraw below is ignored as a new change.
    gApplyingLevel = true;
    LogWrite(">>>>>>>>>>>>>>>>>%s %d %d,%d %d\n", name, input, output, level, takeFocus ? 1 : 0);
    // SetLevel returns each cell whose level it altered, and only those are redrawn.
    for (const MixCell& changed : mMixer.SetLevel(input, output, level))
        refreshCell(changed.input, changed.output);
    if (takeFocus)
        cell(input, output).edit->setFocus();
    LogWrite("<<<<<<<<<<<<<<<<<<<<< %s %d %d,%d %d\n", name, input, output, level, takeFocus ? 1 : 0);
    // Cleared last, after all redraws and the focus move.
    gApplyingLevel = false;
}

void CMixerWnd::OnVolEditChanged(int input, int output, bool takeFocus)
{
    const Cell& c = cell(input, output);
    // The box's leading number, rounded to the nearest whole and held to the slider's ends; if the
    // slider ran from 0 to 100, typing 150 would set 100.
    const double typed = ParseLeadingDecimal(c.edit->text().toStdString());
    const int level = std::clamp(static_cast<int>(std::lround(typed)), c.volume->minimum(), c.volume->maximum());
    LogWrite("OnVolEditChanged set in_ch %d out_ch %d volume to %d\n", input, output, level);
    OnVolChanged(input, output, level, takeFocus);
    // A typed value the grid cannot take shows what was kept.
    refreshCell(input, output);
}

// Steps by 1 from the number in the box, not from the mixer; at an end the clamp keeps the level,
// and OnVolChanged is still called with it.
void CMixerWnd::OnVolEditUpDown(int input, int output, bool up)
{
    const Cell& c = cell(input, output);
    const int now = static_cast<int>(std::lround(ParseLeadingDecimal(c.edit->text().toStdString())));
    const int level = std::clamp(now + (up ? 1 : -1), c.volume->minimum(), c.volume->maximum());
    OnVolChanged(input, output, level, true);
}

// Walks the boxes row by row and wraps: with 3 inputs, moving right from input 2, output 11 lands
// on input 0, output 0.
void CMixerWnd::MoveEditFocus(int input, int output, bool right)
{
    const int count = mMixer.inputCount();
    // No inputs means no box to move to, and the modulo below would divide by zero.
    if (count <= 0)
        return;
    int k = output + (right ? 1 : -1);
    int n = input;
    if (k >= kOutputCount) {
        k = 0;
        n = (n + 1) % count;
    } else if (k < 0) {
        k = kOutputCount - 1;
        n = (n + count - 1) % count;
    }
    QLineEdit* edit = cell(n, k).edit;
    edit->setFocus();
    edit->selectAll();
}

void CMixerWnd::SetCSMViceGainEdit(int input)
{
    const double typed = ParseLeadingDecimal(mRows[input].gain->text().toStdString());
    // The box shows the value SetViceGain returns rather than what was typed.
    const int gain = mMixer.SetViceGain(input, static_cast<int>(std::lround(typed)));
    mRows[input].gain->setText(decibels(gain));
}

void CMixerWnd::StepCSMViceGain(int input, bool up)
{
    // Steps from the mixer's gain, not from the box, so half-typed text is replaced.
    const int now = mMixer.ViceGain(input);
    const int next = std::clamp(now + (up ? 1 : -1), kViceGainMinDb, kViceGainMaxDb);
    // At kViceGainMinDb or kViceGainMaxDb nothing is sent; the box is rewritten either way.
    if (next != now)
        mMixer.SetViceGain(input, next);
    mRows[input].gain->setText(decibels(mMixer.ViceGain(input)));
}

void CMixerWnd::OnStatusTimer()
{
    LogWrite("STATUS_READ_TIMER reaching ...\n");
    // The lights come from what the record holds before this tick's poll, so the poll's answers
    // show on the next tick.
    showLights();
    if (!mManager.link().IsConnected()) {
        // Nothing answers any more; the connection closes this window too.
        mStatusTimer.stop();
        return;
    }
    // Asks the device for fresh clip flags, which showLights reads on the next tick.
    mMixer.PollClipping();
}

void CMixerWnd::done(int result)
{
    // Stopped before the base closes the window, so no tick runs after it.
    mStatusTimer.stop();
    CModalWnd::done(result);
}

void CMixerWnd::Notify(const Notification& n)
{
    // Filled by cellOf as output and input of the control named in the notification.
    int k = 0;
    int in = 0;
    const QString& name = n.name;
    if (n.is(notify::kClick) && name == QLatin1String("btn_reset_input")) {
        // Clear returns the cells it changed; only those are redrawn.
        for (const MixCell& c : mMixer.Clear())
            refreshCell(c.input, c.output);
        return;
    }
    if (n.is(notify::kSelectChanged)) {
        if (cellOf(name, "box_enable_", k, in) && in < mMixer.inputCount()) {
            LogWrite("OnEnableBtnClick\n");
            // The switch is turned into a level by LevelForSwitch and takes the same road as a
            // slider move, without moving the focus.
            OnVolChanged(in, k, mMixer.LevelForSwitch(in, k, cell(in, k).enable->isChecked()), false);
            return;
        }
        if (name.startsWith(QLatin1String("ch_bridge_"))) {
            // The pair number comes from the notification's index, not from the control's name.
            const int p = n.index();
            for (const MixCell& c : mMixer.SetBridge(p, mBridges[p]->isChecked()))
                refreshCell(c.input, c.output);
            // Declined at the speaker guard's question, the pair stays as it was.
            mBridges[p]->setChecked(mManager.live().bridgeOutputs[p] == 1);
            return;
        }
        // rowOf does not compare the prefix, so the name is checked here.
        if (const int row = rowOf(name, "in_phase_"); row >= 0 && name.startsWith(QLatin1String("in_phase_"))) {
            // Phase goes straight to the mixer; the checkbox already shows it, so nothing is
            // redrawn.
            mMixer.SetPhase(row, mRows[row].phase->isChecked());
            return;
        }
    }
    // Both kinds carry the slider's new position in n.value.
    if ((n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged)) && cellOf(name, "box_volume_", k, in) &&
        in < mMixer.inputCount()) {
        // While dragged the slider announces a position before taking it.
        const int level = n.value;
        LogWrite("OnVolSliderChanged set in_ch %d out_ch %d volume to %d\n", in, k, level);
        OnVolChanged(in, k, level, true);
        return;
    }
    // Any other notification from a cell box is swallowed here and never reaches the base window.
    if (cellOf(name, "box_edit_", k, in) && in < mMixer.inputCount()) {
        if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))
            OnVolEditUpDown(in, k, n.is(notify::kValueChangedUp));
        else if (n.is(notify::kValueChangedLeft) || n.is(notify::kValueChangedRight))
            MoveEditFocus(in, k, n.is(notify::kValueChangedRight));
        else if (n.is(notify::kReturn))
            OnVolEditChanged(in, k, true);
        // Leaving the box applies it too; the focus goes where the user sent it.
        else if (n.is(notify::kKillFocus))
            OnVolEditChanged(in, k, false);
        return;
    }
    // Return and focus loss both apply the typed gain; the arrows step it by 1 dB.
    if (const int row = rowOf(name, "csm_vice_gain_edit_"); row >= 0 && row < mMixer.inputCount()) {
        if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))
            StepCSMViceGain(row, n.is(notify::kValueChangedUp));
        else if (n.is(notify::kReturn) || n.is(notify::kKillFocus))
            SetCSMViceGainEdit(row);
        return;
    }
    if (n.is(notify::kItemSelect)) {
        if (const int row = rowOf(name, "cmb_csm_vice_source_"); row >= 0 && row < mMixer.inputCount()) {
            // The selection's index maps to the tag stored as item data; an index without data
            // leaves the tag as it was.
            const QVariant tag = mRows[row].vice->itemData(n.value);
            if (tag.isValid())
                mMixer.SetViceTag(row, tag.toInt());
            // The gain box is rewritten from the mixer after any selection.
            mRows[row].gain->setText(decibels(mMixer.ViceGain(row)));
            return;
        }
    }
    // Everything not handled above goes to the base window.
    CModalWnd::Notify(n);
}

} // namespace dravo
