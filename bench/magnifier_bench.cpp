// The main window's whole redraw with the magnifier on against the same
// redraw with it off, alternated in one loop so that both see the same
// caches and clock; the counter "ratio" is on / off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"

namespace {

using Clock = std::chrono::steady_clock;

// A calibrated chart with a marked point, the pointer over the middle of
// the view and the live values beside it, at the zoom given in steps.
std::unique_ptr<ui::MainWindow> startCalibrated(int width, int height, int zoomSteps) {
    headless::resetDesktop();
    auto& d = headless::desktop();
    d.monitors = {{0, 0, width, height}};
    d.screenPixel = [](int x, int y) { return (x / 40 + y / 40) % 2 ? 0xFFFFFFu : (y % 97 == 0 ? 0u : 0xF0F0F0u); };
    auto window = std::make_unique<ui::MainWindow>();
    ui::MainWindowTestAccess w(*window);
    w.captureScreen();
    io::ChartDocument& chart = w.arrangeChart();
    chart.xAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.xAxis.point[1] = {{width - 100.0L, height - 100.0L}, 10, true};
    chart.yAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.yAxis.point[1] = {{100, 100}, 30, true};
    chart.xAxis.defineAxis();
    chart.yAxis.defineAxis();
    chart.markedPoint = {width / 2.0L, height / 2.0L};
    chart.pointMarked = true;
    for (int i = 0; i < zoomSteps; ++i) window->onKeyDown(0x6B, false, false);  // "+"
    window->onMouseMove(false, width / 2 + 40, height / 2 + 30);
    return window;
}

void BM_redrawMagnifierOnVersusOff(benchmark::State& state) {
    auto window = startCalibrated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                  static_cast<int>(state.range(2)));
    ui::MainWindowTestAccess w(*window);
    platform::MenuItem& magnifier = *w.contextMenu().magnifier;
    Clock::duration on{}, off{};
    for (auto _ : state) {
        magnifier.checked = true;
        const auto t0 = Clock::now();
        w.redrawView();
        const auto t1 = Clock::now();
        magnifier.checked = false;
        w.redrawView();
        const auto t2 = Clock::now();
        benchmark::ClobberMemory();
        on += t1 - t0;
        off += t2 - t1;
    }
    state.counters["ratio"] = double(on.count()) / double(off.count());
    state.counters["on_ms"] = std::chrono::duration<double, std::milli>(on).count() / state.iterations();
    state.counters["off_ms"] = std::chrono::duration<double, std::milli>(off).count() / state.iterations();
    state.SetLabel("zoom 1.2^" + std::to_string(state.range(2)));
}

}  // namespace

BENCHMARK(BM_redrawMagnifierOnVersusOff)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 15})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 15})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
