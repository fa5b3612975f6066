/*
 * Shows the karaoke settings: nine value rows, each a slider paired with a text box, plus the
 * howling-control checkbox. The constructor binds the rows from kRows and shows the values from
 * the manager's live scene. Every change, whether by slider, typed value, arrow step or checkbox,
 * goes through store, which sends it to the amplifier with KTV_Ctrl and copies it into the live
 * karaoke array. Notify routes each notification by control name, and the names of controls not
 * found are published in the missingControls property.
 */
#include "KtvWnd.h"

#include "CommandCodes.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "KaraokeParams.h"
#include "PanelNumbers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

// One row binds an item id to its control names and the printf format for the box, such as "%ddB"
// showing 12 as "12dB".
struct KaraokeRow {
    int item;
    const char* slider;
    const char* edit;
    const char* format;
};

// Rows are bound to mPairs by index, so the table must hold exactly kValueItems entries.
constexpr KaraokeRow kRows[CKtvWnd::kValueItems] = {
    {KTV_MIC_VOL, "slider_mic_volume", "edit_mic_volume", "%ddB"},
    {KTV_MUSIC_VOL, "slider_bgmusic_volume", "edit_bgmusic_volume", "%ddB"},
    {KTV_ECHO_LEVEL, "slider_echo_level", "edit_echo_level", "%ddB"},
    {KTV_ECHO_DELAY, "slider_echo_delay", "edit_echo_delay", "%dms"},
    {KTV_REVERB_LEVEL, "slider_reverb_level", "edit_reverb_level", "%d"},
    {KTV_REVERB_TIME, "slider_reverb_time", "edit_reverb_time", "%dms"},
    {KTV_VOICE_CHANGER, "slider_voice_changer", "edit_voice_changer", "%d"},
    {KTV_BASS_GAIN, "slider_bass", "edit_bass", "%d"},
    {KTV_TREBLE_GAIN, "slider_treble", "edit_treble", "%d"},
};

// Right at the end of a box moves along this ring, Left back along it.
constexpr const char* kFocusRing[] = {
    "edit_mic_volume", "edit_bgmusic_volume", "edit_voice_changer", "edit_treble",      "edit_bass",
    "edit_echo_level", "edit_echo_delay",     "edit_reverb_level",  "edit_reverb_time",
};

} // namespace

CKtvWnd::CKtvWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_KTV"), QStringLiteral("KtvWnd"), QStringLiteral("msgwnd")), mManager(manager)
{
    mHowling = mControls.get<QCheckBox>(QStringLiteral("option_howling_control"));
    for (std::size_t i = 0; i < mPairs.size(); ++i) {
        const KaraokeRow& row = kRows[i];
        mPairs[i] = {row.item, mControls.get<QSlider>(QLatin1String(row.slider)),
                     mControls.get<QLineEdit>(QLatin1String(row.edit)), row.format};
    }
    // Any control the layout lacks is listed here for inspection; the code below still
    // dereferences every pair's pointers.
    setProperty("missingControls", mControls.missing());

    const SenceConfig& live = manager.live();
    // The howling slot is used without the slot >= 0 check that store applies.
    mHowling->setChecked(live.karaoke[std::size_t(karaokeSlotOf(KTV_HOWLING))] != 0);
    for (const Pair& p : mPairs)
        showValue(p, live.karaoke[std::size_t(karaokeSlotOf(p.item))]);
}

// Linear search over the nine pairs; the first match wins.
const CKtvWnd::Pair* CKtvWnd::pairOf(int item) const
{
    for (const Pair& p : mPairs)
        if (p.item == item)
            return &p;
    return nullptr;
}

// A pair matches a notification from either of its two controls.
const CKtvWnd::Pair* CKtvWnd::pairNamed(const QString& name) const
{
    for (const Pair& p : mPairs)
        if (name == p.slider->objectName() || name == p.edit->objectName())
            return &p;
    return nullptr;
}

QSlider* CKtvWnd::slider(int item) const
{
    const Pair* p = pairOf(item);
    return p ? p->slider : nullptr;
}

QLineEdit* CKtvWnd::edit(int item) const
{
    const Pair* p = pairOf(item);
    return p ? p->edit : nullptr;
}

void CKtvWnd::showValue(const Pair& p, int value)
{
    p.edit->setText(QString::asprintf(p.format, value));
    p.slider->setValue(value);
}

