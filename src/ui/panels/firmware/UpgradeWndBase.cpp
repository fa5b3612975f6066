#include "UpgradeWndBase.h"

#include "DeviceLink.h"
#include "Languages.h"
#include "Log.h"
#include "MsgWnd.h"
#include "ProductInfo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>

namespace dravo {

CUpgradeWndBase::CUpgradeWndBase(QWidget* owner, DeviceLink& link, const QString& layoutId, const QString& className,
                                 const QString& windowName)
    : CModalWnd(owner, layoutId, className, windowName), mLink(link)
{
    mTips = require<QLabel>("update_tips");
}

CUpgradeWndBase::~CUpgradeWndBase()
{
    // An upgrade loop still running ends at its next step.
    mStop = true;
    JoinWorker();
}

void CUpgradeWndBase::JoinWorker()
{
    if (mWorker.joinable())
        mWorker.join();
}

void CUpgradeWndBase::StartWorker(std::function<void()> work)
{
    JoinWorker();
    mWorker = std::thread(std::move(work));
}

void CUpgradeWndBase::StartUpgrade(const std::string& path, std::uint32_t startedMessage)
{
    StartWorker([this, path, startedMessage, devicePath = mDevicePath, timings = mTimings] {
        firmware::FirmwareUpgrade upgrade(mLink, kModelId, timings, devicePath);
        firmware::runUpgradeWorker(upgrade, path, mStop, startedMessage,
                                   [this](std::uint32_t id, std::int64_t w) { Post(id, w); });
    });
}

void CUpgradeWndBase::Post(std::uint32_t id, std::int64_t wParam)
{
    // Delivered on the window's thread; dropped if the window is gone.
    QMetaObject::invokeMethod(this, [this, id, wParam] { OnUpgradeMessage(id, wParam); }, Qt::QueuedConnection);
}

void CUpgradeWndBase::ShowTips(const QString& text)
{
    const QString shown = text.startsWith(QLatin1String("${")) ? GetText(text) : text;
    mTips->setText(shown);
    mTipsShown << shown;
}

bool CUpgradeWndBase::refuseWhileRunning()
{
    if (!mRunning)
        return false;
    LogWrite("%s: close refused while the upgrade runs\n", className().toUtf8().constData());
    ShowMsgBox(this, QStringLiteral("${tips}"), QStringLiteral("${update_running}"), {QStringLiteral("${confirm}")}, 1);
    return true;
}

void CUpgradeWndBase::closeEvent(QCloseEvent* event)
{
    if (refuseWhileRunning()) {
        event->ignore();
        return;
    }
    // The system's close (Alt+F4, the window manager) ends the program, as
    // the main window's own close does.
    event->accept();
    LogWrite("%s: system close ends the program\n", className().toUtf8().constData());
    Close(0);
    if (QWidget* owner = parentWidget())
        QMetaObject::invokeMethod(owner, &QWidget::close, Qt::QueuedConnection);
}

void CUpgradeWndBase::reject()
{
    // Escape closes like the cancel button, but not while writing.
    if (!refuseWhileRunning())
        Close(0);
}

void CUpgradeWndBase::Notify(const Notification& n)
{
    if (n.is(notify::kClick) && (n.name == QLatin1String("closebtn") || n.name == QLatin1String("cancel_btn")) &&
        refuseWhileRunning())
        return;
    CModalWnd::Notify(n);
}

} // namespace dravo
