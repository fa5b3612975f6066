// Painting the calibration graph: twelve measured spectra and twelve
// correction curves, new data every time (every curve traced and drawn),
// offscreen into an image of the graph's size.
#include "ChannelCurve.h"
#include "UIEqualizerAc.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace dravo {
namespace {

// The graph of the calibration window at 100 %.
constexpr QSize kGraphSize(720, 300);

void ensureApp()
{
    static int argc = 1;
    static char name[] = "ui_calibration_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Twelve rooms: a few resonances per output, and the corrections that
// answer them; `variant` moves every resonance.
struct Curves {
    explicit Curves(int variant)
    {
        for (std::size_t c = 0; c < 12; ++c) {
            for (std::size_t k = 0; k < 121; ++k) {
                const double hz = 20.0 * std::pow(1000.0, k / 120.0);
                spectrumHz[c][k] = hz;
                spectrumDb[c][k] = 6.0 * std::sin(std::log(hz) * (1.5 + 0.1 * double(c)) + variant) - 0.3 * double(c);
            }
            const CurveBand bands[] = {{80 + 20 * int(c) + variant, -6.0, 2.0, 1, 0},
                                       {900 + 150 * int(c), 4.5, 1.5, 1, 0},
                                       {5000 + 300 * int(c), -3.0, 3.0, 1, 0}};
            ChannelCurve curve;
            UpdateChannelCurve({{20, 1, 0, 1}, {20000, 1, 0, 1}, bands}, false, curve);
            eqHz[c] = curve.frequency;
            eqDb[c] = curve.magnitude;
            spF[c] = spectrumHz[c].data();
            spL[c] = spectrumDb[c].data();
            eqF[c] = eqHz[c].data();
            eqL[c] = eqDb[c].data();
        }
    }
    std::array<std::array<double, 121>, 12> spectrumHz{}, spectrumDb{};
    std::array<CurveGrid, 12> eqHz{}, eqDb{};
    std::array<const double*, 12> spF{}, spL{}, eqF{}, eqL{};
};

void BM_PaintCalibrationGraph(benchmark::State& state)
{
    ensureApp();
    const int scale = static_cast<int>(state.range(0));
    static const Curves first(0);
    static const Curves second(1);
    const bool shown[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
    UIEqualizerAc graph;
    graph.setScalePercent(scale);
    graph.resize(kGraphSize * scale / 100);
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const Curves& c = flip ? first : second;
        graph.SetSpectrumCurves(c.spF.data(), c.spL.data(), 12, 0, shown);
        graph.SetEqCurves(c.eqF.data(), c.eqL.data(), 12, 0, shown);
        graph.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintCalibrationGraph)
    ->Arg(100)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
} // namespace dravo
