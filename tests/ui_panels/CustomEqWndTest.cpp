// The custom equaliser and the channel-level automatic setting over the main
// window and the simulated amplifier: what a typed, stepped, dragged or
// switched band sends and to which of the output's bands, and the bytes of
// the 52-byte automatic setting record.
#include "PanelFixture.h"

#include "CSAutoWnd.h"
#include "CustomEqWnd.h"
#include "LayoutRules.h"
#include "PanelWindows.h"
#include "QtPage.h"
#include "UIEqualizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <cstring>

namespace dravo::test {
namespace {

// Fixture for the custom equaliser and channel-level auto windows. All tests work on output 2, and
// window band n is the output's band 11 + n.
class CustomEq : public PanelFixture {
protected:
    // The window is made active so that key clicks and focus changes reach its edits.
    template <class W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(window.get(), manager());
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty())
            << w->property("missingControls").toStringList().join(",").toStdString();
        return w;
    }
    // Copies the whole simulated state into mState and returns a reference into that copy. The
    // reference changes under the caller at the next call.
    const sim::BandBytes& deviceBand(int band)
    {
        mState = amp->state();
        return mState.live.channels[std::size_t(kOutput)].bands[std::size_t(band)];
    }
    // The current output is set after the base setup, so every window opens on output 2.
    void SetUp() override
    {
        PanelFixture::SetUp();
        live().currOutChannel = kOutput;
    }
    static constexpr int kOutput = 2;
    sim::DeviceState mState;
};

TEST_F(CustomEq, TypedFrequenciesReachTheOutputsBandElevenHigher)
{
    auto w = open<CCustomEqWnd>();
    struct Case {
        int band;
        const char* typed;
        int stored;
    };
    // The old frequency of band 5 is saved because 25000 is refused and the band must keep that
    // value.
    const int before = w->band(5).freq;
    for (const Case c :
         {Case{0, "1k", 1000}, Case{1, "15000", 15000}, Case{5, "25000", before}, Case{7, "2k5", 2500}}) {
        typeInto(w->freqEdit(c.band), c.typed);
        settle();
        EXPECT_EQ(w->band(c.band).freq, c.stored) << c.typed;
        EXPECT_EQ(w->freqEdit(c.band)->text(), QString::number(c.stored)) << c.typed;
        // Window band n lands in the live model and on the amplifier as band 11 + n, for example 7
        // goes to 18.
        EXPECT_EQ(live().bandsOf(kOutput)->at(std::size_t(11 + c.band)).freq, c.stored);
        EXPECT_EQ(sim::bandFrequency(deviceBand(11 + c.band)), c.stored) << c.typed;
    }
}

TEST_F(CustomEq, StepsMoveOnTheirScalesAndStopAtTheEnds)
{
    auto w = open<CCustomEqWnd>();
    struct Case {
        // A pointer to a member function picks which of band 4's edits each case types into.
        QLineEdit* (CCustomEqWnd::*edit)(int) const;
        const char* start;
        Qt::Key key;
        const char* shown;
    };
    // The cases walk the scales and their ends: frequency 20 to 21, 19953 to 20000 with 20000
    // staying put; Q 28.851 stays as the top and 1.000 goes down to 0.998; gain 3.0 goes up to 3.1
    // and -12.0 stays as the bottom.
    for (const Case c : {Case{&CCustomEqWnd::freqEdit, "20", Qt::Key_Up, "21"},
                         Case{&CCustomEqWnd::freqEdit, "19953", Qt::Key_Up, "20000"},
                         Case{&CCustomEqWnd::freqEdit, "20000", Qt::Key_Up, "20000"},
                         Case{&CCustomEqWnd::qEdit, "28.851", Qt::Key_Up, "28.851"},
                         Case{&CCustomEqWnd::qEdit, "1.000", Qt::Key_Down, "0.998"},
                         Case{&CCustomEqWnd::gainEdit, "3.0", Qt::Key_Up, "3.1"},
                         Case{&CCustomEqWnd::gainEdit, "-12.0", Qt::Key_Down, "-12.0"}}) {
        QLineEdit* edit = (w.get()->*c.edit)(4);
        typeInto(edit, c.start);
        edit->setFocus();
        QTest::keyClick(edit, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), c.shown) << c.start;
    }
    // Band 4 is sent as band 15, holding the last value of each scale: 20000, 0.998 and -12.0.
    settle();
    EXPECT_EQ(sim::bandFrequency(deviceBand(15)), 20000);
    EXPECT_NEAR(sim::bandQ(deviceBand(15)), 0.998, 1e-3);
    EXPECT_NEAR(sim::bandGainDb(deviceBand(15)), -12.0, 1e-3);
}

