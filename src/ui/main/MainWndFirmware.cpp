// The main window's side of firmware updates: the update window from the
// option menu or for an amplifier in its loader, and the offer of the
// firmware the program carries to an older amplifier.
#include "MainWnd.h"

#include "AppPaths.h"
#include "Connection.h"
#include "ConnectionText.h"
#include "DeviceLink.h"
#include "DownloadTool.h"
#include "EqualizerManager.h"
#include "ForceUpdateWnd.h"
#include "Languages.h"
#include "Log.h"
#include "MsgWnd.h"
#include "PackagedFirmware.h"
#include "ProductInfo.h"
#include "UpdateFwWnd.h"

#include <cstdlib>
#include <filesystem>

namespace dravo {
namespace {

constexpr int kOfferTextMax = 1024;

} // namespace

void CMainWnd::wireFirmwareWindows()
{
    ConnectionWindows& windows = mManager->connection().Windows();
    // A reconnection closes the window opened for a device in its loader,
    // unless an upgrade in it is still writing.
    windows.closeLoaderUpdateWindow = [this] {
        if (mUpdateWnd && mUpdateWndForLoader && !mUpdateWnd->Running())
            mUpdateWnd->Close(0);
    };
    windows.continueForcedUpdate = [this] {
        if (!mForceWnd)
            return false;
        mForceWnd->ContinueAfterReconnect();
        return true;
    };
}

bool CMainWnd::refuseCloseForFirmware()
{
    const bool running = (mUpdateWnd && mUpdateWnd->Running()) || (mForceWnd && mForceWnd->Running());
    if (!running)
        return false;
    LogWrite("close refused: a firmware update is running\n");
    ShowMsgBox(this, QStringLiteral("${tips}"), QStringLiteral("${update_running}"), {QStringLiteral("${confirm}")}, 1);
    return true;
}

void CMainWnd::openFirmwareUpdate(bool forLoader)
{
    if (mUpdateWnd || mForceWnd)
        return;
    Connection& connection = mManager->connection();
    connection.SetFirmwareUpdateOpen(true);
    CUpdateFwWnd wnd(this, *mLink);
    wnd.SetDevicePath(mLink->Devices().Selected().path);
    mUpdateWnd = &wnd;
    mUpdateWndForLoader = forLoader;
    wnd.DoModal();
    mUpdateWnd = nullptr;
    connection.SetFirmwareUpdateOpen(false);
}

void CMainWnd::offerForcedUpdate()
{
    const bool noOffer = mOptions.switchDirectory.empty()
                             ? paths::presenceSwitch("noForceUpdate.ini")
                             : std::filesystem::exists(mOptions.switchDirectory / "noForceUpdate.ini");
    if (noOffer)
        return;
    const char* bus = std::getenv("DRAVO_HID_BUS");
    const bool simulated = mOptions.demo || (bus && *bus);
    if (!PackagedFirmwareFits(simulated)) {
        LogWrite("the carried firmware is a stand-in; not offered to a real amplifier\n");
        return;
    }
    const SenceConfig& live = mManager->live();
    const std::string text =
        fillPlaceholders(GetText(QStringLiteral("${update_tips}")).toStdString(),
                         {std::to_string(live.mainVersion), std::to_string(live.slaveVersion),
                          std::to_string(kInnerFirmwareMajor), std::to_string(kInnerFirmwareMinor)});
    if (ShowMsgBox(this, QStringLiteral("${tips}"), QString::fromStdString(text).left(kOfferTextMax), {}, 2) != 1)
        return;
    LogWrite("Start force update!\n");

    QString error;
    const bool tool = ExternalToolSelected();
    const auto files = ExtractPackagedFirmware(error, tool);
    if (!files) {
        ShowMsgBox(this, QStringLiteral("${tips}"), QStringLiteral("File prepare error. ") + error,
                   {QStringLiteral("${confirm}")}, 1);
        return;
    }
    // The vendor's tool writes the device from a working folder of its own.
    std::string batch;
    if (tool) {
        const int code = firmware::tool::PrepareDownloadFolder(CarriedToolArchive(), files->controllerFile.toStdString(),
                                                               firmware::tool::TempPath("MCU_UPG"), batch);
        if (code != firmware::tool::kPrepared) {
            RemovePackagedFirmware(*files);
            firmware::tool::RemoveFolder(firmware::tool::TempPath("MCU_UPG"));
            ShowMsgBox(this, QStringLiteral("${tips}"), QString::asprintf("File prepare error. error code %d", code),
                       {QStringLiteral("${confirm}")}, 1);
            return;
        }
    }
    Connection& connection = mManager->connection();
    connection.SetForceUpdateActive(true);
    const int result = [&] {
        CForceUpdateWnd wnd(this, *mLink, files->controllerFile, QString::fromStdString(batch),
                            tool ? QString() : files->flashFile);
        wnd.SetDevicePath(mLink->Devices().Selected().path);
        mForceWnd = &wnd;
        const int r = wnd.DoModal();
        mForceWnd = nullptr;
        return wnd.Succeeded() ? 1 : r;
    }();
    connection.SetForceUpdateActive(false);
    RemovePackagedFirmware(*files);
    if (tool)
        firmware::tool::RemoveFolder(firmware::tool::TempPath("MCU_UPG"));
    // The amplifier runs new firmware (and its reconnection was handed to
    // the window, which reads nothing itself): read it anew, also when the
    // window closed without its success flag, or the page would show the
    // old device with the request path closed.
    if (result == 1 || mLink->IsConnected()) {
        mLink->DisableCmdCtrl();
        connection.DisconnectDevice();
        connection.ConnectDevice(false);
    }
}

} // namespace dravo
