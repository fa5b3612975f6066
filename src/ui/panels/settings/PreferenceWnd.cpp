/*
 * Binds the preference controls to EqualizerManager state. The two link check boxes write the
 * manager's flags directly, and the USB radio buttons go through editing().ApplyUsbOption. Each
 * speaker-guard family gets a row made of a frequency edit and a slope box. Every guard change
 * passes through setGuardLimit, which clamps the limit, updates the manager's copy, saves all
 * limits to the settings file when something changed, and redraws the row. The constructor fills
 * mGuardRows from kGuardFamilies by index, so both follow the same order.
 */
#include "PreferenceWnd.h"

#include "AppPaths.h"
#include "EditingRules.h"
#include "EditingRulesValues.h"
#include "EqualizerManager.h"
#include "Log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace dravo {

CPreferenceWnd::CPreferenceWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_PREFERENCE"), QStringLiteral("PreferenceWnd"), QStringLiteral("prefwnd")),
      mManager(manager)
{
    mLinkPhase = mControls.get<QCheckBox>(QStringLiteral("ch_link_phase"));
    mLinkMute = mControls.get<QCheckBox>(QStringLiteral("ch_link_mute"));
    mUsbUdp = mControls.get<QRadioButton>(QStringLiteral("ch_usb_udp"));
    mUsbScp = mControls.get<QRadioButton>(QStringLiteral("ch_usb_scp"));
    mLinkPhase->setChecked(manager.mLinkPhase);
    mLinkMute->setChecked(manager.mLinkMute);
    // The USB option is 0 or 1. Any other value leaves both radio buttons unchecked.
    mUsbUdp->setChecked(manager.mUsbUdpOrScp == 0);
    mUsbScp->setChecked(manager.mUsbUdpOrScp == 1);
    for (int i = 0; i < kGuardFamilyCount; ++i) {
        const std::string key(kGuardFamilies[i].key);
        GuardRow& row = mGuardRows[static_cast<std::size_t>(i)];
        row.family = kGuardFamilies[i].family;
        row.hz = mControls.get<QLineEdit>(QStringLiteral("guard_%1_hz").arg(QString::fromStdString(key)));
        row.slope = mControls.get<QComboBox>(QStringLiteral("guard_%1_slope").arg(QString::fromStdString(key)));
        showGuardLimit(row);
    }
}

// Matches by object name, so a notification from either control of a family finds that family's
// row. Null means the notification concerns something else.
CPreferenceWnd::GuardRow* CPreferenceWnd::guardRowOf(const Notification& n)
{
    for (GuardRow& row : mGuardRows)
        if (n.name == row.hz->objectName() || n.name == row.slope->objectName())
            return &row;
    return nullptr;
}

// The slope box lists 6 to 48 dB/oct: item i is slope code i + 1.
void CPreferenceWnd::showGuardLimit(const GuardRow& row)
{
    // The result of of() is used without a check, so every family in the rows must have a limit in
    // the manager.
    const HighPassLimit& limit = *mManager.guardLimits().of(row.family);
    row.hz->setText(QStringLiteral("%1Hz").arg(limit.minHz));
    // For example, slope code 3 selects item 2.
    row.slope->setCurrentIndex(limit.minSlope - 1);
}

void CPreferenceWnd::setGuardLimit(const GuardRow& row, HighPassLimit limit)
{
    limit.minHz = std::clamp(limit.minHz, kMinFrequencyHz, kMaxFrequencyHz);
    limit.minSlope = std::clamp(limit.minSlope, 1, kMaxCrossoverOrder);
    HighPassLimit& kept = *mManager.guardLimits().of(row.family);
    // When the clamped limit equals the kept one, nothing is logged or saved. The row is still
    // redrawn, which replaces unparsable or out-of-range typing with the kept value.
    if (limit != kept) {
        kept = limit;
        LogWrite("speaker guard: %s at least %d Hz, %d dB/oct\n", row.hz->objectName().toUtf8().constData(),
                 limit.minHz, limit.minSlope * kDbPerOctavePerSlope);
        if (!StoreSpeakerGuardLimits(paths::settingsFile(), mManager.guardLimits()))
            LogWrite("speaker guard limits not stored in %s\n", paths::settingsFile().c_str());
    }
    showGuardLimit(row);
}

void CPreferenceWnd::commitGuardHz(const GuardRow& row)
{
    HighPassLimit limit = *mManager.guardLimits().of(row.family);
    // Unparsable text keeps the old frequency, and the redraw in setGuardLimit then puts the old
    // text back.
    if (const auto typed = ParseFrequencyText(row.hz->text().toStdString()))
        limit.minHz = *typed;
    setGuardLimit(row, limit);
}

void CPreferenceWnd::Notify(const Notification& n)
{
    if (n.is(notify::kSelectChanged)) {
        if (n.name == QLatin1String("ch_link_phase")) {
            mManager.mLinkPhase = mLinkPhase->isChecked();
            LogWrite("m_pEqualizerManager->mLinkPhase %d\n", mManager.mLinkPhase ? 1 : 0);
            return;
        }
        if (n.name == QLatin1String("ch_link_mute")) {
            mManager.mLinkMute = mLinkMute->isChecked();
            LogWrite("m_pEqualizerManager->mLinkMute %d\n", mManager.mLinkMute ? 1 : 0);
            return;
        }
        if (n.name == QLatin1String("ch_usb_udp")) {
            // The checked state picks the option: a checked UDP button gives 0 and an unchecked
            // one gives 1, and the SCP branch below mirrors this.
            mManager.editing().ApplyUsbOption(mUsbUdp->isChecked() ? 0 : 1, true);
            return;
        }
        if (n.name == QLatin1String("ch_usb_scp")) {
            mManager.editing().ApplyUsbOption(mUsbScp->isChecked() ? 1 : 0, true);
            return;
        }
    }
    if (GuardRow* row = guardRowOf(n)) {
        // The kept limit is copied, so a step or a slope choice changes one field before
        // setGuardLimit clamps and stores it.
        HighPassLimit limit = *mManager.guardLimits().of(row->family);
        const bool onHz = n.name == row->hz->objectName();
        if (onHz && (n.is(notify::kReturn) || n.is(notify::kKillFocus))) {
            commitGuardHz(*row);
            return;
        }
        if (onHz && (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown))) {
            // The step starts from the kept frequency, not from text still being typed. Clamping
            // to the allowed range happens in setGuardLimit.
            limit.minHz = LogFrequencyStep(limit.minHz, n.is(notify::kValueChangedUp));
            setGuardLimit(*row, limit);
            return;
        }
        if (!onHz && n.is(notify::kItemSelect)) {
            // Item index to slope code is the inverse of showGuardLimit: item 0 gives code 1.
            limit.minSlope = n.value + 1;
            setGuardLimit(*row, limit);
            return;
        }
    }
    // Everything here has already been applied, so closing is agreeing; a
    // frequency still being typed counts as given.
    if (n.is(notify::kClick) && (n.name == QLatin1String("closebtn") || n.name == QLatin1String("confirm_btn"))) {
        // Every row's typed frequency is committed before closing, so text not yet confirmed by
        // Return or focus loss is not lost.
        for (const GuardRow& row : mGuardRows)
            commitGuardHz(row);
        Close(1);
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
