#pragma once
// What both update windows share: their worker thread and its messages,
// the texts shown in "update_tips", and the rule that the window does not
// close while blocks are being written (the amplifier would be left in its
// loader). Controls are looked up once, when the window is built; a layout
// without one of them fails there.
#include "ModalWnd.h"
#include "UpgradeRun.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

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
};

} // namespace dravo
