/*
 * Edits the power-off delay with a text field and a slider that mirror each other. Every change
 * goes through apply, which clamps to 0..kPowerOffDelayMaxMs and then updates the text, the
 * manager's live value, the device and the slider, in that order. The sink accepts this dialog's
 * replies but ignores them.
 */
#include "PowerOffDelayWnd.h"

#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "PanelNumbers.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace dravo {

CPowerOffDelayWnd::CPowerOffDelayWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_POWEROFF_DELAY"), QStringLiteral("PowerOffDelayWnd"), QStringLiteral("msgwnd")),
      mManager(manager)
{
    mValue = mControls.get<QLineEdit>(QStringLiteral("value_edt"));
    mSlider = mControls.get<QSlider>(QStringLiteral("slider_poweroff_delay"));
    // A live value outside the range is shown clamped here, but it is not written back until
    // something is applied.
    const int value = std::clamp(manager.live().powerOffDelay, 0, kPowerOffDelayMaxMs);
    mValue->setText(QString::asprintf("%d ms", value));
    mSlider->setValue(value);
    // The controller's replies come here while the dialog is open.
    mSink = std::make_unique<DialogSink>(this, manager.link(), Target::SmallDialog, [](Message&) {});
}

CPowerOffDelayWnd::~CPowerOffDelayWnd() = default;

void CPowerOffDelayWnd::apply(int value)
{
    value = std::clamp(value, 0, kPowerOffDelayMaxMs);
    mValue->setText(QString::asprintf("%d ms", value));
    mManager.live().powerOffDelay = value;
    mManager.link().Set_Power_Off_Time(value, false);
    mSlider->setValue(value);
}

void CPowerOffDelayWnd::commit()
{
    // Only the leading number counts, so "250 ms" gives 250, and a fraction is rounded to the
    // nearest millisecond.
    const int value = static_cast<int>(std::lround(ParseLeadingDecimal(mValue->text().toStdString())));
    LogWrite("on input threshold edit change to %d dB\n", std::clamp(value, 0, kPowerOffDelayMaxMs));
    apply(value);
}

void CPowerOffDelayWnd::Notify(const Notification& n)
{
    const bool onValue = n.name == QLatin1String("value_edt");
    if (n.name == QLatin1String("slider_poweroff_delay") &&
        (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged))) {
        LogWrite("on input threshold slider change to %d dB\n", n.value);
        apply(n.value);
        return;
    }
    // Losing focus commits the field, and so does focus leaving any "box_edit_" control.
    if ((onValue && n.is(notify::kReturn)) || (n.is(notify::kKillFocus) && (onValue || n.nameStartsWith("box_edit_")))) {
        commit();
        return;
    }
    if (onValue && (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))) {
        // The arrows step 1 ms from the text shown. For example, 0 stepped down gives -1, which
        // apply clamps back to 0.
        const int now = static_cast<int>(std::lround(ParseLeadingDecimal(mValue->text().toStdString())));
        apply(now + (n.is(notify::kValueChangedUp) ? 1 : -1));
        return;
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("confirm_btn")) {
        commit();
        Close(1);
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
