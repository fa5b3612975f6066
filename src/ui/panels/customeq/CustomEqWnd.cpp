/*
 * Edits the parametric equaliser bands of one output. Each band has a column of frequency, Q and
 * gain boxes, a gain slider and an enable box, and the same bands are drawn on a curve widget that
 * can also be dragged. The bands live in the manager's live data and are reached through band().
 * Every edit path writes the band there, redraws the curve and sends that one band with EQ_Ctrl.
 * Notify sorts each notification by the column box that sent it, then by slider, enable box and
 * the two reset buttons.
 */
#include "CustomEqWnd.h"

#include "BandDesign.h"
#include "BandFrequencyTables.h"
#include "CurveGeometry.h"
#include "CurveNotifications.h"
#include "DeviceLink.h"
#include "EditingRulesValues.h"
#include "EqualizerManager.h"
#include "FrequencyGrid.h"
#include "Log.h"
#include "PanelNumbers.h"
#include "UIEqualizer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

// A typed frequency outside 20..20000 Hz is not clamped; CommitEdits and SliderMoved fall back to
// the band's current frequency.
constexpr int kMinHz = 20;
constexpr int kMaxHz = 20000;
// Step-key increments; one gain step equals one slider position, since positions are tenths of a
// dB.
constexpr double kQStep = 0.002;
constexpr double kGainStep = 0.1;
// The Q given to every band by both resets.
constexpr float kResetQ = 5.8f;

QString freqText(int hz)
{
    return QString::asprintf("%d", hz);
}
QString qText(double q)
{
    // Q is shown with three decimals, fine enough for its 0.002 step.
    return QString::asprintf("%.*f", 3, q);
}
QString gainText(double db)
{
    return QString::asprintf("%.1f", db);
}

} // namespace

CCustomEqWnd::CCustomEqWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_CUSTOM_EQ"), QStringLiteral("CustomEqWnd"), QStringLiteral("customeqwnd")),
      mManager(manager), mConfirm(MessageBoxQuestion(this)), mChannel(std::clamp(manager.live().currOutChannel, 0, 11))
{
    for (int i = 0; i < kBands; ++i) {
        Column& c = mColumns[std::size_t(i)];
        c.freq = mControls.get<QLineEdit>("eq_freq_%d", i);
        c.q = mControls.get<QLineEdit>("eq_q_%d", i);
        c.gain = mControls.get<QLineEdit>("eq_gain_%d", i);
        c.slider = mControls.get<QSlider>("eq_slider_%d", i);
        c.enable = mControls.get<QCheckBox>("pt_enable_%d", i);
    }
    mCurve = mControls.get<UIEqualizer>(QStringLiteral("equalizer"));
    // Looked up only so that a layout lacking these is reported; their clicks are matched by name.
    for (const char* name : {"btn_reset_eq", "btn_reset_custom_eq", "confirm_btn"})
        mControls.get<QWidget>(QLatin1String(name));
    setProperty("missingControls", mControls.missing());

    mCurve->setParametric(true);
    // Dragging on the curve reports a kEq band index; EqualizerCallback then reads that band's new
    // values back from the widget.
    connect(mCurve, &UIEqualizer::notify, this, [this](const Notification& n) {
        if (n.is(curve_notify::kEq) && n.index() >= 0)
            EqualizerCallback(n.index(), 0);
    });
    refreshCurve(-1);
    refreshTable();
}

EqBand& CCustomEqWnd::band(int i)
{
    // Column i edits band kFirstBand + i of this output's band list.
    return (*mManager.live().bandsOf(mChannel))[std::size_t(kFirstBand + i)];
}

double CCustomEqWnd::gainLow() const
{
    // Slider positions are tenths of a dB. The division is integer, so positions -120..120 give
    // whole-dB limits of -12..12.
    return mColumns[0].slider->minimum() / 10;
}

double CCustomEqWnd::gainHigh() const
{
    return mColumns[0].slider->maximum() / 10;
}

void CCustomEqWnd::refreshTable()
{
    for (int i = 0; i < kBands; ++i) {
        const EqBand& b = band(i);
        const Column& c = mColumns[std::size_t(i)];
        c.freq->setText(freqText(b.freq));
        c.q->setText(qText(b.eqFactor));
        // A disabled band shows and draws as 0 dB but keeps its stored gain, which ToggleEnable
        // can bring back.
        const double gain = b.enable ? b.eqGain : 0.0;
        c.gain->setText(gainText(gain));
        c.slider->setValue(static_cast<int>(std::lround(gain * 10)));
        // The box is checked only for an enabled band with a non-zero gain.
        c.enable->setChecked(b.eqGain != 0 && b.enable);
    }
}

