/*
 * Picks one DPI step for the whole program from the sizes of the screens. ComputeDisplayDpi
 * gathers the screens into a ScreenLayout, ChooseDisplayRect picks one of them, and
 * DpiForScreenSize maps its size to a step. ChooseDisplayDpi then lowers that step with
 * LargestFittingDpi until the window fits the available area of that screen. Each choice is
 * written to the log.
 */
#include "DisplayDpi.h"

#include "Log.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace dravo {
namespace {

constexpr double kBaseWidth = 1280.0;
constexpr double kBaseHeight = 720.0;

struct DpiStep {
    double below; // s below this value...
    int dpi;      // ...gives this DPI
};

// Must stay in ascending order of `below`, because the first step whose bound exceeds s wins.
// Example: 1920 x 1080 gives s = 1.5, which is not below 1.5, so the result is 144. 3840 x 2160
// gives s = 3.0 and falls through to kLargestDpi.
constexpr DpiStep kDpiSteps[] = {
    {0.8, 64}, {1.0, 77}, {1.25, 96}, {1.5, 120}, {2.0, 144}, {3.0, 192},
};
constexpr int kLargestDpi = 288;

void logRect(const char* label, const QRect& r)
{
    // Printed as left, top, right, bottom, with right and bottom one past the last pixel.
    LogWrite("%s (%d,%d,%d,%d)\n", label, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

QRect ChooseDisplayRect(const ScreenLayout& screens)
{
    QRect best(QPoint(0, 0), screens.primary);
    for (const QRect& r : screens.others)
        if (r.topLeft() != QPoint(0, 0) && r.width() > best.width())
            best = r;
    return best;
}

int DpiForScreenSize(int width, int height)
{
    // The smaller ratio decides, so a wide but short screen is scaled by its height.
    const double s = std::min(width / kBaseWidth, height / kBaseHeight);
    for (const DpiStep& step : kDpiSteps)
        if (s < step.below)
            return step.dpi;
    return kLargestDpi;
}

int ComputeDisplayDpi(const ScreenLayout& screens)
{
    logRect("m_MainScreen", QRect(QPoint(0, 0), screens.primary));
    logRect("m_VirtualScreen", screens.virtualScreen);
    const QRect chosen = ChooseDisplayRect(screens);
    LogWrite("screen size %d x %d\n", chosen.width(), chosen.height());
    const int dpi = DpiForScreenSize(chosen.width(), chosen.height());
    LogWrite("DPI %d\n", dpi);
    return dpi;
}

int ComputeDisplayDpi()
{
    ScreenLayout layout;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        // With no screen at all, the base size is assumed, which gives 96.
        layout.primary = QSize(static_cast<int>(kBaseWidth), static_cast<int>(kBaseHeight));
        layout.virtualScreen = QRect(QPoint(0, 0), layout.primary);
        return ComputeDisplayDpi(layout);
    }
    layout.primary = primary->geometry().size();
    layout.virtualScreen = primary->virtualGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            layout.others.push_back(screen->geometry());
    return ComputeDisplayDpi(layout);
}

int LargestFittingDpi(int wanted, QSize windowAt96, QSize available)
{
    constexpr int kSteps[] = {64, 77, 96, 120, 144, 192, kLargestDpi};
    int chosen = kSteps[0];
    // The window grows with the DPI, so the last step that fits is the largest. A `wanted` below
    // 64 breaks at once and 64 is returned. Example: a 1000 x 700 window at 96, a 1920 x 1040 area
    // and wanted 192. At 120 the window is 1250 x 875 and fits; at 144 it is 1500 x 1050 and does
    // not, so the result is 120.
    for (const int dpi : kSteps) {
        if (dpi > wanted)
            break;
        const QSize window(static_cast<int>(std::lround(windowAt96.width() * dpi / 96.0)),
                           static_cast<int>(std::lround(windowAt96.height() * dpi / 96.0)));
        if (window.width() <= available.width() && window.height() <= available.height())
            chosen = dpi;
    }
    return chosen;
}

int ChooseDisplayDpi(int requested, QSize windowAt96, bool fitToScreen)
{
    const int wanted = requested > 0 ? requested : ComputeDisplayDpi();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!fitToScreen || !primary)
        return wanted;
    // The screen the window is shown on, as the scale was chosen for it.
    ScreenLayout layout;
    layout.primary = primary->geometry().size();
    std::vector<const QScreen*> others;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) {
            layout.others.push_back(screen->geometry());
            others.push_back(screen);
        }
    const QRect chosenRect = ChooseDisplayRect(layout);
    const QScreen* shownOn = primary;
    // others and layout.others share indices, so the chosen rect leads back to its QScreen. A rect
    // at the origin stays the primary, as in ChooseDisplayRect.
    for (std::size_t i = 0; i < others.size(); ++i)
        if (layout.others[i] == chosenRect && chosenRect.topLeft() != QPoint(0, 0))
            shownOn = others[i];
    const QSize available = shownOn->availableGeometry().size();
    const int dpi = LargestFittingDpi(wanted, windowAt96, available);
    if (dpi != wanted)
        LogWrite("DPI %d would make the window %d x %d, larger than the %d x %d the screen offers; DPI %d instead\n",
                 wanted, static_cast<int>(std::lround(windowAt96.width() * wanted / 96.0)),
                 static_cast<int>(std::lround(windowAt96.height() * wanted / 96.0)), available.width(),
                 available.height(), dpi);
    return dpi;
}

} // namespace dravo
