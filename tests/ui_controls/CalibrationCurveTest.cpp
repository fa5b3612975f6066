// The calibration graph and the round progress ring: where the axes put a
// point, which points each kind of curve is drawn through, which slots are
// drawn in which colour, and how much of the ring a value fills.
#include "CircleProgress.h"
#include "CurveRegistration.h"
#include "CurveTestSupport.h"
#include "CustomWidgets.h"
#include "UIEqualizerAc.h"

#include <QImage>

#include <array>
#include <cmath>
#include <memory>

namespace dravo::test {
namespace {

TEST(CalibrationAxes, MapsFrequencyAndLevelOntoThePlot)
{
    const AcAxes a = AcAxes::over(0, 0, 400, 200);
    struct Case {
        double hz;
        double db;
        double x;
        double y;
    };
    for (const Case c : {Case{20, 20, 0, 0}, Case{20000, 0, 400, 100}, Case{2000, -10, 400 * 2.0 / 3, 150},
                         Case{200, -20, 400 / 3.0, 200}, Case{63.2456, 5, 400 / 6.0, 75}}) {
        EXPECT_NEAR(a.xOf(c.hz), c.x, 1e-3) << c.hz;
        EXPECT_DOUBLE_EQ(a.yOf(c.db), c.y) << c.db;
    }
    // The 0 dB line is a whole pixel, the middle rounded down.
    EXPECT_EQ(AcAxes::over(10, 7, 300, 201).y0, 107);
}

TEST(CalibrationAxes, SpectrumDropsPointsOffTheAxisAndRunsBackwards)
{
    const AcAxes a = AcAxes::over(0, 0, 400, 200);
    const double hz[] = {0, 20, 2000, 25000, 20000};
    const double db[] = {3, 20, -10, 0, 0};
    const std::vector<QPointF> p = spectrumPoints(a, hz, db, 5);
    ASSERT_EQ(p.size(), 3u) << "a point not yet received (0 Hz) and one beyond 20 kHz are left out";
    EXPECT_EQ(p[0], QPointF(400, 100));
    EXPECT_EQ(p[1], QPointF(267, 150));
    EXPECT_EQ(p[2], QPointF(0, 0));
}

TEST(CalibrationAxes, CorrectionIsSmoothedHalfAndHalf)
{
    const AcAxes a = AcAxes::over(0, 0, 400, 200);
    // From the last: 20 kHz at +20 dB, then 2 kHz at 0 dB, then 200 Hz at -20 dB.
    const double hz[] = {200, 2000, 20000};
    const double db[] = {-20, 0, 20};
    const std::vector<QPointF> p = correctionPoints(a, hz, db, 3);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], QPointF(400, 0));
    EXPECT_EQ(p[1], QPointF(333, 50));  // (400 + 266.7) / 2, (0 + 100) / 2
    EXPECT_EQ(p[2], QPointF(233, 125)); // (333.3 + 133.3) / 2, (50 + 200) / 2

    // The correction's 512-point grid has 350 points on the axis: 349 are
    // handed over, 116 whole segments.
    EXPECT_EQ(bezierSegments(350), 116);
    EXPECT_EQ(bezierSegments(4), 0);
    EXPECT_EQ(bezierSegments(5), 1);
}

