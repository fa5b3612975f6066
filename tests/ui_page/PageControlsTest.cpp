// The page's controls as the tuning logic drives them: what it writes is
// shown and never heard back as the user's action, language ids are shown
// in words but read back as ids, and the connect button carries the
// connection's looks.
#include "PageFixture.h"

#include "Connection.h"
#include "EditingRules.h"
#include "LayoutRules.h"
#include "QtControl.h"
#include "QtDeviceCombo.h"
#include "ValueIntake.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace dravo::test {
namespace {

class PageControls : public PageFixture {};

// Every change here comes from the tuning logic or through the Control interface; none of it may
// come back as a notification, which would treat the logic's writes as the user's actions.
TEST_F(PageControls, WhatTheLogicShowsIsNotHeardBack)
{
    showWindow();
    // Cleared after the window is shown, so only notifications from the writes below are counted.
    heard.clear();
    manager->intake().SetReadProfileToView();
    manager->editing().SetChVolume(5, -200, true);
    page->find("slider_main_volume")->setValue(12);
    page->find("comb_ch_unit")->setCurrentIndex(2);
    page->find("ch_mute_7")->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(heard.empty()) << heard.front();
}

// Volume -600 is shown as the translated ${off}, while the control reads back the id itself; typed
// text comes back as typed.
TEST_F(PageControls, LanguageIdsAreShownInWordsAndReadBackAsIds)
{
    manager->editing().SetChVolume(1, -600, true);
    Control* level = page->find("edit_ch_volume_1");
    EXPECT_EQ(widget<QLineEdit>("edit_ch_volume_1")->text(), GetText(QStringLiteral("${off}")));
    EXPECT_EQ(level->text(), "${off}");

    typeInto("edit_ch_volume_1", QStringLiteral("-3"));
    EXPECT_EQ(level->text(), "-3");
}

TEST_F(PageControls, TextsWithIdsInsideFollowTheLanguage)
{
    const auto shown = [this] { return widget<QLabel>("soft_version")->text(); };
    const auto roleTip = [this] { return widget<QPushButton>("ch_output_btn_0")->toolTip(); };
    // Sets output 0's value so ShowRolesAndMarkers gives its button the tooltip checked below.
    manager->live().outputs[0] = 1;
    manager->layout().ShowRolesAndMarkers();
    EXPECT_EQ(shown(), GetText(QStringLiteral("${soft_version}")) + QStringLiteral(" v6.8.16"));
    const QString englishTip = roleTip();
    EXPECT_EQ(englishTip, GetText(QStringLiteral("${front_left_tweeter}")));

    RegisterLanguage(QStringLiteral("lan/lan_cn.xml"), QStringLiteral("cn_zh"));
    SetLanguage(QStringLiteral("cn_zh"));
    // Retranslate must rebuild texts that mix an id with a literal suffix: the label loses every
    // ${ marker while the control keeps the id form.
    page->Retranslate();
    EXPECT_EQ(shown(), GetText(QStringLiteral("${soft_version}")) + QStringLiteral(" v6.8.16"));
    EXPECT_FALSE(shown().contains(QLatin1String("${")));
    EXPECT_EQ(page->find("soft_version")->text(), "${soft_version} v6.8.16");
    EXPECT_EQ(roleTip(), GetText(QStringLiteral("${front_left_tweeter}")));
    EXPECT_NE(roleTip(), englishTip);
}

TEST_F(PageControls, ConnectButtonShowsTheConnection)
{
    QtDeviceCombo combo(widget<QComboBox>("btn_devices"));
    manager->connection().SetDeviceCombo(&combo);
    manager->connection().UpdateDeviceList();
    manager->connection().SelectFirstDevice();
    ASSERT_EQ(widget<QComboBox>("btn_devices")->count(), 1);

    auto* button = widget<QPushButton>("btnConnect");
    const auto textColor = [button] {
        // ensurePolished applies the style before the palette is read, so the colour reflects the
        // selected property.
        button->ensurePolished();
        return button->palette().color(QPalette::ButtonText).rgba();
    };
    struct Step {
        const char* what;
        const char* text;
        bool selected;
        QRgb color;
    };
    const Step steps[] = {
        {"connected", "${btn_connected}", true, 0xFFFFFFFF},
        {"disconnected", "${btn_disconnected}", false, 0xFFFF0000},
    };
    // Cleared before connecting, so the check at the end covers only what connecting, selecting
    // and disconnecting produce.
    heard.clear();
    manager->connection().ConnectDevice(true);
    settle();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The steps run in order over one connection: the first checks the connected looks, the
        // second disconnects and checks again.
        if (!step.selected)
            manager->connection().DisconnectDevice();
        EXPECT_EQ(button->text(), GetText(QString::fromLatin1(step.text)));
        EXPECT_EQ(button->property("selected").toBool(), step.selected);
        EXPECT_EQ(textColor(), step.color);
    }
    // Filling and selecting in the device combo is not the user's pick.
    for (const std::string& n : heard)
        EXPECT_EQ(n.find("btn_devices"), std::string::npos) << n;
}

TEST_F(PageControls, HiddenComboItemsCannotBeChosen)
{
    // Coaxial, low level and the media player have no inputs on this model.
    auto* sources = widget<QComboBox>("btn_input_source");
    // The same numbers are used as control codes and as combo rows; both the control and the model
    // must hide and disable codes 1, 4 and 6 and leave 5 visible.
    Control* control = page->find("btn_input_source");
    for (int code : {1, 4, 6}) {
        EXPECT_FALSE(control->itemVisible(code)) << code;
        EXPECT_FALSE(sources->model()->flags(sources->model()->index(code, 0)).testFlag(Qt::ItemIsEnabled)) << code;
    }
    EXPECT_TRUE(control->itemVisible(5));
}

} // namespace
} // namespace dravo::test
