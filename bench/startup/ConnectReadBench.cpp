// The main window's connect-time read over the simulated amplifier at 1 ms
// per report, as a USB full-speed interrupt endpoint polls: from pressing
// connect to the page showing the connection. Counters: the requests of the
// read, the time the amplifier alone needs for them (one report each), and
// the ratio of the read to that floor. Target: ratio at most 1.3.
#include "Connection.h"
#include "EqualizerManager.h"
#include "MainWnd.h"
#include "SimBackend.h"
#include "Toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace dravo;

namespace {

constexpr int kLatencyMs = 1;

// Creates the one QApplication the first time it is called and never deletes it. argc and argv are
// static because QApplication keeps referring to them. The offscreen platform is set before
// construction, and quit-on-last-window is turned off so that closing the window does not quit.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "connect_read_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        InitToolkit();
        return a;
    }();
    return *instance;
}

// Runs events for up to 1 ms per pass until done() holds, and returns false once limitMs (30 s by
// default) has passed.
template <typename Done>
bool spinUntil(Done done, int limitMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void BM_ConnectTimeRead(benchmark::State& state)
{
    app();
    QTemporaryDir dir;
    sim::SimBackend bus;
    sim::SimOptions options;
    options.latencyMs = kLatencyMs;
    const auto amp = bus.attach("bench", options);

    int connections = 0;
    MainWndOptions windowOptions;
    windowOptions.dpi = 96;
    windowOptions.demo = true;
    windowOptions.lockDirectory = dir.path();
    windowOptions.switchDirectory = dir.path().toStdString();
    // Every completed connect-time read raises connections; the iterations compare this count with
    // the one from before the connect.
    windowOptions.connected = [&connections] { ++connections; };
    CMainWnd window(bus.handle(), std::move(windowOptions));
    window.show();
    // The first connection is an untimed warm-up; the bench skips if it never comes.
    if (!spinUntil([&] { return connections > 0 && window.Settled(); })) {
        state.SkipWithError("the window never connected");
        return;
    }

    Connection& connection = window.Manager().connection();
    double requests = 0;
    double totalMs = 0;
    for (auto _ : state) {
        // Disconnecting and waiting until the window settles makes each iteration measure a full
        // read from a disconnected state.
        connection.DisconnectDevice();
        spinUntil([&] { return window.Settled(); });
        // Clearing the requests makes the count cover this read only.
        amp->clearReceivedRequests();
        const int before = connections;

        const auto start = std::chrono::steady_clock::now();
        connection.ConnectDevice(false);
        if (!spinUntil([&] { return connections > before; })) {
            state.SkipWithError("the read never finished");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // UseManualTime makes this the iteration's reported time.
        state.SetIterationTime(took.count());
        totalMs += took.count() * 1000.0;
        // The count is overwritten on each iteration, so the last read's request count is the one
        // reported.
        requests = static_cast<double>(amp->receivedRequests().size());
        spinUntil([&] { return window.Settled(); });
    }
    state.counters["requests"] = requests;
    state.counters["floor_ms"] = requests * kLatencyMs;
    const double readMs = totalMs / static_cast<double>(state.iterations());
    state.counters["read_ms"] = readMs;
    // For example, 200 requests give a floor of 200 ms, and a 240 ms read gives a ratio of 1.2;
    // with no requests the ratio is 0.
    state.counters["ratio"] = requests > 0 ? readMs / (requests * kLatencyMs) : 0.0;
    window.close();
}
BENCHMARK(BM_ConnectTimeRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
