// Wall-clock figures for the window's responsiveness: each case runs once
// and reports the longest gap between two turns of the event loop
// ("gap_ms") and the longest device wait of the window's own thread
// ("device_wait_ms"). Run with QT_QPA_PLATFORM=offscreen.
#include "Connection.h"
#include "DeviceLink.h"
#include "EqualizerManager.h"
#include "MainWnd.h"
#include "MixerWnd.h"
#include "ModalWnd.h"
#include "QtPage.h"
#include "ShellTestSupport.h"
#include "SimBackend.h"
#include "StallProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace dravo::test {
namespace {

constexpr int kSlowReportMs = 50;
// Ten minutes is longer than any case waits, so under Silent the device stays quiet for the whole
// measured part.
constexpr int kSilentMs = 10 * 60 * 1000;
constexpr int kOpenMs = 1300; // long enough for the mixer's first poll

// Slow delays every report by kSlowReportMs; Silent makes the device stop answering.
enum class Pace { Slow, Silent };

// Each case builds a fresh one: the toolkit, a simulated amplifier named "demo" and an offscreen
// demo main window whose lock and switch directories are in dir. dir is declared first so its path
// is still valid while the window lives.
struct Bench {
    QTemporaryDir dir;
    sim::SimBackend bus;
    std::shared_ptr<sim::SimulatedAmplifier> amp;
    std::unique_ptr<CMainWnd> window;

    explicit Bench(sim::SimOptions options)
    {
        startToolkit(dir);
        amp = bus.attach("demo", options);
        MainWndOptions o;
        o.dpi = 96;
        o.offScreen = true;
        o.demo = true;
        o.lockDirectory = dir.path();
        o.switchDirectory = dir.path().toStdString();
        window = std::make_unique<CMainWnd>(bus.handle(), std::move(o));
    }
    bool connected()
    {
        // Waits up to 120 s for the window to settle with a live connection.
        return QTest::qWaitFor([&] { return window->Settled() && window->Manager().connection().Connected(); }, 120000);
    }
};

// The probe is created fresh in each case and the counters are overwritten, so with one iteration
// they describe that single run.
void report(benchmark::State& state, StallProbe& probe)
{
    state.counters["gap_ms"] = static_cast<double>(probe.LongestGapMs());
    state.counters["device_wait_ms"] = static_cast<double>(probe.LongestDeviceWaitMs());
}

// This is called only after connecting at 1 ms, so the slowdown affects what follows and not the
// connection itself.
void slowDown(Bench& b, Pace pace)
{
    if (pace == Pace::Slow)
        b.amp->setLatencyMs(kSlowReportMs);
    else
        b.amp->stallAfter(1, kSilentMs);
}

void Connect(benchmark::State& state, Pace pace)
{
    for (auto _ : state) {
        sim::SimOptions options;
        // Slow connects at 50 ms per report. Silent connects at 1 ms with silentAfterReply set,
        // waits a fixed 2 s because the connection may never finish, and ignores whether it did.
        options.latencyMs = pace == Pace::Slow ? kSlowReportMs : 1;
        options.silentAfterReply = pace == Pace::Slow ? 0 : 1;
        Bench b(options);
        // The probe exists before show(), so the stall it records covers the whole connection.
        StallProbe probe;
        b.window->show();
        if (pace == Pace::Slow)
            b.connected();
        else
            QTest::qWait(2000);
        report(state, probe);
    }
}

CModalWnd* featureWindow(const CMainWnd& main)
{
    // Returns the first visible CModalWnd among the top-level widgets that is not the main window,
    // or null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* modal = qobject_cast<CModalWnd*>(w);
            modal && modal != static_cast<const QWidget*>(&main) && modal->isVisible())
            return modal;
    return nullptr;
}

void OpenWindow(benchmark::State& state, Pace pace, std::string which)
{
    for (auto _ : state) {
        sim::SimOptions options;
        options.latencyMs = 1;
        Bench b(options);
        b.window->show();
        if (!b.connected()) {
            state.SkipWithError("not connected");
            return;
        }
        slowDown(b, pace);
        StallProbe probe;
        // The timer is queued before OpenWindow, so its body runs from whatever event loop the
        // opening enters, a modal one included. It finds the window, triggers device traffic,
        // keeps it open for kOpenMs and then closes it.
        QTimer::singleShot(0, [&] {
            CModalWnd* w = nullptr;
            // If no window shows up within 5 s, the body returns and nothing is clicked or closed.
            if (!QTest::qWaitFor([&] { return (w = featureWindow(*b.window)) != nullptr; }, 5000))
                return;
            // The mixer gets an enable box clicked and the memory window its read button, so both
            // talk to the slowed device while they are open.
            if (which == "mixer")
                qobject_cast<CMixerWnd*>(w)->enableBox(1, 3)->click();
            if (which == "memory")
                w->control<QAbstractButton>(QStringLiteral("read_btn"))->click();
            QTest::qWait(kOpenMs);
            w->Close(0);
        });
        b.window->OpenWindow(QString::fromStdString(which));
        report(state, probe);
    }
}

void Edit(benchmark::State& state, Pace pace, std::string control)
{
    for (auto _ : state) {
        sim::SimOptions options;
        options.latencyMs = 1;
        Bench b(options);
        b.window->show();
        if (!b.connected()) {
            state.SkipWithError("not connected");
            return;
        }
        slowDown(b, pace);
        StallProbe probe;
        QWidget* widget = b.window->Page()->widget(control);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, the way
        // a user's choice would. Widgets that are neither a combo box nor a button are left
        // untouched, but the case is still measured.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setCurrentIndex(1);
            emit combo->activated(1);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
        }
        QTest::qWait(kOpenMs);
        report(state, probe);
    }
}

// Runs during static initialisation, so every case is registered before the benchmark main starts.
// Per pace that is one connect case, 13 open cases and 3 edit cases, 34 in all, named for example
// "open/mixer/slow".
[[maybe_unused]] const bool registered = [] {
    for (const auto& [pace, name] : {std::pair{Pace::Slow, "slow"}, std::pair{Pace::Silent, "silent"}}) {
        const std::string p = name;
        benchmark::RegisterBenchmark(("connect/" + p).c_str(), Connect, pace)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        // Iterations(1) for each case, because each run builds a whole window and the counters
        // hold the figures of one run.
        for (const char* which :
             {"scene_load", "scene_save", "scene_delete", "mixer", "compressors_on", "compressor", "noise_gate",
              "noise_threshold", "preference", "about", "memory", "poweroff_delay", "firmware_update"})
            benchmark::RegisterBenchmark(("open/" + std::string(which) + "/" + p).c_str(), OpenWindow, pace,
                                         std::string(which))
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        for (const char* control : {"ch_mute_3", "main_mute", "btn_input_source"})
            benchmark::RegisterBenchmark(("edit/" + std::string(control) + "/" + p).c_str(), Edit, pace,
                                         std::string(control))
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace dravo::test
