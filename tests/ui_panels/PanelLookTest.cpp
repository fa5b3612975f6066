// Every feature window in both languages at 100 % and 150 %: built from its
// layout with every control its code asks for, and no text cut off. With
// DRAVO_PANEL_SHOTS set to a folder, each window is also saved there as a
// picture to look at.
#include "PanelFixture.h"

#include "AutoCalWnd.h"
#include "ModalWnd.h"
#include "PanelWindows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace dravo::test {
namespace {

// One test setting: the language the windows are built in and the screen dpi they are built at.
struct Look {
    const char* language;
    int dpi;
};

class PanelLook : public PanelFixture, public ::testing::WithParamInterface<Look> {
protected:
    // dpi and language are copied from the parameter before the base SetUp runs, because the base
    // reads them when it builds the main window.
    void SetUp() override
    {
        dpi = GetParam().dpi;
        language = QString::fromLatin1(GetParam().language);
        PanelFixture::SetUp();
    }
};

// Texts wider than their control, as "name: text".
QStringList clippedTexts(QWidget* root)
{
    QStringList clipped;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden widgets are skipped, and so are unnamed ones, since only named ones can be
        // reported.
        if (!w->isVisibleTo(root) || w->objectName().isEmpty())
            continue;
        QString text;
        // Word-wrapped labels are skipped, because they fold their text over lines rather than
        // widen it.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QSize hint = w->sizeHint();
        // A control allows 1 pixel of width and 2 of height beyond its own size. A hint 81 wide in
        // a control 80 wide passes, while 82 is reported.
        if (hint.width() > w->width() + 1 || hint.height() > w->height() + 2)
            clipped.append(QStringLiteral("%1: %2 (%3x%4 in %5x%6)")
                               .arg(w->objectName(), text)
                               .arg(hint.width())
                               .arg(hint.height())
                               .arg(w->width())
                               .arg(w->height()));
    }
    return clipped;
}

TEST_P(PanelLook, EveryWindowHasItsControlsAndShowsItsTextsWhole)
{
    const QString shots = qEnvironmentVariable("DRAVO_PANEL_SHOTS");
    // Every window is built, shown and checked in turn, and SCOPED_TRACE names the window in any
    // failure.
    for (const QString& which : PanelWindowNames()) {
        SCOPED_TRACE(which.toStdString());
        std::unique_ptr<CModalWnd> panel = CreatePanelWindow(which, window.get(), manager());
        ASSERT_NE(panel, nullptr);
        panel->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(MissingPanelControls(*panel).isEmpty()) << MissingPanelControls(*panel).join(' ').toStdString();
        EXPECT_TRUE(clippedTexts(panel.get()).isEmpty()) << clippedTexts(panel.get()).join('\n').toStdString();
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            panel->grab().save(QStringLiteral("%1/%2_%3_%4.png")
                                   .arg(shots, which, language)
                                   .arg(dpi * 100 / 96));
        }
    }
}

// The calibration window halfway through a run of six outputs: the first
// outputs' measured responses and corrections drawn, the ring part full.
TEST_P(PanelLook, CalibrationMidRunDrawsTheCurvesReceived)
{
    CAutoCalWnd w(window.get(), manager());
    // A 2 ms poll step makes the run move quickly enough to reach its middle within the wait
    // below.
    w.setPollStepMs(2);
    w.show();
    // Outputs 6 to 11 are unticked if they are ticked, which leaves a run over outputs 0 to 5
    // only.
    for (int c = 6; c < 12; ++c)
        if (w.channelBox(c)->isChecked())
            w.channelBox(c)->click();
    w.startButton()->click();
    // The run is caught once the first correction band of output 3 has a gain, that is, partway
    // through the six outputs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.correctionBand(3, 0).eqGain != 0.0f; }, 20000));
    EXPECT_TRUE(w.running());
    EXPECT_GT(w.progressBar()->value(), 0);
    EXPECT_LT(w.progressBar()->value(), 100);
    EXPECT_TRUE(clippedTexts(&w).isEmpty()) << clippedTexts(&w).join('\n').toStdString();
    const QString shots = qEnvironmentVariable("DRAVO_PANEL_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        w.grab().save(QStringLiteral("%1/calibration_running_%2_%3.png").arg(shots, language).arg(dpi * 100 / 96));
    }
    // A second click stops the run. The test then waits for it to stop before the window goes out
    // of scope.
    w.startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.running(); }, 20000));
}

// Two languages at two scales, four runs in all. Each run is named language_dpi, such as en_96 or
// cn_zh_144.
INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, PanelLook,
                         ::testing::Values(Look{"en", 96}, Look{"cn_zh", 96}, Look{"en", 144}, Look{"cn_zh", 144}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.dpi);
                         });

} // namespace
} // namespace dravo::test
