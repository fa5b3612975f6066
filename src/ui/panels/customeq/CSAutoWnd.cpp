/*
 * Shows the amplifier's automatic channel setting and edits it. The constructor finds the controls
 * and fills them from the CsAutoSetting record that the manager owns. Each control notification
 * changes one field of that record, and the whole record is then sent through the device link. The
 * record is fetched from the manager on every use, and the window keeps only control pointers.
 * Notify ignores everything until the constructor has finished. Anything Notify does not claim
 * goes to CModalWnd.
 */
#include "CSAutoWnd.h"

#include "CsAutoSetting.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "Log.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace dravo {
namespace {

// The choices in the order of their bytes, with the words of their log lines.
constexpr const char* kChoiceNames[CsAutoSetting::kChoices][2] = {
    {"combo_mode", "mode"}, {"combo_front", "front"}, {"combo_surround", "surround"}, {"combo_subwoofer", "subwoofer"}};

// Slider positions per unit of a level.
constexpr double kLevelScale = 100.0;

} // namespace

CSAutoWnd::CSAutoWnd(QWidget* owner, EqualizerManager& manager)
    : CModalWnd(owner, QStringLiteral("XML_CS_AUTO"), QStringLiteral("CSAutoWnd"), QStringLiteral("csautownd")),
      mManager(manager), mConfirm(MessageBoxQuestion(this))
{
    for (int d = 0; d < CsAutoSetting::kFlags; ++d) {
        mFlags[std::size_t(d)] = mControls.get<QPushButton>("btn_auto_%d", d);
        mFlags[std::size_t(d)]->setCheckable(true);
    }
    // Levels use 100 positions per unit and show three decimals; a level of 0.25 sits at position
    // 25.
    for (int d = 0; d < CsAutoSetting::kValues; ++d)
        mLevels[std::size_t(d)] =
            ValuePairControl(mControls.get<QSlider>("slider_auto_%d", d), mControls.get<QLineEdit>("edit_auto_%d", d),
                             {kLevelScale, 1, false, "%.3f"});
    for (int c = 0; c < CsAutoSetting::kChoices; ++c)
        mChoices[std::size_t(c)] = mControls.get<QComboBox>(QLatin1String(kChoiceNames[c][0]));
    // Looked up only so that a layout lacking the restore button is reported; Notify matches its
    // click by name.
    mControls.get<QPushButton>(QStringLiteral("btn_restore_cs_auto"));
    setProperty("missingControls", mControls.missing());

    // The record is given the manager's scene id before it is first shown.
    record().setScene(manager.mSceneId);
    showRecord();
    // Set last, so notifications raised while showRecord fills the controls are not taken as edits
    // and sent back.
    mOpened = true;
}

CsAutoSetting& CSAutoWnd::record()
{
    return mManager.csAutoSetting();
}

void CSAutoWnd::showRecord()
{
    const CsAutoSetting& r = record();
    for (int d = 0; d < CsAutoSetting::kFlags; ++d)
        mFlags[std::size_t(d)]->setChecked(r.flag(d));
    for (int d = 0; d < CsAutoSetting::kValues; ++d)
        mLevels[std::size_t(d)].Show(r.value(d));
    for (int c = 0; c < CsAutoSetting::kChoices; ++c)
        mChoices[std::size_t(c)]->setCurrentIndex(r.choice(c));
}

void CSAutoWnd::send()
{
    // The whole record goes out on every change, whichever field changed; the span's fixed extent
    // ties it to kCsAutoSettingSize.
    mManager.link().CS_Auto_Setting_Ctrl(std::span<const std::uint8_t, kCsAutoSettingSize>(record().bytes), false);
}

void CSAutoWnd::RestoreCSAuto()
{
    LogWrite("on %s\n", "CSAutoWnd::RestoreCSAuto");
    // A declined question leaves the record, the controls and the amplifier as they were.
    if (!mConfirm(QStringLiteral("${restore_cs_auto}")))
        return;
    record().restoreDefaults();
    showRecord();
    send();
}

void CSAutoWnd::Notify(const Notification& n)
{
    if (!mOpened)
        return;
    CsAutoSetting& r = record();
    if (n.nameStartsWith("btn_auto_") && n.is(notify::kSelectChanged)) {
        const int d = n.index();
        // An out-of-range button index is dropped and does not fall through to the other handlers.
        if (d < 0 || d >= CsAutoSetting::kFlags)
            return;
        r.setFlag(d, n.value != 0);
        LogWrite("cs auto %d seleted %d\n", d, n.value != 0 ? 1 : 0);
        send();
        return;
    }
    // Each level pair checks whether the notification is its own, and the first pair that claims
    // it ends the search.
    for (int d = 0; d < CsAutoSetting::kValues; ++d) {
        const bool stepped = n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown);
        if (mLevels[std::size_t(d)].Handle(n, [&](double value, int) {
                r.setValue(d, static_cast<float>(value));
                // Step keys and direct slider or box edits write different log lines.
                if (stepped)
                    LogWrite("SetChVolumeUp %d \n", d);
                else
                    LogWrite("set auto %d slider to %.3f\n", d, value);
                send();
            }))
            return;
    }
    if (n.is(notify::kItemSelect)) {
        for (int c = 0; c < CsAutoSetting::kChoices; ++c) {
            // Combo boxes are matched by layout name, and n.value is used as the chosen index.
            if (n.name != QLatin1String(kChoiceNames[c][0]))
                continue;
            r.setChoice(c, n.value);
            LogWrite("set combo %s to %s index %d\n", kChoiceNames[c][1],
                     mChoices[std::size_t(c)]->itemText(n.value).toUtf8().constData(), n.value);
            send();
            return;
        }
    }
    if (n.is(notify::kClick) && n.name == QLatin1String("btn_restore_cs_auto")) {
        RestoreCSAuto();
        return;
    }
    // Notifications no branch claimed go to the base window.
    CModalWnd::Notify(n);
}

} // namespace dravo
