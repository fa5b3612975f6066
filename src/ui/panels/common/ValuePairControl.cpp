/*
 * Implements the slider-and-box pair. A position maps to a value, and back, through the window's
 * own functions, or through a ValuePair built from the slider's range and the look when those
 * functions are empty. Handle sends a notification to slider, edit-box or step-key handling. Each
 * of those paths updates the other control and ends by calling Changed with the value and the
 * position.
 */
#include "ValuePairControl.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dravo {

ValuePairControl::ValuePairControl(QSlider* slider, QLineEdit* edit, PairLook look, ToValue toValue,
                                   ToPosition toPosition)
    : mSlider(slider), mEdit(edit), mLook(look), mToValue(std::move(toValue)), mToPosition(std::move(toPosition))
{
}

ValuePair ValuePairControl::pair() const
{
    // Built anew on each call from the slider's current range, so a range set after construction
    // is used.
    return ValuePair{mSlider->minimum(), mSlider->maximum(), mLook.scale, mLook.step, mLook.snapToStep};
}

double ValuePairControl::ValueOf(int position) const
{
    return mToValue ? mToValue(position) : pair().valueOf(position);
}

int ValuePairControl::PositionOf(double value) const
{
    const int position = mToPosition ? mToPosition(value) : pair().positionOf(value);
    // A custom ToPosition result is clamped to the slider's range as well.
    return std::clamp(position, mSlider->minimum(), mSlider->maximum());
}

QString ValuePairControl::Text(double value) const
{
    // A format with %d gets the value rounded to an int, because passing a double to %d is
    // undefined; 2.6 with "%dms" shows "3ms".
    if (std::strstr(mLook.format, "%d"))
        return QString::asprintf(mLook.format, static_cast<int>(std::lround(value)));
    return QString::asprintf(mLook.format, value);
}

void ValuePairControl::Show(double value)
{
    mEdit->setText(Text(value));
    mSlider->setValue(PositionOf(value));
}

void ValuePairControl::fromSlider(int position, const Changed& changed)
{
    const double value = ValueOf(position);
    mEdit->setText(Text(value));
    mEdit->update();
    changed(value, position);
}

void ValuePairControl::fromEdit(const Changed& changed)
{
    const double typed = ParseLeadingDecimal(mEdit->text().toStdString());
    const double low = ValueOf(mSlider->minimum());
    const double high = ValueOf(mSlider->maximum());
    // The range's ends as values; min and max keep the clamp valid even when the lowest position
    // maps to the larger value.
    double value = std::clamp(typed, std::min(low, high), std::max(low, high));
    const int position = PositionOf(value);
    // With the default mapping and a scale of 10, a typed 2.37 lands on position 24 and is kept as
    // 2.4.
    if (mKeepPositionValue)
        value = ValueOf(position);
    // An in-range value that was not adjusted keeps the user's own text in the box.
    if (value != typed || mKeepPositionValue)
        mEdit->setText(Text(value));
    mSlider->setValue(position);
    changed(value, position);
}

void ValuePairControl::step(bool up, const Changed& changed)
{
    const int now = mSlider->value();
    const int next = pair().stepped(now, up);
    // When stepping does not move the position, nothing is reported.
    if (next == now)
        return;
    mSlider->setValue(next);
    fromSlider(next, changed);
}

bool ValuePairControl::Handle(const Notification& n, const Changed& changed)
{
    if (!mSlider || !mEdit)
        return false;
    // Matching on sender or object name lets notifications that carry only a name reach the pair.
    const bool onSlider = n.sender == mSlider || n.name == mSlider->objectName();
    const bool onEdit = n.sender == mEdit || n.name == mEdit->objectName();
    if (!onSlider && !onEdit)
        return false;
    // Step keys on either control move the slider.
    if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown)) {
        step(n.is(notify::kValueChangedUp), changed);
        return true;
    }
    if (onSlider && (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged))) {
        // While dragged the slider announces a position before taking it.
        fromSlider(n.value, changed);
        return true;
    }
    if (onEdit && (n.is(notify::kReturn) || n.is(notify::kKillFocus))) {
        fromEdit(changed);
        return true;
    }
    return false;
}

} // namespace dravo
