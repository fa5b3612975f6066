/*
 * Shows the threshold, attack and release of every output's compressor side by side, with an
 * on/off box for each output. Controls are looked up by name, with the output number as a suffix.
 * Each slider-and-edit pair writes its value into the live record and sends that one output's
 * three settings, while the on/off boxes go through the editing rules instead. The left and right
 * arrow notifications move between edit boxes rather than changing values.
 */
#include "CompressorsOnWnd.h"

#include "DeviceLink.h"
#include "EditingRules.h"
#include "EqualizerManager.h"
#include "Log.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

namespace dravo {
namespace {

struct RowLook {
    const char* part;  // "slider_<part>_<channel>" / "edit_<part>_<channel>"
    PairLook look;
    const char* unit;
};

// Entries are indexed by Row, so their order must stay Threshold, Attack, Release; the unit
// appears only in log lines.
constexpr RowLook kRows[CCompressorsOnWnd::RowCount] = {
    {"threshold", {10.0, 1, true, "%.1fdB"}, "dB"},
    {"attack_time", {1.0, 10, true, "%dms"}, "ms"},
    {"release_time", {1.0, 100, true, "%dms"}, "ms"},
};

} // namespace

CCompressorsOnWnd::CCompressorsOnWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_COMPRESSORS_ON"), QStringLiteral("CompressorsOnWnd"),
                QStringLiteral("compressorsonwnd")),
      mManager(manager)
{
    const SenceConfig& s = manager.live();
    for (int c = 0; c < kOutputCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        mColumns[i] = mControls.get<QLabel>("column_%d", c);
        mEnable[i] = mControls.get<QCheckBox>("box_enable_%d", c);
        mEnable[i]->setChecked(s.channels[i].compressorOn != 0);
        const CompressorSettings& comp = s.compressor[i];
        const double values[RowCount] = {comp.threshold, static_cast<double>(comp.attack),
                                         static_cast<double>(comp.release)};
        for (int r = 0; r < RowCount; ++r) {
            const RowLook& row = kRows[r];
            ValuePairControl& p = mPairs[static_cast<std::size_t>(r)][i];
            p = ValuePairControl(mControls.get<QSlider>(QString::asprintf("slider_%s_%d", row.part, c)),
                                 mControls.get<QLineEdit>(QString::asprintf("edit_%s_%d", row.part, c)), row.look);
            p.Show(values[r]);
        }
    }
}

// Writes the value into the output's stored compressor, then sends threshold, attack and release
// for that single output as one setting over the range channel to channel. RowCount stores and
// sends nothing.
void CCompressorsOnWnd::store(Row row, int channel, double value)
{
    SenceConfig& s = mManager.live();
    CompressorSettings& comp = s.compressor[static_cast<std::size_t>(channel)];
    switch (row) {
    case Threshold: comp.threshold = static_cast<float>(value); break;
    case Attack: comp.attack = static_cast<std::int32_t>(std::lround(value)); break;
    case Release: comp.release = static_cast<std::int32_t>(std::lround(value)); break;
    case RowCount: return;
    }
    LogWrite("SetSlider %g %s\n", value, kRows[row].unit);
    const CompressorSetting2 setting{comp.threshold, comp.attack, static_cast<std::uint32_t>(comp.release)};
    mManager.link().Compressor_Ctrl2(s.sceneId, s.source, channel, channel, {&setting, 1}, false);
}

// Left and right walk the boxes of one row across the outputs and wrap into
// the next or previous row.
void CCompressorsOnWnd::moveFocus(Row row, int channel, bool right)
{
    int r = row;
    int c = channel + (right ? 1 : -1);
    if (c >= kOutputCount) {
        c = 0;
        // Past the last output the walk wraps to output 0 of the next row, and from Release back
        // to Threshold, since (2 + 1) % 3 is 0.
        r = (r + 1) % RowCount;
    } else if (c < 0) {
        c = kOutputCount - 1;
        // Before output 0 it wraps to the last output of the previous row. Adding RowCount keeps
        // the modulo from going negative, so Threshold goes to Release, since (0 + 3 - 1) % 3 is
        // 2.
        r = (r + RowCount - 1) % RowCount;
    }
    QLineEdit* edit = pair(static_cast<Row>(r), c).edit();
    edit->setFocus();
    edit->selectAll();
}

void CCompressorsOnWnd::Notify(const Notification& n)
{
    if (n.is(notify::kSelectChanged) && n.nameStartsWith("box_enable_")) {
        const int c = n.index();
        // The output comes from the box's name; an index outside the outputs is ignored but still
        // ends the notification here.
        if (c >= 0 && c < kOutputCount)
            mManager.editing().SetCompressorOn(c, mEnable[static_cast<std::size_t>(c)]->isChecked());
        return;
    }
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < kOutputCount; ++c) {
            ValuePairControl& p = pair(static_cast<Row>(r), c);
            // Every pair is searched for the sender; a notification from none of them falls
            // through to the base window.
            if (n.sender != p.edit() && n.sender != p.slider())
                continue;
            // Left and right only move the focus and never reach Handle, so they change no value.
            if (n.is(notify::kValueChangedLeft) || n.is(notify::kValueChangedRight)) {
                moveFocus(static_cast<Row>(r), c, n.is(notify::kValueChangedRight));
                return;
            }
            if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))
                LogWrite("SetSliderUp %s\n", kRows[r].unit);
            if (p.Handle(n, [&](double value, int) { store(static_cast<Row>(r), c, value); }))
                return;
        }
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
