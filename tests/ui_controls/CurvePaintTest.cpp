// What the curve control paints, and that it paints whatever it is given.
#include "ChannelCurve.h"
#include "CurveRegistration.h"
#include "CurveTestSupport.h"
#include "CustomWidgets.h"
#include "Languages.h"

#include <QImage>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <limits>

namespace dravo::test {
namespace {

// Twelve outputs with different crossovers and bands, as the tuning logic
// would hand them over.
struct TwelveCurves {
    // One computed curve per output, filled once by the constructor; index c is the output number
    // used throughout the tests.
    std::array<ChannelCurve, 12> curves{};

    // Each output's band and filter values are derived from c, so for c = 3 the first band's
    // values start 180 and 1.0, the second band's 1900 and 6.0 (odd c), and the filters start at
    // 90 and 15500.
    TwelveCurves()
    {
        for (int c = 0; c < 12; ++c) {
            const CurveBand bands[] = {{60 + 40 * c, 4.0 - c, 1.4, 1, 0},
                                       {1000 + 300 * c, c % 2 ? 6.0 : -8.0, 2.0, 1, 0},
                                       {6000, 0.0, 1.0, 1, 1}};
            const CurveFilter hp{30 + 20 * c, 1 + c % 3, 2 + c % 4, c == 11 ? 1 : 0};
            const CurveFilter lp{20000 - 1500 * c, 1 + (c + 1) % 3, 2 + c % 3, c == 0 ? 1 : 0};
            UpdateChannelCurve({hp, lp, bands}, false, curves[std::size_t(c)]);
        }
    }

    // The views only point into the arrays held in curves and copy no data, so they stay valid
    // only while this object lives; that is why every test keeps its TwelveCurves in a static.
    std::array<CurveView, 12> views() const
    {
        std::array<CurveView, 12> v{};
        for (std::size_t c = 0; c < 12; ++c)
            v[c] = {curves[c].frequency.data(), curves[c].magnitude.data(), curves[c].phase.data(), kCurvePoints};
        return v;
    }
};

// One flag per output, in the form setCurves takes; here all twelve are shown.
const std::array<int, 12> kAllShown = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Converting to ARGB32 makes pixel() return values that compare directly with the QRgb literals
// below, whatever format the grabbed pixmap had.
QImage shot(UIEqualizer& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels whose red, green and blue each lie within tolerance of color, ignoring alpha;
// with the default 24, a target of (255,0,255) matches (240,20,250) but not (200,0,255).
int pixelsNear(const QImage& image, QRgb color, int tolerance = 24)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(color)) <= tolerance && std::abs(qGreen(p) - qGreen(color)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(color)) <= tolerance)
                ++n;
        }
    return n;
}

class CurvePaint : public CurveFixture {};