QImage shot(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int pixelsNear(const QImage& image, QColor color, int tolerance = 16)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - color.red()) <= tolerance && std::abs(qGreen(p) - color.green()) <= tolerance &&
                std::abs(qBlue(p) - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// `count` flat curves, slot i at +4i dB so none covers another.
struct FlatCurves {
    std::array<std::array<double, 512>, 16> eqHz{}, eqDb{};
    std::array<std::array<double, 121>, 16> spHz{}, spDb{};
    std::array<const double*, 16> eqF{}, eqL{}, spF{}, spL{};

    FlatCurves()
    {
        for (std::size_t i = 0; i < 16; ++i) {
            for (std::size_t k = 0; k < 512; ++k) {
                eqHz[i][k] = 10.0 * std::pow(2500.0, k / 511.0);
                eqDb[i][k] = -4.0 * double(i % 5) - 1;
            }
            for (std::size_t k = 0; k < 121; ++k) {
                spHz[i][k] = 20.0 * std::pow(1000.0, k / 120.0);
                spDb[i][k] = 4.0 * double(i % 5) + 1;
            }
            eqF[i] = eqHz[i].data();
            eqL[i] = eqDb[i].data();
            spF[i] = spHz[i].data();
            spL[i] = spDb[i].data();
        }
    }
};

TEST(CalibrationGraph, ShownFlagsPickTheSlotsAndColoursStayWithTheirSlot)
{
    app();
    static const FlatCurves curves;
    UIEqualizerAc graph;
    graph.setScalePercent(100);
    graph.resize(400, 200);
    graph.setBackgroundColor(Qt::black);
    const bool shown[] = {true, false, true};
    graph.SetSpectrumCurves(curves.spF.data(), curves.spL.data(), 3, 0, shown);
    graph.SetEqCurves(curves.eqF.data(), curves.eqL.data(), 3, 0, shown);
    const QImage image = shot(graph);
    for (int slot : {0, 2}) {
        EXPECT_GT(pixelsNear(image, UIEqualizerAc::spectrumColor(slot), 8), 300) << slot;
        EXPECT_GT(pixelsNear(image, UIEqualizerAc::eqColor(slot), 8), 150) << slot;
    }
    EXPECT_EQ(pixelsNear(image, UIEqualizerAc::spectrumColor(1), 8), 0);
    EXPECT_EQ(pixelsNear(image, UIEqualizerAc::eqColor(1), 8), 0);
    // Grid lines are there; nothing draws beyond them with nothing shown.
    EXPECT_GT(pixelsNear(image, UIEqualizerAc::gridColor(), 4), 1000);
}

TEST(CalibrationGraph, SlotsBeyondTheCountAreEmptyAndACountOfNoneChangesNothing)
{
    app();
    static const FlatCurves curves;
    UIEqualizerAc graph;
    std::array<bool, 16> shown{};
    shown.fill(true);
    graph.SetEqCurves(curves.eqF.data(), curves.eqL.data(), 12, 0, shown.data());
    EXPECT_EQ(graph.eqSlotsInUse(), 12);
    EXPECT_TRUE(graph.eqShown(11));
    EXPECT_FALSE(graph.eqShown(12));
    graph.SetEqCurves(curves.eqF.data(), curves.eqL.data(), 0, 0, shown.data());
    EXPECT_EQ(graph.eqSlotsInUse(), 12);
    graph.SetSpectrumCurves(curves.spF.data(), curves.spL.data(), 20, 0, shown.data());
    EXPECT_EQ(graph.spectrumSlotsInUse(), 16);
    // A later, smaller set clears the slots it does not fill.
    graph.SetEqCurves(curves.eqF.data(), curves.eqL.data(), 2, 0, shown.data());
    EXPECT_FALSE(graph.eqShown(5));
}

TEST(CircleProgress, SweepIsTheValueOverTheRange)
{
    struct Case {
        int minimum, maximum, value, degrees;
    };
    for (const Case c : {Case{0, 100, 25, 90}, Case{50, 100, 25, 180}, Case{0, 100, 100, 360}, Case{0, 7, 1, 51},
                         Case{0, 0, 5, 0}, Case{0, 100, 0, 0}})
        EXPECT_EQ(CCircleProgressUI::sweepDegrees(c.minimum, c.maximum, c.value), c.degrees)
            << c.minimum << ".." << c.maximum << " at " << c.value;
}

TEST(CircleProgress, AQuarterRingRunsClockwiseFromStraightDown)
{
    app();
    CCircleProgressUI ring;
    ring.setScalePercent(100);
    ring.resize(100, 100);
    ring.setBackgroundColor(Qt::black);
    ring.setForeColor(Qt::red);
    ring.setRange(0, 100);
    ring.setValue(25);
    const QImage image = shot(ring);
    // On the ring (radius 45): down-left is filled, the other quarters not.
    EXPECT_EQ(image.pixelColor(50 - 32, 50 + 32), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50 + 32, 50 + 32), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 5), QColor(Qt::black));
    // The middle is white; the ring is 10 pixels wide.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50 + 37, 50), QColor(Qt::white));

    ring.setScalePercent(150);
    EXPECT_EQ(shot(ring).pixelColor(50 + 37, 50), QColor(Qt::black)) << "15 pixels wide at 150 %";
}

TEST(CurveRegistration, TheCalibrationElementsMakeTheirControls)
{
    app();
    RegisterCurveControls();
    std::unique_ptr<QWidget> graph(CreateCustomWidget("CurveAc", nullptr));
    EXPECT_NE(qobject_cast<UIEqualizerAc*>(graph.get()), nullptr);
    std::unique_ptr<QWidget> ring(CreateCustomWidget("CircleProgress", nullptr));
    EXPECT_NE(qobject_cast<CCircleProgressUI*>(ring.get()), nullptr);
}

} // namespace
} // namespace dravo::test
