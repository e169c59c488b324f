// One paint of each dashboard chart at the largest data it meets (tests/support/ui/ChartSamples.h:
// 21 months, 21 weekdays, 21 categories with one selected, 21 months with 3 projected and an outlier,
// 14 + 7 days, 21 trend months, the status donut), painted as the screen paints it, on the offscreen
// platform with animations off. Goal: under 2 ms a paint, so a chart's ambient repaints stay cheap.
// Run: build/bench/bench_dashboardcharts (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ChartSamples.h"
#include "ListScreenBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillmoor;

namespace {

void PaintChart(benchmark::State& state, int index) {
    QList<QWidget*> charts = test::charts::chartsWithTheLargestData();
    std::unique_ptr<QWidget> chart(charts.takeAt(index));
    qDeleteAll(charts);
    state.SetLabel(chart->metaObject()->className());
    QImage canvas = test::charts::canvasFor(chart.get());
    QApplication::processEvents();
    test::charts::paintChart(chart.get(), canvas);  // warm caches (fonts, glyphs, glows)
    for (auto _ : state)
        test::charts::paintChart(chart.get(), canvas);
}
BENCHMARK_CAPTURE(PaintChart, RevenueTrend, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, WeeklyRevenue, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, RevenueMixDonut, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, PagedForecast, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, GranularForecast, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, PODTrend, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintChart, PODStatusDonut, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
