// Auto-save on the main page with a clock the test sets: the first save at
// once, the slot rotation, one folder per day, loading a slot's own file,
// and the failures that are only logged or told.
#include "AutoSave.h"
#include "EqualizerManager.h"
#include "QtManagerHost.h"
#include "QtPage.h"
#include "ScenesTestSupport.h"
#include "SceneProfile.h"

#include <QAbstractButton>
#include <QPixmap>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace dravo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// A local wall-clock time.
Clock::time_point at(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // With -1, mktime works out for itself whether daylight saving applies on that day. A zeroed
    // field would mean standard time, and a summer time would come out an hour off.
    t.tm_isdst = -1;
    // mktime reads the fields as local time, so the labels and file names the window derives from
    // this clock show the same hour and minute that were passed in, whatever the time zone.
    return Clock::from_time_t(std::mktime(&t));
}

// The window gets a folder under the fixture's temporary directory and a clock that returns `now`.
// A save can then only happen at a minute the test chose, when the test moves `now` and fires the
// timer.
class AutoSaveTest : public test::ScenesWindowFixture {
protected:
    void open()
    {
        MainWndOptions options;
        options.autoSaveDirectory = folder;
        // The lambda captures `this`, not the value, so moving `now` after the window is open is
        // seen on the window's next reading of the clock.
        options.clock = [this] { return now; };
        openAndSettle(std::move(options));
    }
    QAbstractButton* slot(int k)
    {
        return qobject_cast<QAbstractButton*>(window->Page()->widget("autoSave" + std::to_string(k)));
    }
    QString label(int k) { return slot(k)->text(); }
    // One minute of the auto-save timer, as the window's timer would run it.
    void tick(int minutes = 1)
    {
        // Time moves before the timer fires, so the save is stamped with the new minute: from
        // 09:05, one tick saves as 09:06.
        now += std::chrono::minutes(minutes);
        window->Manager().OnTimer(STATUS_ATUO_SAVE_TIMER);
    }
    void toggle()
    {
        auto* box = qobject_cast<QAbstractButton*>(window->Page()->widget("enableAutoSave"));
        // processEvents lets the box's queued reactions run, here the immediate first save, before
        // the test reads labels or files.
        box->click();
        QCoreApplication::processEvents();
    }

    fs::path folder = fs::path(mDir.path().toStdString()) / "autoSave";
    // Every expectation such as "09:05" and "0905.spf" follows from this start time.
    Clock::time_point now = at(2026, 3, 14, 9, 5);
};

// Traced: turning on fills slot 0 at 09:05 and nine ticks fill slots 1 to 9 with 09:06 to 09:14.
// The tenth tick, at 09:15, wraps back to slot 0, which shows that there are ten slots, used in
// turn.
TEST_F(AutoSaveTest, TheFirstSaveIsImmediateAndTheEleventhRelabelsSlotZero)
{
    open();
    EXPECT_EQ(label(0), "--:--");
    toggle();
    EXPECT_TRUE(window->AutoSaver().on());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(window->Page()->widget("enableAutoSave"))->isChecked());
    EXPECT_EQ(label(0), "09:05");
    // A file is named by hour and minute without the colon, inside a folder for the day.
    EXPECT_TRUE(fs::exists(folder / "2026-03-14" / "0905.spf"));
    EXPECT_TRUE(slot(0)->toolTip().contains("2026-03-14 09:05"));
    EXPECT_TRUE(slot(0)->toolTip().contains(QString::fromStdString((folder / "2026-03-14" / "0905.spf").string())));
    for (int i = 1; i <= 9; ++i) {
        tick();
        // At i == 2, slots 0, 1 and 2 are filled, which is the picture's three auto-saves.
        if (const QByteArray shots = qgetenv("DRAVO_SHOT_DIR"); i == 2 && !shots.isEmpty())
            window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/page_three_autosaves.png"));
    }
    EXPECT_EQ(label(9), "09:14");
    tick();
    EXPECT_EQ(label(0), "09:15");
    EXPECT_EQ(label(1), "09:06");
    EXPECT_TRUE(fs::exists(folder / "2026-03-14" / "0905.spf")) << "files are never deleted";

    toggle();
    EXPECT_FALSE(window->AutoSaver().on());
    // The clock reaches 09:16. Had a save happened, it would have gone to slot 1, the next after
    // slot 0.
    tick();
    EXPECT_EQ(label(1), "09:06") << "no save while off";
}

// Slots 0 and 2 both read 14:32 but lie in different day folders. A load that went by the label
// alone could pick the second day's file, whose value is 6 instead of 4.
TEST_F(AutoSaveTest, ASlotClickedAfterMidnightLoadsItsOwnDaysFile)
{
    now = at(2026, 3, 14, 14, 32);
    open();
    // Each save is made with its own output value, so the loaded state shows which file was read.
    window->Manager().live().outputs[0] = 4;
    toggle();  // slot 0: the 14th, 14:32
    toggle();
    now = at(2026, 3, 15, 14, 31);
    window->Manager().live().outputs[0] = 6;
    toggle();  // slot 1: the 15th, 14:31
    tick();    // slot 2: the 15th, 14:32 — same name, another day's folder
    toggle();
    EXPECT_EQ(label(0), "14:32");
    EXPECT_EQ(label(2), "14:32");
    ASSERT_TRUE(fs::exists(folder / "2026-03-14" / "1432.spf"));
    ASSERT_TRUE(fs::exists(folder / "2026-03-15" / "1432.spf"));

    slot(0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled(); }, 20000));
    EXPECT_EQ(window->Manager().live().outputs[0], 4);
    EXPECT_EQ(amp->state().live.channels[0].role, 4) << "the loaded state goes to the amplifier";
}

// Traced: a save at 09:05, then off, then the file removed and the live value changed to 7.
// Clicking slot 0 must show one box and leave the 7 untouched.
TEST_F(AutoSaveTest, ADeletedFileIsToldAndTheLiveStateStays)
{
    open();
    toggle();
    toggle();
    fs::remove(folder / "2026-03-14" / "0905.spf");
    window->Manager().live().outputs[0] = 7;
    QStringList told;
    test::BoxAnswerer answerer([&](CModalWnd* box) {
        told << test::boxText(box);
        test::click(box, "confirm_btn");
    });
    slot(0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
    EXPECT_EQ(told, QStringList{"${profile_open_error}"});
    EXPECT_EQ(window->Manager().live().outputs[0], 7);

    // An empty slot has no file to load, so it opens no second box.
    slot(5)->click();  // still "--:--"
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1);
}

// A plain file stands where the folder should be, so the day folder cannot be made. The save fails
// quietly, yet the rotation still moves on to slot 1 and auto-save stays on.
TEST_F(AutoSaveTest, AnUnwritableFolderIsOnlyLoggedAndTheNextSlotIsNext)
{
    // The parent is made first, so the ofstream below can create the blocking file.
    fs::create_directories(folder.parent_path());
    { std::ofstream blocker(folder); }  // a file where the folder should be
    open();
    toggle();
    EXPECT_EQ(label(0), "--:--");
    EXPECT_EQ(window->AutoSaver().nextSlot(), 1);
    EXPECT_TRUE(window->AutoSaver().on());
    EXPECT_EQ(test::openMessageBox(), nullptr);
}

} // namespace
} // namespace dravo
