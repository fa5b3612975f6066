#pragma once
// The main window over one simulated amplifier, connected and settled, for
// opening a feature window beside it without its modal loop.
#include "CommandCodes.h"
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "MainWnd.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dravo::test {

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        startToolkit(mDir);
        sim::SimOptions options;
        options.latencyMs = 1;
        amp = bus.attach("demo", options);
        MainWndOptions o;
        o.dpi = dpi;
        // The offscreen screen is smaller than the window; the scale asked
        // for is the one to look at.
        o.offScreen = true;
        o.language = language;
        o.demo = true;
        o.lockDirectory = mDir.path();
        o.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(o));
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && manager().connection().Connected(); }, 20000));
        settle();
        amp->clearReceivedRequests();
    }
    void TearDown() override { window.reset(); }

    EqualizerManager& manager() { return window->Manager(); }
    SenceConfig& live() { return manager().live(); }

    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && window->Link().QueueIdle(); }, 20000));
        QTest::qWait(20);
    }

    // Settings with this DSP sub-command the amplifier received, in order.
    std::vector<sim::ReceivedRequest> sets(std::uint8_t sub) const
    {
        std::vector<sim::ReceivedRequest> out;
        for (const sim::ReceivedRequest& r : amp->receivedRequests())
            if (r.cmd == CMD_DSP && r.sub == sub && r.op == OP_SET)
                out.push_back(r);
        return out;
    }
    std::size_t queries(std::uint8_t sub) const
    {
        std::size_t count = 0;
        for (const sim::ReceivedRequest& r : amp->receivedRequests())
            if (r.cmd == CMD_DSP && r.sub == sub && r.op != OP_SET)
                ++count;
        return count;
    }

    // Types into a box and presses Return, as a user does.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Set before SetUp to open at another scale or in another language.
    int dpi = 96;
    QString language;
    QTemporaryDir mDir;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;
};

} // namespace dravo::test
