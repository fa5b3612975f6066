#pragma once
// The karaoke panel: the howling suppression switch and nine values, each
// with a slider, a box and step keys. Every change goes to the amplifier at
// once (through the command worker) and into the live record; there is
// nothing to apply or undo. The values' ranges are the sliders' ends.
#include "ModalWnd.h"
#include "PanelControls.h"

#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QSlider;

namespace dravo {

class EqualizerManager;

class CKtvWnd : public CModalWnd {
    Q_OBJECT
public:
    // The nine values with a slider and a box, in the order of their item codes.
    static constexpr int kValueItems = 9;

    CKtvWnd(QWidget* owner, EqualizerManager& manager);

    // Item code 1..10 (3 is the howling switch, which has no pair).
    QSlider* slider(int item) const;
    QLineEdit* edit(int item) const;
    QCheckBox* howling() const { return mHowling; }

    void ApplyEdit(int item);
    void ApplySlider(int item);
    void Step(int item, bool up);
    void ApplyHowling();

protected:
    void Notify(const Notification& n) override;

private:
    struct Pair {
        int item = 0;
        QSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
        const char* format = "%d";
    };
    const Pair* pairOf(int item) const;
    const Pair* pairNamed(const QString& name) const;
    // The box's number plus `step`, held to the slider's range.
    int typedValue(const Pair& p, int step) const;
    void showValue(const Pair& p, int value);
    void store(int item, int value);
    void walkFocus(const QString& from, bool forwards);

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    QCheckBox* mHowling = nullptr;
    std::array<Pair, kValueItems> mPairs{};
};

} // namespace dravo
