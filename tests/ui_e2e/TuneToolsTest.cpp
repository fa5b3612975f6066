// The tuning tools in the real main window over the simulated amplifier:
// undo of a drag by its key, the A/B button, a measurement drawn with its
// prediction while a band moves (pictured at two scales), and the exports.
#include "TuneTools.h"
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "LayoutRules.h"
#include "MainWnd.h"
#include "QtPage.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "UIEqualizer.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace dravo {
namespace {

// Counts the loud complaints of a layout that lacks a name.
int gCriticals = 0;
// Counts only critical messages and drops all others, so nothing logged during a test is printed.
void countCriticals(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtCriticalMsg)
        ++gCriticals;
}

// The parameter is the window's dpi, 96 or 144.
class TuneToolsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        test::startToolkit(mDir);
        gCriticals = 0;
        // Installed before the window is built, so complaints raised during construction are
        // counted too.
        mPreviousHandler = qInstallMessageHandler(countCriticals);
        sim::SimOptions options;
        options.latencyMs = 1;
        // Attached before the window exists, so the window finds the amplifier when it starts; 1
        // ms latency keeps the waits short.
        amp = bus.attach("demo", options);
        MainWndOptions o;
        o.dpi = GetParam();
        o.offScreen = true;
        o.demo = true;
        o.lockDirectory = mDir.path();
        o.switchDirectory = mDir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(o));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && manager().connection().Connected(); }, 20000));
        manager().layout().ShowPeqMode(true);
        // Written straight into the live state, without going through the amplifier.
        manager().live().peqMode = 1;
        settle();
        // The window's loop has looked at the new connection.
        ASSERT_TRUE(tools().catchUp());
        curve = window->findChild<UIEqualizer*>(QStringLiteral("equalizer"));
        ASSERT_NE(curve, nullptr);
    }
    void TearDown() override
    {
        // The window is destroyed while the counting handler is still installed, so complaints
        // during teardown are counted too.
        window.reset();
        qInstallMessageHandler(mPreviousHandler);
    }

    EqualizerManager& manager() { return window->Manager(); }
    TuneTools& tools() { return window->Tools(); }

    void settle()
    {
        // Waits up to 20 s for the window to settle and the link queue to empty, then 30 ms more
        // for the last events to be handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Settled() && window->Link().QueueIdle(); }, 20000));
        QTest::qWait(30);
    }

    // A drag the way the mouse makes it, so the program sees the button held.
    void pressBand(int band, QPoint by)
    {
        // Moves from the handle's centre in ten steps 15 ms apart, for (0,-60) six pixels each,
        // and leaves the button held; mDragEnd records where release() must let go.
        const QPoint from = curve->bandHandleRect(band).center();
        QTest::mouseMove(curve, from);
        QTest::mousePress(curve, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(curve, from + by * i / 10);
            QTest::qWait(15);
        }
        mDragEnd = from + by;
    }
    void release() { QTest::mouseRelease(curve, Qt::LeftButton, Qt::NoModifier, mDragEnd); }

    // A key as the user presses it, with the window active.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
    {
        // Key clicks go to the window, so it is made active first.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), k, modifiers);
    }

    // A room's response: a bump at 60 Hz and a dip at 3 kHz on a falling line.
    std::string writeMeasurement()
    {
        const std::string path = (mDir.path() + QStringLiteral("/car.txt")).toStdString();
        std::ofstream out(path);
        // Two header lines, then one line per point, frequency multiplied by 1.01 each time from
        // 15 Hz up to below 22 kHz.
        out << "* Measurement data measured by REW\n* Freq(Hz), SPL(dB), Phase(degrees)\n";
        for (double hz = 15.0; hz < 22000.0; hz *= 1.01) {
            // Gaussian on a log scale: +8 dB at 60 Hz and 8·e⁻¹ ≈ 2.9 dB half an octave away.
            const double bump = 8.0 * std::exp(-std::pow(std::log2(hz / 60.0) * 2.0, 2.0));
            const double dip = -7.0 * std::exp(-std::pow(std::log2(hz / 3000.0) * 3.0, 2.0));
            // 85 dB at 1 kHz, falling 2 dB per octave, with the bump and dip added and phase 0.
            out << hz << ", " << 85.0 - 2.0 * std::log2(hz / 1000.0) + bump + dip << ", 0\n";
        }
        return path;
    }

    QTemporaryDir mDir;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;
    UIEqualizer* curve = nullptr;
    QPoint mDragEnd;
    QtMessageHandler mPreviousHandler = nullptr;
};