TEST_F(CustomEq, DraggingBandThreeOnTheCurveSendsBandFourteen)
{
    auto w = open<CCustomEqWnd>();
    UIEqualizer* curve = w->curve();
    // The drag goes 30 right and 40 up from band 3's handle. In Qt, y grows downward, so the move
    // raises the gain.
    const QPoint from = curve->bandHandleRect(3).center();
    const QPoint to = from + QPoint(30, -40);
    auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        // sendEvent delivers at once. The global position is mapped from the curve so the event is
        // consistent with the local one.
        QMouseEvent e(type, QPointF(p), curve->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(curve, &e);
    };
    // Clearing first keeps only the requests the drag produced, so each one can be checked for
    // output 2 and band 14.
    amp->clearReceivedRequests();
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    const std::vector<sim::ReceivedRequest> sent = sets(DSP_EQ_CH);
    ASSERT_FALSE(sent.empty());
    for (const sim::ReceivedRequest& r : sent) {
        EXPECT_EQ(r.data[2], kOutput);
        EXPECT_EQ(r.data[3], 14) << "window band 3 is the output's band 14";
    }
    EXPECT_GT(sim::bandGainDb(deviceBand(14)), 0.5);
    EXPECT_EQ(w->gainEdit(3)->text(), QString::asprintf("%.1f", w->band(3).eqGain));
}

TEST_F(CustomEq, ADisabledBandIsSentFlatAndKeepsItsGain)
{
    auto w = open<CCustomEqWnd>();
    // setValue does not emit sliderMoved, so the handler is called directly. A value of 45 means
    // 4.5 dB.
    w->gainSlider(6)->setValue(45);
    w->SliderMoved(6, 45);
    settle();
    EXPECT_NEAR(sim::bandGainDb(deviceBand(17)), 4.5, 1e-3);
    EXPECT_TRUE(w->enableBox(6)->isChecked());

    // Unchecking sends 0 dB and shows "0.0" but keeps 4.5 in the model, so checking the box again
    // restores 4.5.
    w->enableBox(6)->click();
    settle();
    EXPECT_NEAR(sim::bandGainDb(deviceBand(17)), 0.0, 1e-3);
    EXPECT_EQ(w->gainEdit(6)->text(), "0.0");
    EXPECT_FLOAT_EQ(w->band(6).eqGain, 4.5f);

    w->enableBox(6)->click();
    settle();
    EXPECT_NEAR(sim::bandGainDb(deviceBand(17)), 4.5, 1e-3);
}

TEST_F(CustomEq, ResetAsksFirstThenFlattensEveryBand)
{
    auto w = open<CCustomEqWnd>();
    typeInto(w->gainEdit(0), "5");
    settle();
    bool answer = false;
    // The confirm hook checks the question id and returns `answer` by reference. Declining first
    // must send nothing.
    w->setConfirm([&](const QString& id) {
        EXPECT_EQ(id, "${reset_all_eq_tips}");
        return answer;
    });
    amp->clearReceivedRequests();
    w->ResetEq();
    settle();
    EXPECT_TRUE(sets(DSP_EQ_CH).empty()) << "declined";
    answer = true;
    w->ResetEq();
    settle();
    // 20 sends cover window bands 0 to 19, which are output bands 11 to 30. The reset brings band
    // 11 to 20 Hz and band 30 to 1600 Hz.
    EXPECT_EQ(sets(DSP_EQ_CH).size(), 20u);
    EXPECT_EQ(sim::bandFrequency(deviceBand(11)), 20);
    EXPECT_EQ(sim::bandFrequency(deviceBand(30)), 1600);
    EXPECT_NEAR(sim::bandGainDb(deviceBand(11)), 0.0, 1e-3);
}

