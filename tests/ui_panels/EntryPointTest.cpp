// The main window's menu items and buttons open their windows, and an entry
// point behind a switch this configuration leaves off opens nothing.
#include "PanelFixture.h"

#include "FeatureSwitches.h"
#include "MenuCommand.h"
#include "ModalWnd.h"
#include "QtPage.h"

#include <QAbstractButton>

namespace dravo::test {
namespace {

class EntryPoints : public PanelFixture {
protected:
    // The class of the window that opened while `act` ran (closed at once),
    // or empty when none did.
    QString windowOpenedBy(const std::function<void()>& act)
    {
        QString opened;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* w = qobject_cast<CModalWnd*>(QApplication::activeModalWidget());
            if (w && opened.isEmpty()) {
                opened = w->className();
                w->Close(0);
            }
        });
        watch.start(20);
        act();
        QTest::qWait(100);
        return opened;
    }
    void menu(const char* name)
    {
        MenuCommand command;
        command.name = name;
        window->OnMenuItem(command);
    }
    void button(const char* name)
    {
        auto* b = qobject_cast<QAbstractButton*>(window->Page()->widget(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

TEST_F(EntryPoints, MenuItemsAndButtonsOpenTheirWindows)
{
    struct Case {
        const char* name;
        bool isMenu;
        const char* windowClass; // empty: the switch keeps it shut
    };
    const Case cases[] = {
        {"advance_item_mixer", true, "MixerWnd"},
        {"advance_item_compressors_on", true, "CompressorsOnWnd"},
        {"advance_item_noise_threshold", true, "NoiseThresholdWnd"},
        {"option_item_preference", true, "PreferenceWnd"},
        {"option_item_about", true, "AboutWnd"},
        {"advance_item_poweroff_delay", true, features::powerOffDelayPanel ? "PowerOffDelayWnd" : ""},
        {"win_btn_noise_gate", false, "NoiseGateWnd"},
        {"btn_debug", false, "MemWrWnd"},
        {"btn_compressor", false, features::compressor ? "CustomEqWnd" : ""},
        {"advance_item_ktv", true, features::karaoke ? "KtvWnd" : ""},
        {"advance_item_cs_auto", true, features::channelLevelAuto ? "CSAutoWnd" : ""},
        {"btn_costom_eq", false, features::customEq ? "CustomEqWnd" : ""},
        {"advance_item_autocal", true, features::roomCalibration ? "AutoCalWnd" : ""},
        {"btn_irc", false, features::roomCalibration ? "AutoCalWnd" : ""},
    };
    for (const Case& c : cases) {
        const QString opened = windowOpenedBy([&] {
            if (c.isMenu)
                menu(c.name);
            else
                button(c.name);
        });
        EXPECT_EQ(opened, QLatin1String(c.windowClass)) << c.name;
    }
}

} // namespace
} // namespace dravo::test