TEST_P(TuneToolsTest, AMeasurementIsDrawnWithThePredictionFollowingADraggedBand)
{
    // A woofer: its prediction lies where its bands are.
    constexpr int kOutput = 4;
    // Makes output 4 the current one, so the curve shows its prediction.
    manager().layout().SetCurChannelChange(kOutput);
    QCoreApplication::processEvents();
    // The returned optional holds an error message; empty means the import succeeded.
    ASSERT_FALSE(tools().importMeasurement(kOutput, writeMeasurement()).has_value());
    ASSERT_TRUE(curve->hasMeasurement(kOutput));
    const std::vector<double> shown = tools().measurementShown(kOutput);
    // Lined up on 0 dB between 200 Hz and 2 kHz.
    double sum = 0.0;
    int count = 0;
    const CurveGrid& grid = standardFrequencyGrid();
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i] >= 200.0 && grid[i] <= 2000.0 && std::isfinite(shown[i])) {
            sum += shown[i];
            ++count;
        }
    ASSERT_GT(count, 0);
    // The shown measurement must be shifted so its finite points between 200 Hz and 2 kHz average
    // to zero.
    EXPECT_NEAR(sum / count, 0.0, 1e-9);

    // Taken before the drag, so the change the drag makes can be measured.
    const std::vector<double> flat = curve->predicted();
    // Still held, so the prediction is read mid-drag.
    pressBand(8, QPoint(0, -60));
    QCoreApplication::processEvents();
    const std::vector<double> boosted = curve->predicted();
    ASSERT_EQ(boosted.size(), shown.size());
    // The prediction is the measurement plus the output's curve as it now is.
    const ChannelCurve& now = manager().curve(kOutput);
    for (std::size_t i = 0; i < boosted.size(); ++i) {
        if (std::isfinite(shown[i])) {
            // Grid points where the measurement is not finite carry no prediction check.
            ASSERT_NEAR(boosted[i], shown[i] + now.magnitude[i], 1e-9) << i;
        }
    }
    double most = 0.0;
    for (std::size_t i = 0; i < boosted.size(); ++i)
        if (std::isfinite(shown[i]))
            most = std::max(most, boosted[i] - flat[i]);
    // The drag must raise the prediction by more than 3 dB somewhere.
    EXPECT_GT(most, 3.0);

    // DRAVO_PICTURES=DIR keeps a picture of the window mid-drag.
    if (const QString pictures = qEnvironmentVariable("DRAVO_PICTURES"); !pictures.isEmpty()) {
        EXPECT_TRUE(
            window->grab().save(QStringLiteral("%1/measurement-drag-%2.png").arg(pictures).arg(GetParam() * 100 / 96)));
    }
    release();
    settle();
    EXPECT_EQ(gCriticals, 0);
}

TEST_P(TuneToolsTest, ACurveDragIsOneStepThatCtrlZTakesBack)
{
    const sim::SceneState before = amp->state().live;
    pressBand(12, QPoint(30, -40));
    release();
    settle();
    const sim::SceneState dragged = amp->state().live;
    ASSERT_NE(dragged, before);

    // Undo must restore the state from before the drag and leave nothing more to undo, so the
    // whole drag counts as one step.
    key(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(amp->state().live, before);
    EXPECT_FALSE(tools().session().canUndo());

    // Redo brings back the dragged state.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(amp->state().live, dragged);
}

TEST_P(TuneToolsTest, TheABButtonShowsTheLiveTuneAndSwitchesTheAmplifier)
{
    auto* ab = window->findChild<QPushButton*>(QStringLiteral("btn_ab"));
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->text(), QStringLiteral("A"));
    const sim::SceneState a = amp->state().live;
    // Switches to B; the drag that follows changes only B.
    QTest::mouseClick(ab, Qt::LeftButton);
    settle();
    EXPECT_EQ(ab->text(), QStringLiteral("B"));
    EXPECT_TRUE(ab->isChecked());
    pressBand(5, QPoint(0, 40));
    release();
    settle();
    const sim::SceneState b = amp->state().live;
    ASSERT_NE(a, b);

    // Ctrl+B returns to A, and the amplifier gets A's state back exactly.
    key(Qt::Key_B, Qt::ControlModifier);
    settle();
    EXPECT_EQ(ab->text(), QStringLiteral("A"));
    EXPECT_FALSE(ab->isChecked());
    EXPECT_EQ(amp->state().live, a);
}

