// The predicted trace is redrawn on every drag move of a band with a
// measurement shown, on the user-interface thread; smoothing runs once when
// a measurement is loaded or its smoothing changed, on the longest file we
// take. Targets: the trace update for one output under 100 us median, the
// smoothing of 100 000 points under 10 ms.
#include "ChannelCurve.h"
#include "FilterFamily.h"
#include "MeasuredResponse.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace dravo;

namespace {

// A car's response: a bass lift, a few room modes and ripple, log-spaced.
MeasuredResponse carMeasurement(int count)
{
    MeasuredResponse m;
    m.hz.reserve(static_cast<std::size_t>(count));
    m.db.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double hz = 10.0 * std::pow(2400.0, static_cast<double>(i) / (count - 1));
        const double octave = std::log2(hz / 1000.0);
        m.hz.push_back(hz);
        m.db.push_back(75.0 + 8.0 / (1.0 + std::pow(hz / 80.0, 2.0)) + 4.0 * std::sin(octave * 7.0) +
                       0.7 * std::sin(i * 0.37));
    }
    return m;
}

std::vector<CurveBand> activeBands()
{
    std::vector<CurveBand> bands;
    for (int i = 0; i < 31; ++i)
        bands.push_back({20 + (i * 647) % 19980, (i % 2 ? 1.0 : -1.0) * (1.0 + i % 7), 0.7 + 0.3 * (i % 9), 1, 0});
    return bands;
}

void BM_PredictedTraceUpdate(benchmark::State& state)
{
    const std::vector<CurveBand> bands = activeBands();
    const ChannelFilters filters{{60, kFilterButterworth, 8, 0}, {8000, kFilterLinkwitzRiley, 8, 0}, bands};
    const CurveGrid measured = measurementOnGrid(carMeasurement(20000), Smoothing::Sixth);
    const double offset = automaticOffsetDb(measured);
    ChannelCurve curve;
    CurveGrid predicted;
    for (auto _ : state) {
        UpdateChannelCurve(filters, false, curve);
        predictedResponse(measured, offset, curve.magnitude, predicted);
        benchmark::DoNotOptimize(predicted.data());
    }
}
BENCHMARK(BM_PredictedTraceUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Argument: the smoothing as 1/N octave, 0 for none.
void BM_MeasurementOnGrid100k(benchmark::State& state)
{
    const MeasuredResponse m = carMeasurement(100000);
    const auto smoothing = static_cast<Smoothing>(state.range(0));
    for (auto _ : state) {
        CurveGrid g = measurementOnGrid(m, smoothing);
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_MeasurementOnGrid100k)
    ->Arg(0)
    ->Arg(12)
    ->Arg(6)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
