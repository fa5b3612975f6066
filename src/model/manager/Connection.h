#pragma once
// The life of a connection to one amplifier: opening the selected device,
// the handshake and the complete read into the live record, opening the
// request path, and undoing it all on disconnect or unplug. Also the device
// combo of the main page (which amplifier, under which nickname) and the
// settings remembered per amplifier when the user switches between them.
#include "MessageSink.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace dravo {

class EqualizerManager;
class DeviceComboView;
struct SenceConfig;

enum class ConnectionState { Disconnected, Reading, Connected };

// Windows owned by other parts of the program that a connection change has
// to close or hand over to. An empty function means the window is not open
// (or does not exist in this build).
struct ConnectionWindows {
    // The firmware-update window opened for a device found in loader mode.
    std::function<void()> closeLoaderUpdateWindow;
    std::function<void()> closeMixerWindow;
    std::function<void()> closeCalibrationWindow;
    // The forced update's re-connection: true when its window exists and
    // has taken the connection over.
    std::function<bool()> continueForcedUpdate;
};

class Connection {
public:
    explicit Connection(EqualizerManager& manager);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sets up the controls of a freshly bound page.
    void BindView();
    // WM_CONNECTED, WM_DISCONNECTED, WM_DEVICE_NAME_EDITED; false when not ours.
    bool HandleMessage(Message& message);

    // --- Connecting ---
    // Toggles: disconnects when a device is open, otherwise opens the
    // selected device and starts reading it (or restores what was
    // remembered for it). `showFailure` explains a failed open in a box.
    void ConnectDevice(bool showFailure);
    void DisconnectDevice();
    // WM_CONNECTED: the read is done; opens the request path.
    void OnConnected();
    // A matching device arrived or left.
    void DevicePlugin(const std::string& path);
    void DevicePlugOut();
    // Handshake and complete read, every query on the calling thread.
    // -1 when the handshake got no answer, 0 otherwise (also for a wrong
    // model or a device in loader mode, which are not read).
    int PC_UI_Status_Init();
    // Asks the amplifier for its karaoke values (those it answers for) and
    // waits for each reply on the calling thread, so never on the
    // user-interface thread. Part of the read when karaoke is switched on.
    void ReadKaraokeValues();
    // Asks, then resets the amplifier to its factory settings on a worker.
    void ResetMcuFactoryDefault();
    // WM_DEVICE_LOST: the open device (numbered `handleNumber`) failed
    // without a removal event. Handled as a pull-out, then the device is
    // tried again until it answers.
    void DeviceLost(int handleNumber);
    // RECONNECT_TIMER; false for other timers.
    bool OnTimer(int id);
    bool Reconnecting() const { return mReconnecting; }

    // --- The device combo ---
    void UpdateDeviceList();
    void SelectDevice(const std::string& path);
    void SelectFirstDevice();
    // The user picked an item of the combo: remember the settings of the
    // device being left and connect to the picked one.
    void SetDevice();
    void UpdateSelectDeviceIndex();
    bool IsSelectedDeviceInList();
    // Renaming the selected device in the nickname edit over the combo.
    void BeginEditDeviceName();
    void FinishEditDeviceName();

    // True once a verified device has been read and the request path opened.
    bool Connected() const;
    ConnectionState State() const { return mState.load(); }

    // --- Set by the window ---
    // The device combo (its items are made here); null: the page has none.
    void SetDeviceCombo(DeviceComboView* combo) { mCombo = combo; }
    void SetWindows(ConnectionWindows windows) { mWindows = std::move(windows); }
    ConnectionWindows& Windows() { return mWindows; }
    // Set while a firmware update window is open: an unplug (the amplifier
    // restarting into new firmware) shows no message.
    void SetFirmwareUpdateOpen(bool open) { mFirmwareUpdateOpen = open; }
    // Set while the forced firmware update runs: a re-connection is handed
    // to it, and an unplug shows no message.
    void SetForceUpdateActive(bool active) { mForceUpdateActive = active; }
    bool ForceUpdateActive() const { return mForceUpdateActive.load(); }
    // Where "debug.ini" and "noForceUpdate.ini" are looked for. Unset: the
    // configuration folder and the working directory.
    void SetSwitchDirectory(std::filesystem::path dir) { mSwitchDirectory = std::move(dir); }
    // Sends the live record to the amplifier as a loaded profile is sent
    // (on the calling worker). Unset: a connection always reads the device.
    void SetTuneSender(std::function<void()> sender) { mTuneSender = std::move(sender); }

private:
    bool upgrading() const;
    bool presenceFile(const char* name) const;
    void showButtonState(ConnectionState state);
    // `quiet`: an automatic reconnection attempt, which explains nothing in
    // a box when the device does not answer. `sendPage`: the page's tune is
    // sent instead of reading the device.
    void readDeviceThread(bool quiet, bool sendPage);
    // The handshake: -1 without an answer, 0 for a device that is not to be
    // read (wrong model, loader mode), 1 otherwise.
    int handshake();
    void readAll();
    // Offline changes wait on the page: asks whether to send them or read
    // the amplifier. Null when the connection is to be abandoned.
    std::optional<bool> askSendPage();
    void closeDevice(bool announce);
    void showPlugOutMessage(const std::string& deviceName);
    void startReconnecting();
    void rememberedProfileThread();
    void checkFirmwareVersion(int model, int master, int slave);
    void rememberLeftDevice(const std::string& name);

    EqualizerManager& m;
    DeviceComboView* mCombo = nullptr;
    ConnectionWindows mWindows;
    std::atomic<ConnectionState> mState{ConnectionState::Disconnected};
    std::atomic<bool> mForceUpdateActive{false};
    std::atomic<bool> mFirmwareUpdateOpen{false};
    std::filesystem::path mSwitchDirectory;
    bool mEditingName = false;
    std::function<void()> mTuneSender;
    bool mReconnecting = false;
    bool mQuietAttempt = false;
    bool mAsking = false;
};

} // namespace dravo