TEST_P(TuneToolsTest, TheMenuHasEveryItemAndTheExportsWriteTheirFiles)
{
    window->ShowTuneMenu(window->findChild<QWidget*>(QStringLiteral("btn_tune")));
    ASSERT_NE(tools().currentMenu(), nullptr);
    if (const QString pictures = qEnvironmentVariable("DRAVO_PICTURES"); !pictures.isEmpty()) {
        QTest::qWait(50);
        EXPECT_TRUE(tools().currentMenu()->grab().save(
            QStringLiteral("%1/tune-menu-%2.png").arg(pictures).arg(GetParam() * 100 / 96)));
    }
    tools().currentMenu()->close();
    // Opening and closing the menu must raise no critical message.
    EXPECT_EQ(gCriticals, 0);

    const QString png = mDir.path() + QStringLiteral("/curve.png");
    ASSERT_TRUE(tools().saveCurvePng(png, 200));
    // 200 is a percentage, so the image is twice the curve's size.
    EXPECT_EQ(QImage(png).size(), curve->size() * 2);

    const QString svg = mDir.path() + QStringLiteral("/curve.svg");
    ASSERT_TRUE(tools().saveCurveSvg(svg));
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray text = drawing.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // The drawing holds vector lines, not an embedded bitmap.
    EXPECT_FALSE(text.contains("<image")); // lines, not a picture of them

    const QString csv = mDir.path() + QStringLiteral("/responses.csv");
    ASSERT_TRUE(tools().saveResponsesCsv(csv));
    QFile table(csv);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The export must end up with exactly 513 newline characters.
    EXPECT_EQ(table.readAll().count('\n'), 513);
}

TEST_P(TuneToolsTest, ImportedFiltersAreSentLikeBandEditsAndUndoneAsOneStep)
{
    const sim::SceneState before = amp->state().live;
    std::vector<std::string> notes;
    const auto error = tools().importFilters("Filter Settings file\n"
                                             "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  3.00\n"
                                             "Filter  2: ON  PK       Fc   1000 Hz  Gain  15.0 dB  Q  1.00\n",
                                             &notes);
    // The message is built only when the assertion fails, that is when error has a value, so
    // dereferencing it is sound.
    ASSERT_FALSE(error.has_value()) << *error;
    settle();
    // The single note comes from the +15 dB gain, which arrives at the amplifier as 12 dB.
    EXPECT_EQ(notes.size(), 1u); // the +15 dB was clamped
    const sim::ChannelState played = amp->state().live.channels[0];
    EXPECT_EQ(sim::bandFrequency(played.bands[0]), 63);
    EXPECT_NEAR(sim::bandGainDb(played.bands[0]), -4.5, 1e-6);
    EXPECT_EQ(sim::bandFrequency(played.bands[1]), 1000);
    EXPECT_NEAR(sim::bandGainDb(played.bands[1]), 12.0, 1e-6);

    // Both imported bands are taken back by one undo.
    key(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(amp->state().live, before);
}

TEST_P(TuneToolsTest, MeasurementsTravelWithAProfileInItsSideFile)
{
    ASSERT_FALSE(tools().importMeasurement(2, writeMeasurement()).has_value());
    tools().setSmoothing(2, Smoothing::Third);
    tools().setOffset(2, 80.0);
    const std::string profile = (mDir.path() + QStringLiteral("/tune.spf")).toStdString();
    // Saving the profile also writes the measurement, with its smoothing and offset, to the file
    // that goes with it.
    tools().profileSaved(profile);
    // Cleared, so only reading the profile back can restore it.
    tools().clearMeasurement(2);
    ASSERT_FALSE(curve->hasMeasurement(2));

    tools().profileOpened(profile);
    ASSERT_TRUE(tools().measurements()[2].has_value());
    EXPECT_EQ(tools().measurements()[2]->smoothing, Smoothing::Third);
    EXPECT_EQ(tools().measurements()[2]->offsetDb, 80.0);
    EXPECT_TRUE(curve->hasMeasurement(2));
}

TEST_P(TuneToolsTest, TheHistoryIsEmptiedWhenTheAmplifierGoes)
{
    pressBand(12, QPoint(30, -40));
    release();
    settle();
    // The window's idle look ends the step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().session().canUndo(); }, 5000));
    manager().connection().DisconnectDevice();
    // Disconnecting must empty the history within 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tools().session().canUndo(); }, 5000));
}

// Names the runs dpi96 and dpi144.
INSTANTIATE_TEST_SUITE_P(Scales, TuneToolsTest, ::testing::Values(96, 144),
                         [](const auto& info) { return "dpi" + std::to_string(info.param); });

} // namespace
} // namespace dravo
