// "Find axes" end to end, as the key A runs it in the main window: the
// finder on a 1920 x 1080 chart rendered by matplotlib (two curves, a
// scatter series, a grid), both axes set as one undo step, and the redraw
// that shows them. Between two runs an untimed undo takes the axes away
// again, so each run sets them afresh. The counter "ratio" is the median
// time of one command over the 300 ms a user may wait for it (on two
// cores: run it with taskset -c 0,1); "both_found" says the axes were set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "calibrated_window.h"
#include "support/PngFile.h"

namespace {

constexpr int kVkA = 0x41, kVkZ = 0x5A;
constexpr double kTargetSeconds = 0.3;

void BM_FindAxesCommand(benchmark::State& state) {
    if (!benchwindow::screenIs(state, 1920, 1080)) return;
    benchwindow::Running r = benchwindow::startCalibrated(1920, 1080);
    io::ChartDocument& chart = r.access.arrangeChart();
    chart.picture = io::ChartPicture::fromCapture(testpng::readPng(VELMORA_AXES_FIXTURES "/screen-1920x1080.png"));
    chart.xAxis.ResetAxis();
    chart.yAxis.ResetAxis();
    r.window->onPaint();
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        r.window->onKeyDown(kVkA, false, false);
        const auto t1 = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(seconds.back());
        state.counters["both_found"] = r.access.xAxis().axisDefined && r.access.yAxis().axisDefined;
        r.window->onKeyDown(kVkZ, false, true);
    }
    if (seconds.empty()) return;
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    state.counters["ratio"] = seconds[seconds.size() / 2] / kTargetSeconds;
}
BENCHMARK(BM_FindAxesCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
