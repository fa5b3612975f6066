#pragma once
// A slider with an edit box beside it, worked by the panels' one set of
// rules: moving the slider shows the value in the box; a value typed and
// committed is held to the slider's range and moves the slider; the step
// keys move the slider by its step. Each change is handed to the window,
// which stores and sends it.
#include "Notification.h"
#include "PanelNumbers.h"

#include <QString>

#include <functional>

class QLineEdit;
class QSlider;

namespace dravo {

struct PairLook {
    double scale = 1.0;          // slider positions per unit (linear pairs)
    int step = 1;                // positions per step key
    bool snapToStep = false;     // step keys land on multiples of the step
    const char* format = "%d";   // how the box shows the value ("%.1fdB", "%dms")
};

class ValuePairControl {
public:
    // The value a position stands for, and the position of a typed value
    // (already held to the range). Empty: value = position / scale and
    // position = value × scale, rounded.
    using ToValue = std::function<double(int position)>;
    using ToPosition = std::function<int(double value)>;
    using Changed = std::function<void(double value, int position)>;

    ValuePairControl() = default;
    ValuePairControl(QSlider* slider, QLineEdit* edit, PairLook look, ToValue toValue = {}, ToPosition toPosition = {});

    // Typed values are shown and kept as the value of the position they
    // land on (a pair whose positions are coarse steps).
    void keepPositionValue(bool on) { mKeepPositionValue = on; }

    // Shows a model value: the box its text, the slider its position.
    void Show(double value);
    // Handles the notification when it is about this pair; false otherwise.
    bool Handle(const Notification& n, const Changed& changed);

    QSlider* slider() const { return mSlider; }
    QLineEdit* edit() const { return mEdit; }
    QString Text(double value) const;
    double ValueOf(int position) const;
    int PositionOf(double value) const;

private:
    void fromSlider(int position, const Changed& changed);
    void fromEdit(const Changed& changed);
    void step(bool up, const Changed& changed);
    ValuePair pair() const;

    QSlider* mSlider = nullptr;
    QLineEdit* mEdit = nullptr;
    PairLook mLook;
    ToValue mToValue;
    ToPosition mToPosition;
    bool mKeepPositionValue = false;
};

} // namespace dravo
