// The main window's rows of the message table. Replies and connection
// results that change the tuning state go to the tuning logic; the window
// shows boxes and the loading indicator itself.
#include "MainWnd.h"

#include "Connection.h"
#include "ConnectionText.h"
#include "EqualizerManager.h"
#include "Languages.h"
#include "LayoutRules.h"
#include "Log.h"
#include "MessageIds.h"
#include "MsgWnd.h"
#include "ProductInfo.h"
#include "QtManagerHost.h"
#include "TuneTools.h"
#include "menus/MenuCommand.h"

#include <string>

namespace dravo {
namespace {

// The longest firmware notice shown.
constexpr int kFirmwareNoticeMax = 1024;

// Shows `text` in a box with the tips title and a single confirm button, and passes back what
// ShowMsgBox returns.
int showNotice(QWidget* window, const QString& text)
{
    return ShowMsgBox(window, QStringLiteral("${tips}"), text, {QStringLiteral("${confirm}")}, 1);
}

} // namespace

// Looks the message id up in a fixed table first. A matching row runs that member and returns, so
// those ids never reach the tuning logic. Every other id goes to the manager, with the tune tools
// told what the live record was before.
void CMainWnd::HandleMessage(Message& message)
{
    struct Row {
        std::uint32_t id;
        void (CMainWnd::*handle)(Message&);
    };
    // The table is searched in order and the first matching id wins, so an id listed twice would
    // only ever reach its first row.
    static constexpr Row kRows[] = {
        {WM_MENU_ITEM_CLICK, &CMainWnd::onMenuItemClick},
        {WM_DEVICE_ABNORMAL, &CMainWnd::onDeviceAbnormal},
        {WM_DEVICE_REBOOT, &CMainWnd::onDeviceReboot},
        {WM_CONNECT_FAILED, &CMainWnd::onConnectFailed},
        {WM_CHECK_FORCE_UPDATE, &CMainWnd::onCheckForceUpdate},
        {WM_DSP_FW_NEWER, &CMainWnd::onFirmwareNewer},
        {WM_SHOW_LOADING, &CMainWnd::onShowLoading},
        {WM_HIDE_LOADING, &CMainWnd::onHideLoading},
        // Messages of the calibration, scene, memory and update windows.
        {WM_IRC_VALUE, &CMainWnd::onOtherWindowsMessage},
        {WM_IRC_PROGRESS, &CMainWnd::onOtherWindowsMessage},
        {WM_SCENE_DONE, &CMainWnd::onOtherWindowsMessage},
        {WM_SCENE_ID, &CMainWnd::onOtherWindowsMessage},
        {WM_MEMWR_VALUE, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_PROGRESS, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_OK, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_FAILED, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_LOAD_FAILED, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_MCU_STARTED, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_FLASH_STARTED, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_REPLUG, &CMainWnd::onOtherWindowsMessage},
        {WM_UPGRADE_BEGIN, &CMainWnd::onOtherWindowsMessage},
    };
    for (const Row& row : kRows) {
        if (row.id == message.id) {
            (this->*row.handle)(message);
            return;
        }
    }
    // What a reply changes is the amplifier's doing, not a step of the
    // user's; while a worker runs the record is not this thread's to copy.
    std::unique_ptr<SenceConfig> before;
    // With no tools, or with any worker running, no copy is taken and absorb is skipped for this
    // message.
    if (mTools && mHost->RunningWorkers() == 0)
        before = std::make_unique<SenceConfig>(mManager->live());
    mManager->HandleMessage(message);
    // absorb receives the live record as it was before the manager handled the message.
    if (before)
        mTools->absorb(*before);
    // The hook runs only for WM_CONNECTED, and only when the connection reports itself connected
    // after the manager handled it, so a connect that failed does not call it.
    if (message.id == WM_CONNECTED && mOptions.connected && mManager->connection().Connected())
        mOptions.connected();
}

void CMainWnd::onMenuItemClick(Message& message)
{
    // A record that is null or not a MenuCommand is dropped without a log line.
    const auto* command = dynamic_cast<const MenuCommand*>(message.record.get());
    if (!command)
        return;
    LogWrite("on menu click %s\n", command->name.c_str());
    OnMenuItem(*command);
}

void CMainWnd::onDeviceAbnormal(Message&)
{
    showNotice(this, QStringLiteral("${device_status_unnormal}"));
    // Opens the update window in its loader mode; this does nothing if an update window or the
    // forced-update window is already open.
    openFirmwareUpdate(true);
}

void CMainWnd::onDeviceReboot(Message&)
{
    // The loading indicator is hidden before the reboot notice is shown.
    mLoading.Hide();
    showNotice(this, QStringLiteral("${device_reboot}"));
}

void CMainWnd::onConnectFailed(Message&)
{
    showNotice(this, QStringLiteral("${device_connect_fail}"));
}

void CMainWnd::onCheckForceUpdate(Message&)
{
    offerForcedUpdate();
}

void CMainWnd::onFirmwareNewer(Message&)
{
    const SenceConfig& live = mManager->live();
    const std::string master = std::to_string(live.mainVersion);
    const std::string slave = std::to_string(live.slaveVersion);
    const std::string major = std::to_string(kInnerFirmwareMajor);
    const std::string minor = std::to_string(kInnerFirmwareMinor);
    const QString notice = GetText(QStringLiteral("${dsp_fw_new_tips}"));
    // The four numbers fill the placeholders in order: the live main version, the live slave
    // version, then the carried firmware's major and minor numbers.
    const std::string text = fillPlaceholders(notice.toStdString(), {master, slave, major, minor});
    showNotice(this, QString::fromStdString(text).left(kFirmwareNoticeMax));
}

void CMainWnd::onShowLoading(Message&)
{
    mLoading.Show();
}

void CMainWnd::onHideLoading(Message&)
{
    mLoading.Hide();
    // Hiding the indicator also sets the layout's current channel change back to 0.
    mManager->layout().SetCurChannelChange(0);
}

// These ids are listed only so that they stop here and do not go on to the tuning logic; nothing
// is done with them.
void CMainWnd::onOtherWindowsMessage(Message&) {}

} // namespace dravo