void CCustomEqWnd::refreshCurve(int selected)
{
    LogWrite("UpdateEqualizer \n");
    QElapsedTimer timer;
    timer.start();
    const CurveGrid& grid = standardFrequencyGrid();
    // Static per thread, so the grids are reused across redraws instead of being built on each
    // call.
    static thread_local CurveGrid magnitude;
    static thread_local CurveGrid phase;
    magnitude.fill(0.0);
    CurveGrid one{};
    std::vector<DisplayBand> bands;
    for (int i = 0; i < kBands; ++i) {
        const EqBand& b = band(i);
        const double gain = b.enable ? b.eqGain : 0.0;
        // Each band's magnitude on the shared grid is added into the total. The phase buffer is
        // overwritten for every band and cleared afterwards, so the curve gets a flat phase.
        BandResponse(kDspSampleRate, b.freq, gain, b.eqFactor, grid.data(), one.data(), phase.data(), kCurvePointCount,
                     b.type);
        for (int k = 0; k < kCurvePointCount; ++k)
            magnitude[std::size_t(k)] += one[std::size_t(k)];
        bands.push_back({static_cast<float>(gain), b.eqFactor, b.freq, b.enable, b.type});
    }
    phase.fill(0.0);
    mCurve->setBands(bands);
    // Flat bands here are bands still to be set, not an equaliser switched off.
    mCurve->setAllBypassed(false);
    mCurve->setCrossover(-1, -1);
    // Only the first of the twelve curve slots is filled and shown.
    std::array<CurveView, 12> views{};
    views[0] = {grid.data(), magnitude.data(), phase.data(), kCurvePointCount};
    std::array<int, 12> shown{};
    shown[0] = 1;
    mCurve->setCurves(views, shown, 0);
    mCurve->setSelectedBand(selected);
    LogWrite("UpdateEqualizer 1 cost time %d ms\n", static_cast<int>(timer.elapsed()));
}

void CCustomEqWnd::send(int i)
{
    const EqBand& b = band(i);
    const float gain = b.enable ? b.eqGain : 0.0f;
    mManager.link().EQ_Ctrl(mManager.live().sceneId, 0, mChannel, kFirstBand + i, b.freq, b.eqFactor, gain, b.type,
                            false);
}

void CCustomEqWnd::CommitEdits(int i)
{
    LogWrite("SetChEqEdit band=%d\n", i);
    Column& c = mColumns[std::size_t(i)];
    EqBand& b = band(i);
    // A frequency that cannot be read, or that lies out of range, keeps the band's current value:
    // 25000 typed over a 1000 Hz band shows 1000 again.
    int freq = ParseFrequencyText(c.freq->text().toStdString()).value_or(0);
    if (freq < kMinHz || freq > kMaxHz)
        freq = b.freq;
    c.freq->setText(freqText(freq));
    const double q = clampQ(ParseLeadingDecimal(c.q->text().toStdString()));
    c.q->setText(qText(q));
    const double typed = ParseLeadingDecimal(c.gain->text().toStdString());
    // Typed gain is clamped to the slider's range, and the box is rewritten only when the clamp
    // changed it.
    const double gain = std::clamp(typed, gainLow(), gainHigh());
    if (gain != typed)
        c.gain->setText(gainText(gain));
    c.slider->setValue(static_cast<int>(std::lround(gain * 10)));
    LogWrite("freqValue(%d) ,qValue(%f) ,gainValue(%.1f)\n", freq, q, gain);
    // Nothing is stored or sent when every value is within 0.01 of the band and the band is
    // already enabled. A commit on a disabled band always enables it.
    if (freq == b.freq && std::abs(q - b.eqFactor) < 0.01 && std::abs(gain - b.eqGain) < 0.01 && b.enable)
        return;
    b.freq = freq;
    b.eqFactor = static_cast<float>(q);
    b.eqGain = static_cast<float>(gain);
    b.enable = 1;
    c.enable->setChecked(true);
    refreshCurve(i);
    send(i);
}

void CCustomEqWnd::SliderMoved(int i, int position)
{
    Column& c = mColumns[std::size_t(i)];
    EqBand& b = band(i);
    // The frequency and Q boxes are read as they stand, so an uncommitted edit in them goes out
    // with the slider move.
    const double gain = position / 10.0;
    c.gain->setText(gainText(gain));
    int freq = ParseFrequencyText(c.freq->text().toStdString()).value_or(b.freq);
    if (freq < kMinHz || freq > kMaxHz)
        freq = b.freq;
    b.freq = freq;
    b.eqFactor = static_cast<float>(clampQ(ParseLeadingDecimal(c.q->text().toStdString())));
    b.eqGain = static_cast<float>(gain);
    b.enable = 1;
    c.enable->setChecked(true);
    LogWrite("sliderValue (%.1f) ,freqValue(%d) ,qValue(%f) @band(%d)\n", gain, b.freq, double(b.eqFactor), i);
    refreshCurve(i);
    send(i);
}

