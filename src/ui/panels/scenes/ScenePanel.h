#pragma once
// The main window's door to the scene window. It outlives every scene
// window: it is the amplifier's receiver of scene replies, so an answer that
// comes after the window closed still updates the current scene, and the
// workers of a closed window have somewhere to report.
#include "DeviceScenes.h"
#include "MessageSink.h"
#include "SceneWnd.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace dravo {

class ScenePanel final : public QObject, public MessageSink {
    Q_OBJECT
public:
    ScenePanel(QWidget* mainWindow, EqualizerManager& manager);
    ~ScenePanel() override;

    // Runs the scene window modally in `mode`; returns when it closed.
    void Open(SceneMode mode);
    // The open scene window, if any (tests).
    CSceneWnd* window() const { return mWindow; }

    // From any thread: handed to the open window on the user-interface thread.
    void post(Message message) override;

private:
    void deliver(const Message& message);

    QWidget* mMainWindow;
    EqualizerManager& m;
    QPointer<CSceneWnd> mWindow;
};

} // namespace dravo
