// The display scale: which DPI a screen gets, and what the scale does to
// sizes, style sheets and picture names.
#include "DisplayDpi.h"
#include "DisplayScale.h"
#include "QtTestSupport.h"

#include <gtest/gtest.h>

namespace dravo {
namespace {

// Each screen size maps to a fixed DPI. The 1024 and 1023 cases mark a width threshold: 1024 wide
// gives 77 and one pixel less gives 64.
TEST(DisplayDpi, ScreenSizeCases)
{
    const struct {
        int w, h, dpi;
    } cases[] = {
        {1920, 1080, 144}, {1280, 720, 96}, {1024, 768, 77}, {1023, 768, 64}, {1366, 768, 96},
        {1600, 900, 120},  {2560, 1440, 192}, {3840, 2160, 288}, {1920, 1200, 144}, {800, 600, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DpiForScreenSize(c.w, c.h), c.dpi) << c.w << " x " << c.h;
}

// For a 1230 x 650 window, the wanted DPI is lowered step by step until the scaled window fits. At
// 120 DPI the window is 1230 x 1.25 = 1537.5 wide and 812.5 tall, so 1538 x 813 fits and 1537
// falls to 96. At 144 DPI it is 1845 wide, which is too wide for 1600, so 120 is used.
TEST(DisplayDpi, TheScaleIsLoweredUntilTheWindowFitsTheScreensArea)
{
    const QSize window(1230, 650);
    const struct {
        int wanted;
        QSize available;
        int dpi;
    } cases[] = {
        {144, {1600, 860}, 120},  // --scale 150 on a 1600-pixel screen: 1845 wide would not fit
        {144, {1920, 1040}, 144}, {120, {1366, 728}, 96}, {96, {1366, 728}, 96},
        {96, {1024, 700}, 77},    {96, {800, 560}, 64},    // nothing fits: the smallest
        {288, {3840, 2100}, 288}, {77, {3840, 2100}, 77}, // never above the wish
        {120, {1538, 813}, 120},  {120, {1537, 813}, 96},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LargestFittingDpi(c.wanted, window, c.available), c.dpi)
            << c.wanted << " in " << c.available.width() << " x " << c.available.height();
}

// With a 1280 x 720 main screen, another screen wins only when it is strictly wider and does not
// sit at the origin. Among several, the widest wins, and a later but narrower screen does not
// replace it.
TEST(DisplayDpi, AStrictlyWiderSecondMonitorWins)
{
    const struct {
        const char* label;
        std::vector<QRect> others;
        QRect chosen;
    } cases[] = {
        {"alone", {}, QRect(0, 0, 1280, 720)},
        {"wider second", {QRect(1280, 0, 1920, 1080)}, QRect(1280, 0, 1920, 1080)},
        {"as wide", {QRect(1280, 0, 1280, 1024)}, QRect(0, 0, 1280, 720)},
        {"mirror at the origin", {QRect(0, 0, 2560, 1440)}, QRect(0, 0, 1280, 720)},
        {"widest of three", {QRect(-1920, 0, 1920, 1080), QRect(1280, 0, 2560, 1440)}, QRect(1280, 0, 2560, 1440)},
        {"later but narrower", {QRect(1280, 0, 2560, 1440), QRect(3840, 0, 1920, 1080)}, QRect(1280, 0, 2560, 1440)},
    };
    for (const auto& c : cases) {
        // The second field is the virtual screen, left empty here. LogsWhatItChose fills it to
        // check that it is logged.
        const ScreenLayout layout{QSize(1280, 720), QRect(), c.others};
        EXPECT_EQ(ChooseDisplayRect(layout), c.chosen) << c.label;
    }
}

TEST(DisplayDpi, LogsWhatItChose)
{
    test::LogCapture log;
    const ScreenLayout layout{QSize(1280, 720), QRect(0, 0, 3200, 1080), {QRect(1280, 0, 1920, 1080)}};
    // The 1920-wide second screen is chosen over the 1280-wide main one, and gives 144 as in the
    // first test's 1920 x 1080 case.
    EXPECT_EQ(ComputeDisplayDpi(layout), 144);
    const std::string text = log.finish();
    for (const char* line : {"m_MainScreen (0,0,1280,720)", "m_VirtualScreen (0,0,3200,1080)",
                             "screen size 1920 x 1080", "DPI 144"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Scaled DPIs add an "@percent" suffix before the extension: 144 gives @150, 64 gives @67 and 288
// gives @300, while 96 adds none. The "a.b/logo" case shows that a dot in a directory is not taken
// as an extension. A DPI of 50, below every step, still uses the smallest one.
TEST(DisplayScale, ImageVariantNames)
{
    const struct {
        int dpi;
        const char* name;
        const char* variant;
    } cases[] = {
        {96, "button_mute.png", "button_mute.png"},
        {144, "button_mute.png", "button_mute@150.png"},
        {64, "sysbtn/close.png", "sysbtn/close@67.png"},
        {288, "a.b/logo", "a.b/logo@300"},
        {100, "right.png", "right.png"}, // a hand-set DPI takes the nearest size below
        {50, "right.png", "right@67.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayScale(c.dpi).imageVariant(QString::fromLatin1(c.name)), QString::fromLatin1(c.variant))
            << c.dpi << " " << c.name;
}

TEST(DisplayScale, SizesAndStyleSheets)
{
    const DisplayScale s150(144);
    // At 144 DPI the factor is 1.5, applied to position and size alike: 10, 20, 400, 200 becomes
    // 15, 30, 600, 300.
    EXPECT_EQ(s150.scale(QRect(10, 20, 400, 200)), QRect(15, 30, 600, 300));
    // Pixel lengths are scaled and rounded up from the half: 13px gives 19.5 and becomes 20, 5px
    // gives 7.5 and becomes 8, 16px becomes 24, and 0px stays 0.
    EXPECT_EQ(s150.scaleStyleSheet(QStringLiteral("QLabel { font-size: 13px; padding: 5px 16px; border: 0px; }")),
              QStringLiteral("QLabel { font-size: 20px; padding: 8px 24px; border: 0px; }"));
    // A hairline stays visible when shrinking.
    EXPECT_EQ(DisplayScale(64).scaleStyleSheet(QStringLiteral("border: 1px solid")),
              QStringLiteral("border: 1px solid"));
    QFont font;
    font.setPixelSize(12);
    // A 12-pixel font times 1.5 gives 18.
    EXPECT_EQ(s150.scale(font).pixelSize(), 18);
}

} // namespace
} // namespace dravo