void CCustomEqWnd::StepFreq(int i, bool up)
{
    LogWrite("SetEqFreqUp index(%d) up(%d)\n", i, up ? 1 : 0);
    QLineEdit* edit = mColumns[std::size_t(i)].freq;
    // The box's frequency is clamped to 20..20000; at either end, a step past it does nothing.
    const int f = std::clamp(ParseFrequencyText(edit->text().toStdString()).value_or(band(i).freq), kMinHz, kMaxHz);
    if ((up && f >= kMaxHz) || (!up && f <= kMinHz))
        return;
    // The stepped frequency is then committed like a typed one.
    edit->setText(freqText(LogFrequencyStep(f, up)));
    CommitEdits(i);
}

void CCustomEqWnd::StepQ(int i, bool up)
{
    LogWrite("SetEqQUp index(%d) up(%d)\n", i, up ? 1 : 0);
    QLineEdit* edit = mColumns[std::size_t(i)].q;
    const double q = ParseLeadingDecimal(edit->text().toStdString());
    // Within one step of a Q limit the key does nothing; any other result is still clamped before
    // it is committed.
    if ((up && q > kMaxQ - kQStep) || (!up && q < kMinQ + kQStep))
        return;
    edit->setText(qText(clampQ(q + (up ? kQStep : -kQStep))));
    CommitEdits(i);
}

void CCustomEqWnd::StepGain(int i, bool up)
{
    LogWrite("SetEqGainUp index(%d) up(%d)\n", i, up ? 1 : 0);
    QLineEdit* edit = mColumns[std::size_t(i)].gain;
    const double gain = ParseLeadingDecimal(edit->text().toStdString());
    // Gain uses a 0.01 margin; with a 12 dB top, a box showing 12.0 refuses the up key.
    if ((up && gain > gainHigh() - 0.01) || (!up && gain < gainLow() + 0.01))
        return;
    edit->setText(gainText(std::clamp(gain + (up ? kGainStep : -kGainStep), gainLow(), gainHigh())));
    CommitEdits(i);
}

void CCustomEqWnd::ToggleEnable(int i)
{
    LogWrite("OnEqEnable mEqIndex %d\n", i);
    Column& c = mColumns[std::size_t(i)];
    EqBand& b = band(i);
    // Switching off zeroes the slider and the box but keeps eqGain. For example, an enabled band
    // at 3.0 dB goes to 0 on screen and is sent as 0.
    if (b.enable && c.slider->value() != 0) {
        b.enable = 0;
        c.enable->setChecked(false);
        c.slider->setValue(0);
        c.gain->setText(gainText(0));
        send(i);
    } else if (!b.enable && std::lround(b.eqGain * 10) != c.slider->value()) {
        b.enable = 1;
        c.enable->setChecked(true);
        c.slider->setValue(static_cast<int>(std::lround(b.eqGain * 10)));
        c.gain->setText(gainText(b.eqGain));
        send(i);
    } else {
        // Nothing changed: the box shows the band as it is.
        c.enable->setChecked(b.enable && b.eqGain != 0);
    }
    // Every click redraws the curve with this band selected.
    refreshCurve(i);
}

void CCustomEqWnd::EqualizerCallback(int index, int cmd)
{
    LogWrite("%s cmd %d index %d\n", "CCustomEqWnd::EqualizerCallback", cmd, index);
    // Only command 0 with a valid band index is handled.
    if (cmd != 0 || index < 0 || index >= kBands)
        return;
    const DisplayBand shown = mCurve->band(index);
    EqBand& b = band(index);
    // A curve gain near zero counts as no gain change, so a move to 0 dB alone sends nothing. If
    // the frequency or Q also moved, the 0 dB gain is stored.
    const bool sameGain = std::abs(shown.gain - b.eqGain) < 0.01 || std::abs(shown.gain) < 0.001;
    // Q has to move by at least one 0.002 step to count as changed.
    if (shown.freq == b.freq && std::abs(shown.q - b.eqFactor) + 1e-6 < kQStep && sameGain && b.enable)
        return;
    b.freq = shown.freq;
    b.eqFactor = shown.q;
    b.eqGain = shown.gain;
    b.enable = 1;
    send(index);
    // The table is refreshed too, because this change came from the curve, not from the boxes.
    refreshTable();
    refreshCurve(index);
}

