#pragma once
// The main window on a simulated amplifier, with a way to work the modal
// scene window and answer the boxes it opens from inside their own loops.
#include "MainWnd.h"
#include "ModalWnd.h"
#include "ScenePanel.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace dravo::test {

inline void click(CModalWnd* w, const char* button)
{
    auto* b = w ? w->control<QPushButton>(QLatin1String(button)) : nullptr;
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Answers every message box and name dialog that appears, from a timer that
// also runs inside their modal loops: `answer` gets the box and closes it.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(CModalWnd*)> answer) : mAnswer(std::move(answer))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CModalWnd*>(w);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                if (box->objectName() == QLatin1String("msgwnd") || box->objectName() == QLatin1String("namemsgwnd")) {
                    // A property, not the address: the next box may live where this one did.
                    box->setProperty("answered", true);
                    mAnswer(box);
                }
            }
        });
        mTimer.start(10);
    }

private:
    std::function<void(CModalWnd*)> mAnswer;
    QTimer mTimer;
};

// What a scripted user saw and typed.
struct BoxLog {
    QStringList texts;   // message boxes' texts, in order
    int nameDialogs = 0;
    QString typed;       // put into the name dialog
    int answer = 1;      // 1 confirm, 0 cancel for questions

    std::function<void(CModalWnd*)> answerer()
    {
        return [this](CModalWnd* box) {
            if (box->objectName() == QLatin1String("namemsgwnd")) {
                ++nameDialogs;
                box->control<QLineEdit>(QStringLiteral("name_edt"))->setText(typed);
                click(box, "confirm_btn");
                return;
            }
            texts << boxText(box);
            click(box, answer == 1 ? "confirm_btn" : "cancel_btn");
        };
    }
};

class ScenesWindowFixture : public ::testing::Test {
protected:
    ScenesWindowFixture() { startToolkit(mDir); }
    ~ScenesWindowFixture() override { window.reset(); }

    void openAndSettle(MainWndOptions options = {})
    {
        amp = bus.attach("demo", sim::SimOptions{});
        options.dpi = options.dpi ? options.dpi : 96;
        options.demo = true;
        options.lockDirectory = mDir.path();
        options.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(options));
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled(); }, 20000));
    }

    // Opens the scene window for `which` and runs `script` on it once it is
    // up; the window is closed after the script unless the script did.
    void withSceneWindow(const char* which, const std::function<void(CSceneWnd*)>& script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->Scenes().window() && window->Scenes().window()->isVisible(); }, 5000));
            CSceneWnd* w = window->Scenes().window();
            script(w);
            ran = true;
            if (window->Scenes().window())
                w->Close(0);
        });
        window->OpenWindow(QLatin1String(which));
        EXPECT_TRUE(ran);
    }

    // Waits until the scene window's job is done: no loading box, no worker.
    bool settled(CSceneWnd* w)
    {
        return QTest::qWaitFor([&] { return !w->loadingShown() && window->Settled(); }, 20000);
    }

    QTemporaryDir mDir;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;
};

} // namespace dravo::test
