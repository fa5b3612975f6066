/*
 * Turns the program's command-line arguments into StartOptions and supplies the matching usage
 * text. A display scale may be given either as a percent or as a DPI, and both are looked up in
 * one fixed table of steps. Language options are mapped to registered language names. Parsing
 * stops at the first error, and a screenshot run with no scale given is pinned to 96 DPI.
 */
#include "StartOptions.h"

namespace dravo {
namespace {

struct ScaleStep {
    int percent;
    int dpi;
};

constexpr int kScreenshotDpi = 96;

// No number appears in both columns, so any accepted value maps to exactly one DPI. For example,
// 125 gives 120, and 120 also gives 120.
constexpr ScaleStep kScaleSteps[] = {
    {67, 64}, {80, 77}, {100, 96}, {125, 120}, {150, 144}, {200, 192}, {300, 288},
};

struct LanguageOption {
    const char* option;   // as typed after --lang
    const char* language; // the registered language name
};

constexpr LanguageOption kLanguageOptions[] = {
    {"en", "en"},
    {"cn", "cn_zh"},
};

// The match is exact and case-sensitive, so "cn" gives "cn_zh". Any other text returns an empty
// string, which the caller reports as an error.
QString languageFor(const QString& option)
{
    for (const LanguageOption& l : kLanguageOptions)
        if (option == QLatin1String(l.option))
            return QString::fromLatin1(l.language);
    return {};
}

} // namespace

// Returns 0 for any value found in neither column, such as 110.
int DpiForScale(int value)
{
    for (const ScaleStep& step : kScaleSteps)
        if (step.percent == value || step.dpi == value)
            return step.dpi;
    return 0;
}

QString StartOptionsUsage()
{
    return QStringLiteral(
        "Usage: dravo-tune [--demo] [--screenshot FILE] [--lang en|cn] [--scale S] [--report-startup]\n"
        "  --demo               tune a simulated amplifier inside the program\n"
        "  --screenshot FILE    show the window until it is connected and settled,\n"
        "                       save it as a PNG picture (at 100 % unless --scale) and end\n"
        "  --lang en|cn         language of this run; the stored choice is kept\n"
        "  --scale S            display scale instead of the one the screen suggests,\n"
        "                       as a percent (67, 80, 100, 125, 150, 200, 300)\n"
        "                       or a display DPI (64, 77, 96, 120, 144, 192, 288)\n"
        "  --report-startup     once connected, print the time since the process\n"
        "                       started and its resident memory, and end\n");
}

StartOptions ParseStartOptions(const QStringList& arguments)
{
    StartOptions options;
    // The loop ends as soon as an error is set, so only the first bad option is reported.
    for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
        const QString& arg = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--report-startup")) {
            options.reportStartup = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg == QLatin1String("--screenshot")) {
            // A missing or empty file name is an error; the following argument is not consumed in
            // that case.
            if (hasValue && !arguments[i + 1].isEmpty())
                options.screenshot = arguments[++i];
            else
                options.error = QStringLiteral("--screenshot needs a file name");
        } else if (arg == QLatin1String("--lang")) {
            // With no value after --lang, the language stays empty, which gives the error below.
            options.language = hasValue ? languageFor(arguments[++i]) : QString();
            if (options.language.isEmpty())
                options.error = QStringLiteral("--lang takes en or cn");
        } else if (arg == QLatin1String("--scale")) {
            bool ok = false;
            // Text that does not read as an integer leaves ok false, so dpi becomes 0 and the
            // error is set.
            const int value = hasValue ? arguments[++i].toInt(&ok) : 0;
            options.dpi = ok ? DpiForScale(value) : 0;
            if (options.dpi == 0)
                options.error = QStringLiteral(
                    "--scale takes a percent (67, 80, 100, 125, 150, 200, 300) or a DPI (64, 77, 96, 120, 144, 192, 288)");
        } else {
            // Any argument that is not one of the options above is refused here, including a bare
            // file name.
            options.error = QStringLiteral("unknown option %1 (try --help)").arg(arg);
        }
    }
    // A picture should look the same whichever machine made it, not follow
    // that machine's screen (offscreen and virtual ones suggest small scales).
    if (!options.screenshot.isEmpty() && options.dpi == 0)
        options.dpi = kScreenshotDpi;
    return options;
}

} // namespace dravo
