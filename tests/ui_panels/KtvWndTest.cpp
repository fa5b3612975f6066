// The karaoke panel over the main window and the simulated amplifier: every
// value at both ends of its slider reaches the amplifier and the live
// record, typed text is held to the slider, the step keys send even at an
// end, and values read from the amplifier show when the panel opens.
#include "PanelFixture.h"

#include "KaraokeParams.h"
#include "KtvWnd.h"

#include <QCheckBox>
#include <QSlider>

#include <thread>

namespace dravo::test {
namespace {

// Fixture that opens the karaoke panel beside the main window and reads each value back from three
// places: the panel's own controls, the live record and the simulated amplifier.
class Karaoke : public PanelFixture {
protected:
    std::unique_ptr<CKtvWnd> open()
    {
        auto w = std::make_unique<CKtvWnd>(window.get(), manager());
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        // Fails this check, without stopping the test, when the panel could not find every control
        // it looks for. The message lists the missing names joined with commas.
        EXPECT_TRUE(w->property("missingControls").toStringList().isEmpty())
            << w->property("missingControls").toStringList().join(",").toStdString();
        return w;
    }
    // The value the amplifier holds for an item, signed where the item is.
    int deviceValue(int item)
    {
        // The amplifier keeps each karaoke value as a raw number indexed by the item code itself.
        const int raw = amp->state().amp.karaoke[std::size_t(item)];
        // Bass and treble gain are stored as one signed byte. Reading them through int8_t turns a
        // raw 244 (0xF4) back into -12, while every other item is returned unchanged.
        return item == KTV_BASS_GAIN || item == KTV_TREBLE_GAIN ? static_cast<std::int8_t>(raw) : raw;
    }
    // The live record indexes karaoke values by slot, not by item code, so the item is mapped
    // through karaokeSlotOf first.
    int liveValue(int item) { return live().karaoke[std::size_t(karaokeSlotOf(item))]; }
    static void key(QWidget* w, Qt::Key k)
    {
        // Focus is set first so the key reaches this widget. processEvents then lets any handler
        // run before the caller checks the result.
        w->setFocus();
        QTest::keyClick(w, k);
        QCoreApplication::processEvents();
    }
};

// The nine items that have a slider and an edit box. The howling switch is tested apart because it
// has only a check box.
constexpr int kValueItems[] = {KTV_MIC_VOL,     KTV_MUSIC_VOL,     KTV_ECHO_LEVEL, KTV_ECHO_DELAY, KTV_REVERB_LEVEL,
                               KTV_REVERB_TIME, KTV_VOICE_CHANGER, KTV_BASS_GAIN,  KTV_TREBLE_GAIN};

TEST_F(Karaoke, EveryValueReachesTheAmplifierAtBothEnds)
{
    auto w = open();
    for (const int item : kValueItems) {
        QSlider* slider = w->slider(item);
        for (const char* typed : {"99999", "-99999"}) {
            // Typing a huge number is expected to land on the slider's maximum, and typing its
            // negative on the minimum. The first character decides which end to expect.
            const int end = typed[0] == '-' ? slider->minimum() : slider->maximum();
            typeInto(w->edit(item), typed);
            settle();
            EXPECT_EQ(slider->value(), end) << item << " " << typed;
            EXPECT_EQ(liveValue(item), end) << item << " " << typed;
            EXPECT_EQ(deviceValue(item), end) << item << " " << typed;
        }
    }
    // The switch has no slider: on and off.
    for (const bool on : {true, false}) {
        w->howling()->click();
        settle();
        EXPECT_EQ(deviceValue(KTV_HOWLING), on ? 1 : 0);
        EXPECT_EQ(liveValue(KTV_HOWLING), on ? 1 : 0);
    }
}

TEST_F(Karaoke, TypedTextIsHeldToTheSliderAndShownInItsFormat)
{
    auto w = open();
    struct Case {
        int item;
        const char* typed;
        const char* shown;
        int sent;
    };
    // Each case is typed text, the text the box should then show, and the value the amplifier
    // should hold. "200" is held to 100. Text with no number ends at 10ms for reverb time and at 0
    // for bass gain. A unit suffix such as "12dB" is accepted.
    for (const Case c : {Case{KTV_REVERB_LEVEL, "200", "100", 100}, Case{KTV_REVERB_TIME, "abc", "10ms", 10},
                         Case{KTV_BASS_GAIN, "abc", "0", 0}, Case{KTV_MIC_VOL, "12dB", "12dB", 12},
                         Case{KTV_ECHO_DELAY, "345", "345ms", 345}, Case{KTV_TREBLE_GAIN, "-7", "-7", -7}}) {
        typeInto(w->edit(c.item), c.typed);
        settle();
        EXPECT_EQ(w->edit(c.item)->text(), c.shown) << c.typed;
        EXPECT_EQ(deviceValue(c.item), c.sent) << c.typed;
    }
    // The echo delay is the one value in two bytes.
    bool twoBytes = false;
    // Each matching request overwrites the flag, so only the last echo-delay setting counts, which
    // is the 345 case. 345 is 0x0159, sent high byte first as 0x01, 0x59.
    for (const sim::ReceivedRequest& r : amp->receivedRequests())
        if (r.cmd == CMD_KTV && r.sub == KTV_ECHO_DELAY && r.op == OP_SET)
            twoBytes = r.data == std::vector<std::uint8_t>{0x01, 0x59};
    EXPECT_TRUE(twoBytes);
}

TEST_F(Karaoke, StepKeysAndSliderSendAtOnceEvenAtAnEnd)
{
    auto w = open();
    QLineEdit* bass = w->edit(KTV_BASS_GAIN);
    // Bass gain is first driven to -12, which the message below treats as its minimum.
    typeInto(bass, "-12");
    settle();
    // Requests are cleared so that only what the Down key sends is counted.
    amp->clearReceivedRequests();
    key(bass, Qt::Key_Down);
    settle();
    std::size_t sent = 0;
    // The bool comparison adds 1 for each matching request. 0xF4 is -12 as one signed byte, so
    // exactly one repeat of the minimum is expected even though the value did not change.
    for (const sim::ReceivedRequest& r : amp->receivedRequests())
        sent +=
            r.cmd == CMD_KTV && r.sub == KTV_BASS_GAIN && r.op == OP_SET && r.data == std::vector<std::uint8_t>{0xF4};
    EXPECT_EQ(sent, 1u) << "the minimum is sent again";
    key(bass, Qt::Key_Up);
    settle();
    EXPECT_EQ(bass->text(), "-11");
    EXPECT_EQ(deviceValue(KTV_BASS_GAIN), -11);

    QSlider* echo = w->slider(KTV_ECHO_LEVEL);
    echo->setFocus();
    // triggerAction moves the slider by one page step the way a user would. The edit box must then
    // show the new value in its "NdB" format, and the amplifier must hold that same value.
    echo->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(w->edit(KTV_ECHO_LEVEL)->text(), QString::asprintf("%ddB", echo->value()));
    EXPECT_EQ(deviceValue(KTV_ECHO_LEVEL), echo->value());
    EXPECT_GT(echo->value(), 0);
}

TEST_F(Karaoke, RightAndLeftWalkTheBoxesInARing)
{
    auto w = open();
    QLineEdit* mic = w->edit(KTV_MIC_VOL);
    mic->setFocus();
    // With the cursor at the end of the text, Right is expected to move focus to the next box
    // rather than move the cursor.
    mic->end(false);
    QTest::keyClick(mic, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w->edit(KTV_MUSIC_VOL));
    mic->setFocus();
    mic->home(false);
    QTest::keyClick(mic, Qt::Key_Left);
    // Left from the first box wraps round to the reverb-time box, which closes the ring.
    EXPECT_EQ(QApplication::focusWidget(), w->edit(KTV_REVERB_TIME));
    QLineEdit* voice = w->edit(KTV_VOICE_CHANGER);
    voice->setFocus();
    voice->end(false);
    QTest::keyClick(voice, Qt::Key_Right);
    // Right from the voice changer box goes to treble gain, so the ring order is not the order of
    // the item codes.
    EXPECT_EQ(QApplication::focusWidget(), w->edit(KTV_TREBLE_GAIN));
}

TEST_F(Karaoke, ValuesReadFromTheAmplifierShowWhenThePanelOpens)
{
    // These values are set only in the amplifier, so the panel can show them only after a read has
    // copied them into the live record.
    amp->edit([](sim::DeviceState& s) {
        s.amp.karaoke[KTV_MIC_VOL] = 42;
        s.amp.karaoke[KTV_ECHO_DELAY] = 321;
        s.amp.karaoke[KTV_HOWLING] = 1;
        s.amp.karaoke[KTV_VOICE_CHANGER] = 7;
    });
    // The read waits for every reply: never on this thread.
    std::thread reader([&] { manager().connection().ReadKaraokeValues(); });
    // qWaitFor keeps this thread's event loop running, which lets the replies be handled while the
    // reader thread waits for them. It gives up after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liveValue(KTV_VOICE_CHANGER) == 7; }, 10000));
    reader.join();
    settle();
    // The panel is opened only after the read has finished and settled, so it builds its controls
    // from the values already in the live record.
    auto w = open();
    EXPECT_EQ(w->edit(KTV_MIC_VOL)->text(), "42dB");
    EXPECT_EQ(w->slider(KTV_MIC_VOL)->value(), 42);
    EXPECT_EQ(w->edit(KTV_ECHO_DELAY)->text(), "321ms");
    EXPECT_TRUE(w->howling()->isChecked());
    EXPECT_EQ(w->edit(KTV_VOICE_CHANGER)->text(), "7");
}

} // namespace
} // namespace dravo::test
