#pragma once
// What both update windows share: their worker thread and its messages,
// the texts shown in "update_tips", and the rule that the window does not
// close while blocks are being written (the amplifier would be left in its
// loader). Controls are looked up once, when the window is built; a layout
// without one of them fails there.
#include "ModalWnd.h"
#include "UpgradeRun.h"

#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class QLabel;

namespace dravo {

class DeviceLink;

class CUpgradeWndBase : public CModalWnd {
    Q_OBJECT
public:
    CUpgradeWndBase(QWidget* owner, DeviceLink& link, const QString& layoutId, const QString& className,
                    const QString& windowName);
    ~CUpgradeWndBase() override;

    // True from the start of an update until its worker has reported the end.
    bool Running() const { return mRunning; }
    // Every text shown in "update_tips", translated, in order.
    const QStringList& TipsShown() const { return mTipsShown; }
    // The device the link has open; an upgrade watches it for removal.
    void SetDevicePath(std::string path) { mDevicePath = std::move(path); }
    // How long the upgrade waits for answers and for the restart (tests
    // shorten them).
    void SetTimings(firmware::UpgradeTimings timings) { mTimings = timings; }
    // Hands updates to the vendor's programming tool (its archive's bytes)
    // instead of writing them over HID. The build's choice is the default.
    void SetExternalTool(bool on, std::vector<std::uint8_t> toolArchive);
    bool ExternalTool() const { return mExternalTool; }

protected:
    template <typename T>
    T* require(const char* name)
    {
        T* c = control<T>(QString::fromLatin1(name));
        if (!c)
            throw std::runtime_error(std::string("layout of ") + className().toStdString() + " lacks \"" + name + "\"");
        return c;
    }

    // Runs an HID upgrade of `path` on the worker; its messages arrive at
    // OnUpgradeMessage on this window's thread.
    void StartUpgrade(const std::string& path, std::uint32_t startedMessage);
    // Runs `work` on the worker (one at a time).
    void StartWorker(std::function<void()> work);
    void Post(std::uint32_t id, std::int64_t wParam);
    virtual void OnUpgradeMessage(std::uint32_t id, std::int64_t wParam) = 0;

    void SetRunning(bool running) { mRunning = running; }

    // The tool path: prepares the working folder (for a chosen update
    // archive; empty: already prepared, run `batch`), runs the tool and
    // reports as the windows expect. `startMessages` go out once the tool
    // is about to run.
    void StartToolRun(const std::string& updateArchive, const std::string& batch,
                      std::vector<std::uint32_t> startMessages);
    // The slow creep of the bar while the tool runs (it reports nothing
    // until it ends): OnCreepTick every 500 ms.
    void StartCreep();
    void StopCreep();
    virtual void OnCreepTick() = 0;
    std::string mToolFolder;
    std::vector<std::uint8_t> mToolArchive;
    // Shows `text` (a ${...} id or plain text) in "update_tips".
    void ShowTips(const QString& text);
    void JoinWorker();

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void Notify(const Notification& n) override;

    DeviceLink& mLink;
    QLabel* mTips = nullptr;
    std::atomic<bool> mStop{false};

private:
    bool refuseWhileRunning();

    std::thread mWorker;
    bool mRunning = false;
    QStringList mTipsShown;
    std::string mDevicePath;
    firmware::UpgradeTimings mTimings;
    bool mExternalTool;
    QTimer mCreepTimer;
};

// Whether this build hands updates to the vendor's tool, and the tool
// archive it carries (empty without one).
bool ExternalToolSelected();
std::vector<std::uint8_t> CarriedToolArchive();

// One step of the creep: below 80 the value rises by one every n-th tick,
// n growing by one per ten; at 80 it waits for the real result.
int CreepProgress(int value, int& counter);

// The tool run's private messages to its window.
inline constexpr std::uint32_t kCreepStartMessage = 0x1011;
inline constexpr std::uint32_t kCreepStopMessage = 0x1012;

} // namespace dravo