void CCustomEqWnd::ResetEq()
{
    LogWrite("on %s\n", "CCustomEqWnd::SetOutputEqReset");
    if (!mConfirm(QStringLiteral("${reset_all_eq_tips}")))
        return;
    for (int i = 0; i < kBands; ++i) {
        // Every band becomes a flat, enabled band at its third-octave frequency and is sent on its
        // own.
        band(i) = EqBand{0.0f, kResetQ, kThirdOctaveBands[i], 1, 0};
        send(i);
    }
    refreshTable();
    refreshCurve(-1);
}

void CCustomEqWnd::RestoreFactoryEq()
{
    LogWrite("on %s\n", "CCustomEqWnd::SetOutputEqRestore");
    if (!mConfirm(QStringLiteral("${restore_all_factory_eq_tips}")))
        return;
    const CustomEqData& factory = mManager.live().customEq;
    for (int i = 0; i < kBands; ++i) {
        // The factory table starts below 20 Hz, which no band can take.
        const int hz = std::clamp(factory.firstTable[std::size_t(i)], kMinHz, kMaxHz);
        const float db =
            std::clamp(static_cast<float>(factory.secondTable[std::size_t(i)]), float(gainLow()), float(gainHigh()));
        band(i) = EqBand{db, kResetQ, hz, 1, 0};
        send(i);
    }
    refreshTable();
    refreshCurve(-1);
}

// Finds the column whose box in the given row sent the notification, by sender or by object name;
// -1 when none did.
int CCustomEqWnd::columnOf(const Notification& n, QLineEdit* Column::*which) const
{
    for (int i = 0; i < kBands; ++i)
        if (n.sender == mColumns[std::size_t(i)].*which || n.name == (mColumns[std::size_t(i)].*which)->objectName())
            return i;
    return -1;
}

void CCustomEqWnd::moveFocus(const Notification& n, bool right)
{
    // Rows in the order frequency, Q, gain; past either end of a row the
    // walk goes on in the row before or after, round the three.
    QLineEdit* Column::*rows[] = {&Column::freq, &Column::q, &Column::gain};
    for (int r = 0; r < 3; ++r) {
        const int i = columnOf(n, rows[r]);
        if (i < 0)
            continue;
        int row = r;
        // Moving right from the last Q box goes to the first gain box; moving left from the first
        // frequency box goes to the last gain box.
        int next = i + (right ? 1 : -1);
        if (next >= kBands) {
            next = 0;
            row = (r + 1) % 3;
        } else if (next < 0) {
            next = kBands - 1;
            row = (r + 2) % 3;
        }
        QLineEdit* target = mColumns[std::size_t(next)].*rows[row];
        // A disabled target box is passed over in favour of that column's gain box.
        if (!target->isEnabled())
            target = mColumns[std::size_t(next)].gain;
        target->setFocus();
        return;
    }
}

void CCustomEqWnd::Notify(const Notification& n)
{
    const int fi = columnOf(n, &Column::freq);
    const int qi = columnOf(n, &Column::q);
    const int gi = columnOf(n, &Column::gain);
    // When more than one row matches, frequency comes before Q, and Q before gain.
    const int edited = fi >= 0 ? fi : qi >= 0 ? qi : gi;
    if (edited >= 0) {
        if (n.is(notify::kReturn) || n.is(notify::kKillFocus)) {
            CommitEdits(edited);
            return;
        }
        if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown)) {
            const bool up = n.is(notify::kValueChangedUp);
            fi >= 0 ? StepFreq(fi, up) : qi >= 0 ? StepQ(qi, up) : StepGain(gi, up);
            return;
        }
        if (n.is(notify::kValueChangedLeft) || n.is(notify::kValueChangedRight)) {
            moveFocus(n, n.is(notify::kValueChangedRight));
            return;
        }
        if (n.is(notify::kSetFocus)) {
            // Focusing a box selects its band on the curve without changing anything.
            refreshCurve(edited);
            return;
        }
    }
    // Positions announced while dragging are applied as well, so each drag step is sent to the
    // amplifier.
    if (n.nameStartsWith("eq_slider_") && (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged))) {
        const int i = n.index();
        if (i >= 0 && i < kBands)
            SliderMoved(i, n.value);
        return;
    }
    if (n.nameStartsWith("pt_enable_") && n.is(notify::kClick)) {
        const int i = n.index();
        if (i >= 0 && i < kBands)
            ToggleEnable(i);
        return;
    }
    // The enable box's own select notification is ignored; only clicks drive ToggleEnable, which
    // sets the box itself.
    if (n.nameStartsWith("pt_enable_") && n.is(notify::kSelectChanged))
        return;
    if (n.is(notify::kClick) && n.name == QLatin1String("btn_reset_eq")) {
        ResetEq();
        return;
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("btn_reset_custom_eq")) {
        RestoreFactoryEq();
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
