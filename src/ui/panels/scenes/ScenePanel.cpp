/*
 * Runs the scene window modally for a mode and carries messages from any thread to it on this
 * object's thread. With no window open, only the current scene id is kept.
 */
#include "ScenePanel.h"

#include "DeviceLink.h"
#include "MessageIds.h"
#include "SceneWnd.h"

#include <QWidget>

#include <memory>

namespace dravo {

ScenePanel::ScenePanel(QWidget* mainWindow, EqualizerManager& manager)
    : QObject(mainWindow), mMainWindow(mainWindow), m(manager)
{
}

ScenePanel::~ScenePanel()
{
    m.link().SetTarget(Target::Scene, nullptr);
}

void ScenePanel::Open(SceneMode mode)
{
    // The window lives on the stack for the modal run; mWindow is a QPointer, so it reads null if
    // the window is destroyed first.
    CSceneWnd window(mMainWindow, m, *this, mode);
    mWindow = &window;
    window.DoModal();
    mWindow = nullptr;
}

void ScenePanel::post(Message message)
{
    // The message is moved into a shared holder, and the lambda delivers it later on this object's
    // thread through the queued connection.
    auto holder = std::make_shared<Message>(std::move(message));
    QMetaObject::invokeMethod(this, [this, holder] { deliver(*holder); }, Qt::QueuedConnection);
}

void ScenePanel::deliver(const Message& message)
{
    if (mWindow) {
        mWindow->HandleMessage(message);
        return;
    }
    // No window: only the current scene is worth keeping.
    if (message.id == WM_SCENE_ID)
        m.mSceneId = static_cast<int>(message.lParam);
}

} // namespace dravo