// Each case is run with phase hidden and shown on a fresh control; the only check is that the grab
// yields an image of the control's size, so the test holds as long as painting completes on odd
// input.
TEST_F(CurvePaint, PaintsWhateverItIsGiven)
{
    // Static, so the capture-less lambdas below can reach it and the views they hand over stay
    // valid.
    static const TwelveCurves twelve;
    // Every third point is NaN and the rest alternate between -400 and 1e300.
    std::array<double, kCurvePoints> wild{};
    for (std::size_t k = 0; k < wild.size(); ++k)
        wild[k] = k % 3 == 0 ? std::numeric_limits<double>::quiet_NaN() : (k % 3 == 1 ? -400.0 : 1e300);

    struct Case {
        const char* what;
        std::function<void(UIEqualizer&)> give;
    };
    const Case cases[] = {
        {"no bands", [](UIEqualizer& w) { w.setBands({}); }},
        {"all bypassed", [](UIEqualizer& w) {
             w.setBands({CurveFixture::band(100, 0), CurveFixture::band(1000, 0)});
             w.setAllBypassed(true);
         }},
        {"twelve curves, band selected", [](UIEqualizer& w) {
             w.setBands({CurveFixture::band(100, 3), CurveFixture::band(1000, -4)});
             w.setSelectedBand(1);
             w.setCrossover(80, 16000);
             // The last argument picks the current output; the next case passes 12, one past the
             // last index.
             w.setCurves(twelve.views(), kAllShown, 3);
         }},
        {"no current output", [](UIEqualizer& w) { w.setCurves(twelve.views(), kAllShown, 12); }},
        {"broken curve data", [&wild](UIEqualizer& w) {
             std::array<CurveView, 12> v = twelve.views();
             // Real frequencies, but magnitude and phase taken from the wild values.
             v[0] = {twelve.curves[0].frequency.data(), wild.data(), wild.data(), kCurvePoints};
             v[1] = {wild.data(), wild.data(), wild.data(), kCurvePoints};
             // Null data pointers with a nonzero point count.
             v[2] = {nullptr, nullptr, nullptr, kCurvePoints};
             // Claims 5000 points while its arrays hold kCurvePoints.
             v[3].points = 5000;
             w.setCurves(v, kAllShown, 0);
         }},
        {"empty control", [](UIEqualizer& w) { w.resize(0, 0); }},
    };
    for (const Case& c : cases) {
        for (bool phase : {false, true}) {
            // A new control per run, so nothing set by one case carries into the next.
            UIEqualizer w;
            w.setScalePercent(125);
            w.resize(400, 300);
            w.setPhaseShown(phase);
            w.setParametric(true);
            c.give(w);
            const QImage image = shot(w);
            // The empty-control case resizes to 0×0 after the 400×300 above, so its expected image
            // is empty as well.
            EXPECT_EQ(image.size(), w.size()) << c.what;
        }
    }
}

// Every pixel that the bypass state changes must lie at row 40 or below, and more than 20 must
// change.
TEST_F(CurvePaint, TheAllBypassTextSitsFortyPixelsBelowTheTop)
{
    // With these two bands the control must already report all bypassed, or the comparison would
    // be between two identical states.
    curve->setBands({band(100, 0), band(1000, 0)});
    ASSERT_TRUE(curve->allBypassed());
    const QImage bypassed = shot(*curve);
    curve->setAllBypassed(false);
    const QImage plain = shot(*curve);

    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (bypassed.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                // Stops at the first offending pixel and reports its column.
                ASSERT_GE(y, 40) << x;
            }
    EXPECT_GT(differing, 20);
}

// The property lists one colour per output in order; an output past the end of the list gets
// 0xFF646464, and the current output's default 0xFF00C000 must not appear while it has a colour of
// its own.
TEST_F(CurvePaint, CurveColoursComeFromTheLayoutWithDefaultsForTheRest)
{
    static const TwelveCurves twelve;
    std::array<int, 12> shown{};
    shown[1] = 1;
    shown[2] = 1;
    // Only outputs 1 and 2 are flagged, yet output 0 is drawn because it is the current one.
    curve->setCurves(twelve.views(), shown, 0);
    curve->setProperty("curvecolor", QStringLiteral("#FFFF00FF #FF0080FF"));

    const QImage image = shot(*curve);
    EXPECT_GT(pixelsNear(image, 0xFFFF00FF), 50);  // output 0, current, its own colour
    EXPECT_GT(pixelsNear(image, 0xFF0080FF), 50);  // output 1
    EXPECT_GT(pixelsNear(image, 0xFF646464), 50);  // output 2, no colour given
    EXPECT_EQ(pixelsNear(image, 0xFF00C000), 0);   // the current one's default is not used

    // Clearing the property brings back the current output's default colour.
    curve->setProperty("curvecolor", QString());
    EXPECT_GT(pixelsNear(shot(*curve), 0xFF00C000), 50);
}

