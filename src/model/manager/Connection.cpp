#include "Connection.h"
#include "AppPaths.h"
#include "ConnectionFirmware.h"
#include "ConnectionText.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "Log.h"
#include "MessageIds.h"
#include "ProductInfo.h"
#include "UpgradeStatus.h"
#include "ValueIntake.h"

#include <system_error>
#include <utility>

namespace dravo {
namespace {

// How often a lost device is tried again.
constexpr int kReconnectIntervalMs = 2000;

void post(EqualizerManager& m, std::uint32_t id)
{
    Message message;
    message.id = id;
    m.host().post(std::move(message));
}

} // namespace

Connection::Connection(EqualizerManager& manager) : m(manager) {}

Connection::~Connection() = default;

bool Connection::HandleMessage(Message& message)
{
    switch (message.id) {
    case WM_CONNECTED:
        OnConnected();
        return true;
    case WM_DISCONNECTED:
        DisconnectDevice();
        return true;
    case WM_DEVICE_NAME_EDITED:
        m.ctl("edit_device_name").setVisible(false);
        return true;
    case WM_DEVICE_LOST:
        DeviceLost(static_cast<int>(message.wParam));
        return true;
    case WM_UNSENT_CHANGES:
        if (mState.load() == ConnectionState::Disconnected)
            showButtonState(ConnectionState::Disconnected);
        return true;
    default:
        return false;
    }
}

bool Connection::Connected() const
{
    return mState.load() == ConnectionState::Connected && m.link().IsConnected();
}

// While the firmware is being replaced the device must not be opened,
// closed or read by anyone but the upgrade.
bool Connection::upgrading() const
{
    const std::int32_t status = m.link().State().sysUpgStatus.load();
    return status == UPG_STATUS_MCU_LOADED || status == UPG_START;
}

bool Connection::presenceFile(const char* name) const
{
    if (mSwitchDirectory.empty())
        return paths::presenceSwitch(name);
    std::error_code error;
    return std::filesystem::exists(mSwitchDirectory / name, error);
}

void Connection::ConnectDevice(bool showFailure)
{
    LogWrite("ConnectDevice\n");
    if (upgrading()) {
        LogWrite("sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    DeviceLink& link = m.link();
    const bool quiet = std::exchange(mQuietAttempt, false);
    if (link.IsConnected()) {
        // The user chose to be disconnected: no automatic reconnection.
        mReconnecting = false;
        m.host().killTimer(RECONNECT_TIMER);
        DisconnectDevice();
        return;
    }

    link.OpenHIDDevice(link.Devices().Selected().path);
    if (!link.IsConnected()) {
        LogWrite("Can not conect usb devices, please connect devices again!\n");
        if (showFailure)
            m.host().showMessage("${tips}", "${device_connect_fail}", {"${confirm}"});
        showButtonState(ConnectionState::Disconnected);
        return;
    }

    if (mWindows.closeLoaderUpdateWindow)
        mWindows.closeLoaderUpdateWindow();
    if (mWindows.closeMixerWindow)
        mWindows.closeMixerWindow();
    LogWrite("Connect OK！\n");
    showButtonState(ConnectionState::Reading);

    if (!presenceFile("noForceUpdate.ini") && mForceUpdateActive && mWindows.continueForcedUpdate) {
        // The forced update asked for the replug; it reads the device itself.
        showButtonState(ConnectionState::Connected);
        if (mWindows.continueForcedUpdate())
            return;
        showButtonState(ConnectionState::Reading);
    }

    link.DisableCmdCtrl();
    const std::optional<bool> sendPage = askSendPage();
    if (!sendPage) {
        // Neither: the page keeps its changes and the device stays unused
        // until the user connects again.
        mReconnecting = false;
        m.host().killTimer(RECONNECT_TIMER);
        DisconnectDevice();
        return;
    }
    post(m, WM_SHOW_LOADING);

    // Sending the page's tune replaces whatever was remembered for the device.
    auto& profiles = link.Devices().DeviceProfiles();
    const auto remembered = profiles.find(link.Devices().Selected().name);
    const SenceConfig* record = remembered != profiles.end() && !*sendPage
                                    ? std::any_cast<SenceConfig>(&remembered->second)
                                    : nullptr;
    if (record)
        m.live() = *record;
    LogWrite("profile exist = %d\n", record ? 1 : 0);

    if (record)
        m.host().startWorker("SetCurProfileThread", [this] { rememberedProfileThread(); });
    else
        m.host().startWorker("Read mcu value thread",
                             [this, quiet, send = *sendPage] { readDeviceThread(quiet, send); });
}

std::optional<bool> Connection::askSendPage()
{
    if (!m.link().HasUnsentChanges())
        return false;
    if (!mTuneSender) {
        LogWrite("offline changes are replaced by the amplifier's values (nothing can send them)\n");
        return false;
    }
    LogWrite("offline changes: asking what to do\n");
    mAsking = true;
    const int choice = m.host().askChoice("${tips}", "${offline_changes_tips}", "${offline_send_page}",
                                          "${offline_read_device}");
    mAsking = false;
    LogWrite("offline changes: choice %d\n", choice);
    switch (choice) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

void Connection::readDeviceThread(bool quiet, bool sendPage)
{
    LogWrite("Read mcu value thread start!\n");
    ManagerHost& host = m.host();
    const int answered = handshake();
    if (answered == -1) {
        post(m, WM_HIDE_LOADING);
        if (!quiet)
            post(m, WM_CONNECT_FAILED);
        post(m, WM_DISCONNECTED);
        host.runOnUiThread([this] { m.live().model = -1; });
        return;
    }
    if (answered == 1) {
        if (sendPage) {
            LogWrite("sending the page's tune to the amplifier\n");
            mTuneSender();
        } else {
            readAll();
        }
    }

    // Posted replies and calls onto the user-interface thread run in the
    // order they were made, so once this call has run, every reply of the
    // read (the handshake's included) is in the live record: no pause for
    // them to arrive is needed.
    host.runOnUiThread([this] {
        for (int c = 0; c < kOutputCount; ++c)
            m.UpdateChannelCurve(c);
        m.intake().UpdateEqualizer(-1);
    });
    post(m, WM_CONNECTED);
    post(m, WM_HIDE_LOADING);
    LogWrite("Read mcu value thread end!\n");

    if (m.link().State().mcuIsNormalMode.load() != 1)
        return;
    // What the handshake reply left in the live record, read where it is written.
    int model = -1;
    int master = 0;
    int slave = 0;
    host.runOnUiThread([&] {
        model = m.live().model;
        master = m.live().mainVersion;
        slave = m.live().slaveVersion;
    });
    checkFirmwareVersion(model, master, slave);
}

void Connection::checkFirmwareVersion(int model, int master, int slave)
{
    if (model != kModelId) {
        post(m, WM_HIDE_LOADING);
        m.host().runOnUiThread([this] {
            DisconnectDevice();
            m.live().model = -1;
        });
        return;
    }
    switch (compareWithPackagedFirmware(master, slave)) {
    case FirmwareAge::Same:
        break;
    case FirmwareAge::Newer:
        post(m, WM_DSP_FW_NEWER);
        break;
    case FirmwareAge::Older:
        if (!presenceFile("noForceUpdate.ini"))
            post(m, WM_CHECK_FORCE_UPDATE);
        break;
    }
}

void Connection::rememberedProfileThread()
{
    LogWrite("SetCurProfileThread start!\n");
    m.host().runOnUiThread([this] { m.intake().SetReadProfileToView(); });
    post(m, WM_CONNECTED);
    post(m, WM_HIDE_LOADING);
    LogWrite("SetCurProfileThread end!\n");
}

void Connection::OnConnected()
{
    LogWrite("OnConnected\n");
    if (upgrading() || m.link().State().mcuIsNormalMode.load() != 1)
        return;
    if (!m.link().IsConnected() || m.live().model == -1) {
        DisconnectDevice();
        return;
    }
    // The page and the amplifier agree now, whichever way they were made to.
    m.link().ClearUnsentChanges();
    mReconnecting = false;
    m.host().killTimer(RECONNECT_TIMER);
    showButtonState(ConnectionState::Connected);
    m.link().EnableCmdCtrl();
    m.intake().UpdateEqualizer(-1);
}

void Connection::DisconnectDevice()
{
    LogWrite("DisconnectDevice\n");
    if (upgrading()) {
        LogWrite("sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    closeDevice(true);
}

void Connection::closeDevice(bool announce)
{
    if (mWindows.closeMixerWindow)
        mWindows.closeMixerWindow();
    if (mWindows.closeCalibrationWindow)
        mWindows.closeCalibrationWindow();
    m.link().DisableCmdCtrl();
    m.link().CloseHIDDevice(announce);
    showButtonState(ConnectionState::Disconnected);
    m.live().model = -1;
}

void Connection::DevicePlugin(const std::string& path)
{
    LogWrite("DevicePlugin\n");
    if (upgrading()) {
        LogWrite("sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    UpdateDeviceList();
    const bool open = m.link().IsConnected();
    if (open && IsSelectedDeviceInList()) {
        UpdateSelectDeviceIndex();
        return;
    }
    // A handle still open on a device that has left would make the connect
    // below a disconnect; close it so the arrived device is connected.
    if (open)
        DisconnectDevice();
    SelectDevice(path);
    ConnectDevice(false);
}

void Connection::DevicePlugOut()
{
    LogWrite("DevicePlugOut\n");
    if (upgrading()) {
        LogWrite("sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    UpdateDeviceList();
    const bool selectedListed = IsSelectedDeviceInList();
    if (selectedListed) {
        UpdateSelectDeviceIndex();
        return;
    }
    if (!m.link().IsConnected()) {
        SelectFirstDevice();
        return;
    }
    const std::string previousName = m.link().Devices().Selected().name;
    DisconnectDevice();
    SelectFirstDevice();
    showPlugOutMessage(previousName);
}

void Connection::showPlugOutMessage(const std::string& deviceName)
{
    if (mForceUpdateActive || mFirmwareUpdateOpen)
        return;
    const std::string text = fillPlaceholders(m.tr("${device_plugout}"), {deviceName});
    m.host().startWorker("DisconnectMsgThread", [this, text] {
        LogWrite("DisconnectMsgThread start!\n");
        m.host().showMessage("${tips}", text, {"${confirm}"});
        LogWrite("DisconnectMsgThread end!\n");
    });
}

void Connection::DeviceLost(int handleNumber)
{
    LogWrite("DeviceLost\n");
    if (upgrading()) {
        LogWrite("sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    DeviceLink& link = m.link();
    // Already closed (a removal event came first) or opened anew since.
    if (!link.IsConnected() || link.HandleNumber() != handleNumber)
        return;
    const std::string previousName = link.Devices().Selected().name;
    // An automatic attempt that failed again is no news to the user.
    const bool alreadyReported = mReconnecting && mState.load() != ConnectionState::Connected;
    // A device that does not answer is not told that the tool is leaving.
    closeDevice(false);
    UpdateDeviceList();
    if (IsSelectedDeviceInList())
        UpdateSelectDeviceIndex();
    else
        SelectFirstDevice();
    startReconnecting();
    if (!alreadyReported)
        showPlugOutMessage(previousName);
}

void Connection::startReconnecting()
{
    mReconnecting = true;
    m.host().startTimer(RECONNECT_TIMER, kReconnectIntervalMs);
}

bool Connection::OnTimer(int id)
{
    if (id != RECONNECT_TIMER)
        return false;
    if (!mReconnecting || Connected()) {
        m.host().killTimer(RECONNECT_TIMER);
        return true;
    }
    // A question on the screen or a connection under way: look again later.
    if (!mAsking && !upgrading() && !m.link().IsConnected()) {
        if (!IsSelectedDeviceInList()) {
            UpdateDeviceList();
            SelectFirstDevice();
        }
        if (!m.link().Devices().Selected().path.empty()) {
            LogWrite("trying the lost device again\n");
            mQuietAttempt = true;
            ConnectDevice(false);
            mQuietAttempt = false;
        }
    }
    if (mReconnecting && !Connected())
        m.host().startTimer(RECONNECT_TIMER, kReconnectIntervalMs);
    return true;
}

void Connection::ResetMcuFactoryDefault()
{
    LogWrite("EqualizerManager::ResetMcuFactoryDefault\n");
    // The menu item is disabled without a device, but the menu may have been
    // opened before the device left.
    if (!m.link().IsConnected())
        return;
    if (m.host().showMessage("${tips}", "${factory_default_tips}", {}) != 1)
        return;
    post(m, WM_SHOW_LOADING);
    m.host().startWorker("Factory default thread", [this] {
        LogWrite("Factory default thread start!\n");
        m.link().Factory_Default_Ctrl();
        post(m, WM_DEVICE_REBOOT);
        LogWrite("Factory default thread end!\n");
    });
}

} // namespace dravo