TEST_F(CustomEq, ThePageShowsTheBandsTheWindowChangedOnceItCloses)
{
    // Selects output 2 on the page and takes it out of bypass if needed, so the custom EQ button
    // opens the window.
    manager().layout().SetCurChannelChange(kOutput);
    if (live().channels[std::size_t(kOutput)].bypass == 1)
        manager().layout().SetOutputBypass();
    settle();
    ASSERT_EQ(live().channels[std::size_t(kOutput)].bypass, 0);
    // OpenPanelWindow blocks while the modal runs. This timer fires inside the modal's loop, finds
    // the window, types -6 into band 3 and closes it.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<CCustomEqWnd*>(QApplication::activeModalWidget()); }, 5000));
        auto* w = qobject_cast<CCustomEqWnd*>(QApplication::activeModalWidget());
        typeInto(w->gainEdit(3), "-6");
        settle();
        w->Close(0);
    });
    // Once the window has closed, band 3 must show on the page as band 14's gain.
    ASSERT_TRUE(OpenPanelWindow(QStringLiteral("custom_eq"), window.get(), manager()));
    EXPECT_NEAR(sim::bandGainDb(deviceBand(14)), -6.0, 1e-3);
    auto* pageGain = qobject_cast<QLineEdit*>(window->Page()->widget("eq_gain_14"));
    ASSERT_NE(pageGain, nullptr);
    EXPECT_EQ(pageGain->text(), "-6.0");
}

// Turns a float into its four raw bytes in host order, to build the expected record.
std::array<std::uint8_t, 4> floatBytes(float v)
{
    std::array<std::uint8_t, 4> b{};
    std::memcpy(b.data(), &v, 4); // the amplifier takes them in this (little-endian) order
    return b;
}

TEST_F(CustomEq, ChannelLevelAutoSendsTheWholeRecordAfterEveryChange)
{
    manager().mSceneId = 3;
    auto w = open<CSAutoWnd>();
    // Only the restore question is accepted; any other question is declined.
    w->setConfirm([](const QString& id) { return id == "${restore_cs_auto}"; });
    w->RestoreCSAuto();
    settle();
    // The record after restore: byte 0 is scene 3, bytes 1 to 11 are flags set to 1, bytes 12 to
    // 47 are nine floats of 1.0, byte 48 is 0 and bytes 49 to 51 are 5. choice(2) maps to byte 50.
    std::array<std::uint8_t, 52> expected{};
    expected[0] = 3;
    for (int d = 1; d <= 11; ++d)
        expected[std::size_t(d)] = 1;
    for (int d = 0; d < 9; ++d)
        std::copy_n(floatBytes(1.0f).begin(), 4, expected.begin() + 12 + 4 * d);
    expected[48] = 0;
    expected[49] = expected[50] = expected[51] = 5;
    EXPECT_EQ(amp->state().amp.csAutoSetting, expected);
    EXPECT_EQ(w->level(4).edit()->text(), "1.000");
    EXPECT_EQ(w->choice(2)->currentIndex(), 5);

    // A flag, a typed level and a choice: each sends the record again.
    w->flagButton(7)->click();
    typeInto(w->level(4).edit(), "1.25");
    w->choice(1)->setFocus();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // user-choice handler.
    w->choice(1)->setCurrentIndex(2);
    emit w->choice(1)->activated(2);
    settle();
    expected[8] = 0;
    std::copy_n(floatBytes(1.25f).begin(), 4, expected.begin() + 28);
    expected[49] = 2;
    EXPECT_EQ(amp->state().amp.csAutoSetting, expected);
    // The level slider works in hundredths, so 1.25 reads as 125.
    EXPECT_EQ(w->level(4).slider()->value(), 125);
}

} // namespace
} // namespace dravo::test