// The other outputs' curves are kept between paints; whatever changes them
// must show on the next paint.
TEST_F(CurvePaint, ChangesUnderTheSelectedCurveShowAtOnce)
{
    static const TwelveCurves twelve;
    std::array<CurveView, 12> views = twelve.views();
    std::array<int, 12> shown{};
    shown[1] = 1;
    curve->setProperty("curvecolor", QStringLiteral("#FF000000 #FFFF00FF"));
    curve->setCurves(views, shown, 0);
    const QImage first = shot(*curve);
    ASSERT_GT(pixelsNear(first, 0xFFFF00FF), 50);

    // New data for output 1 only.
    std::array<double, kCurvePoints> low{};
    low.fill(-15.0);
    // Only output 1's data changes; the next paint must use it rather than the curve kept from
    // before.
    views[1].magnitude = low.data();
    curve->setCurves(views, shown, 0);
    EXPECT_NE(shot(*curve), first);

    // Output 1 hidden.
    shown[1] = 0;
    curve->setCurves(views, shown, 0);
    // A hidden output leaves none of its colour behind.
    EXPECT_EQ(pixelsNear(shot(*curve), 0xFFFF00FF), 0);

    // Another colour for it, shown again.
    shown[1] = 1;
    curve->setCurves(views, shown, 0);
    // The colour changes after setCurves, so the repaint must pick it up from the property alone.
    curve->setProperty("curvecolor", QStringLiteral("#FF000000 #FF00FFFF"));
    const QImage recoloured = shot(*curve);
    EXPECT_EQ(pixelsNear(recoloured, 0xFFFF00FF), 0);
    EXPECT_GT(pixelsNear(recoloured, 0xFF00FFFF), 50);

    // The all-bypass text follows the language.
    curve->setBands({band(100, 0)});
    LanguageTable english;
    english.insert("${all_bypass}", "EQ bypassed");
    LanguageTable other;
    // A much wider text, so the two languages must give different images.
    other.insert("${all_bypass}", "WWWWWWWWWWWWWWWWWWWWWWWW");
    RegisterLanguageTable(english, "en");
    RegisterLanguageTable(other, "cn_zh");
    // Taken before SetLanguage switches to the second table.
    const QImage inEnglish = shot(*curve);
    SetLanguage("cn_zh");
    EXPECT_NE(shot(*curve), inEnglish);
    // Drops the registered tables so later tests start without them.
    ReleaseLanguages();
}

TEST(CurveRegistration, TheLayoutElementCurveMakesTheControl)
{
    app();
    RegisterCurveControls();
    // Created with no parent, so the unique_ptr owns and deletes it.
    std::unique_ptr<QWidget> made(CreateCustomWidget("Curve", nullptr));
    EXPECT_NE(qobject_cast<UIEqualizer*>(made.get()), nullptr);
}

// Screenshots with a few bands moved and crossovers set, written next to the
// test binary to be looked at.
TEST_F(CurvePaint, Screenshots)
{
    static const TwelveCurves twelve;
    LanguageTable table;
    table.insert("${all_bypass}", "EQ bypassed");
    table.insert("${curve_phase}", "phase (dashed)");
    RegisterLanguageTable(table, "en");

    struct Shot {
        int scale;
        const char* file;
    };
    for (const Shot& s : {Shot{100, "curve_100.png"}, Shot{150, "curve_150.png"}}) {
        UIEqualizer w;
        w.setScalePercent(s.scale);
        // The size the main page gives the curve.
        w.resize(530 * s.scale / 100, 188 * s.scale / 100);
        w.setPhaseShown(true);
        w.setParametric(true);
        // 31 bands a third of an octave apart, most of them flat.
        std::vector<DisplayBand> bands;
        for (int b = 0; b < 31; ++b)
            bands.push_back(band(static_cast<int>(std::lround(20 * std::pow(2.0, b / 3.0))), 0));
        bands[6].gain = 4.5f;
        bands[19].gain = -7.0f;
        bands[19].q = 2.5f;
        bands[25].gain = 3.0f;
        bands[28].type = 1;
        w.setBands(bands);
        w.setSelectedBand(19);
        w.setCrossover(60, 14000);
        w.setCurves(twelve.views(), kAllShown, 4);
        const QImage image = shot(w);
        EXPECT_TRUE(image.save(QStringLiteral(CURVE_SHOT_DIR "/") + s.file));
        // 0xFF00C000 is the current output's default colour, and the current output here is 4.
        EXPECT_GT(pixelsNear(image, 0xFF00C000), 100);
        EXPECT_GT(pixelsNear(image, 0xFFFF0000), 30); // selected band, its label and Q handles
    }
    ReleaseLanguages();
}

} // namespace
} // namespace dravo::test