void CKtvWnd::store(int item, int value)
{
    // The amplifier always gets the value; the live copy is updated only for items that have a
    // karaoke slot.
    mManager.link().KTV_Ctrl(item, value, false);
    const int slot = karaokeSlotOf(item);
    if (slot >= 0)
        mManager.live().karaoke[std::size_t(slot)] = value;
}

int CKtvWnd::typedValue(const Pair& p, int step) const
{
    // The leading whole number ("12dB" is 12); held to the slider in
    // floating point so that a long row of digits cannot overflow.
    const double typed = std::trunc(ParseLeadingDecimal(p.edit->text().toStdString())) + step;
    // Clamping in double keeps the conversion in int range. For example, "99999999999999999999"
    // with a slider maximum of 10 becomes 10, and "12dB" stepped up becomes 13 when the range
    // allows it.
    return static_cast<int>(std::clamp(typed, double(p.slider->minimum()), double(p.slider->maximum())));
}

void CKtvWnd::ApplyEdit(int item)
{
    const Pair* p = pairOf(item);
    if (!p)
        return;
    // Showing the value again reformats the box and moves the slider, so a typed "7" in the mic
    // row becomes "7dB".
    const int value = typedValue(*p, 0);
    showValue(*p, value);
    store(item, value);
}

void CKtvWnd::ApplySlider(int item)
{
    const Pair* p = pairOf(item);
    if (!p)
        return;
    // Notify has already set the slider to the announced value, so this reads the new position.
    const int value = p->slider->value();
    p->edit->setText(QString::asprintf(p->format, value));
    p->edit->setFocus();
    store(item, value);
}

void CKtvWnd::Step(int item, bool up)
{
    const Pair* p = pairOf(item);
    if (!p)
        return;
    // At an end the end is sent again: the amplifier hears the value the
    // panel shows, whatever it held before.
    const int value = typedValue(*p, up ? 1 : -1);
    showValue(*p, value);
    store(item, value);
}

void CKtvWnd::ApplyHowling()
{
    // The checkbox maps to 1 or 0.
    store(KTV_HOWLING, mHowling->isChecked() ? 1 : 0);
}

void CKtvWnd::walkFocus(const QString& from, bool forwards)
{
    constexpr int n = static_cast<int>(std::size(kFocusRing));
    for (int i = 0; i < n; ++i) {
        if (from != QLatin1String(kFocusRing[i]))
            continue;
        // Adding n-1 steps back without going negative; from index 0 going Left gives (0+8)%9 = 8,
        // "edit_reverb_time".
        const int next = (i + (forwards ? 1 : n - 1)) % n;
        // A ring name missing from the layout leaves focus where it is; a name not in the ring
        // does nothing at all.
        if (QLineEdit* target = control<QLineEdit>(QLatin1String(kFocusRing[next])))
            target->setFocus();
        return;
    }
}

void CKtvWnd::Notify(const Notification& n)
{
    // The checkbox is checked first, since it belongs to no pair.
    if (n.name == mHowling->objectName() && n.is(notify::kSelectChanged)) {
        ApplyHowling();
        return;
    }
    if (const Pair* p = pairNamed(n.name)) {
        const bool onEdit = n.name == p->edit->objectName();
        // Both slider notifications commit the value, so every position passed while dragging is
        // sent.
        if (!onEdit && (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged))) {
            // While dragged the slider announces a position before taking it.
            p->slider->setValue(n.value);
            ApplySlider(p->item);
            return;
        }
        // Return and leaving the box both commit the typed text.
        if (onEdit && (n.is(notify::kReturn) || n.is(notify::kKillFocus))) {
            ApplyEdit(p->item);
            return;
        }
        // Up and Down step the value by one.
        if (onEdit && (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))) {
            Step(p->item, n.is(notify::kValueChangedUp));
            return;
        }
        // Right and Left move focus along the ring instead of changing a value.
        if (onEdit && (n.is(notify::kValueChangedRight) || n.is(notify::kValueChangedLeft))) {
            walkFocus(n.name, n.is(notify::kValueChangedRight));
            return;
        }
    }
    // Anything not handled above, including other notifications from the paired controls, goes to
    // CModalWnd.
    CModalWnd::Notify(n);
}

} // namespace dravo
