/*
 * Declares the delay dialog: its text field and slider from the layout, the sink that takes device
 * replies while it is open, and the helpers that clamp, show and send a new value.
 */
#pragma once
// How long the amplifier stays on after its remote line drops, 0..1000 ms.
#include "DialogSink.h"
#include "ModalWnd.h"
#include "PanelControls.h"

#include <memory>

class QLineEdit;
class QSlider;

namespace dravo {

class EqualizerManager;

// Upper bound used by apply and the constructor.
inline constexpr int kPowerOffDelayMaxMs = 1000;

class CPowerOffDelayWnd : public CModalWnd {
    Q_OBJECT
public:
    CPowerOffDelayWnd(QWidget* owner, EqualizerManager& manager);
    ~CPowerOffDelayWnd() override;

    QLineEdit* valueEdit() const { return mValue; }
    QSlider* slider() const { return mSlider; }

protected:
    void Notify(const Notification& n) override;

private:
    void apply(int value);
    void commit();

    EqualizerManager& mManager;
    PanelControls mControls{*this};
    QLineEdit* mValue = nullptr;
    QSlider* mSlider = nullptr;
    std::unique_ptr<DialogSink> mSink;
};

} // namespace dravo
