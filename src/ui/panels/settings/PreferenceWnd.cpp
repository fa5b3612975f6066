#include "PreferenceWnd.h"

#include "EditingRules.h"
#include "EqualizerManager.h"
#include "Log.h"

#include <QCheckBox>
#include <QRadioButton>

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
    mUsbUdp->setChecked(manager.mUsbUdpOrScp == 0);
    mUsbScp->setChecked(manager.mUsbUdpOrScp == 1);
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
            mManager.editing().ApplyUsbOption(mUsbUdp->isChecked() ? 0 : 1, true);
            return;
        }
        if (n.name == QLatin1String("ch_usb_scp")) {
            mManager.editing().ApplyUsbOption(mUsbScp->isChecked() ? 1 : 0, true);
            return;
        }
    }
    // Everything here has already been applied, so closing is agreeing.
    if (n.is(notify::kClick) && n.name == QLatin1String("closebtn")) {
        Close(1);
        return;
    }
    CModalWnd::Notify(n);
}

} // namespace dravo
