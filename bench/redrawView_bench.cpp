// The main window's whole redraw (picture, axes and labels, marked and live
// point, red frame, help box, present) on the headless desktop, against a
// plain memcpy of one frame of the same size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"

namespace {

constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;

struct Running {
    std::unique_ptr<ui::MainWindow> window;
    ui::MainWindowTestAccess access{*window};
};

// zoomSteps: 0 for zoom 1, -5 and 15 for the bounds (steps about the
// cursor), 2 for zoom 2.
Running startCalibrated(int width, int height, int zoomSteps) {
    headless::resetDesktop();
    auto& d = headless::desktop();
    d.monitors = {{0, 0, width, height}};
    d.screenPixel = [](int x, int y) { return (x / 40 + y / 40) % 2 ? 0xFFFFFFu : (y % 97 == 0 ? 0u : 0xF0F0F0u); };
    Running r{std::make_unique<ui::MainWindow>()};
    ui::MainWindowTestAccess& w = r.access;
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
    r.window->onMouseMove(false, width / 3, height / 3);
    if (zoomSteps == 2) {  // zoom exactly 2 rather than a power of 1.2
        w.arrangeZoom(2);
    } else {
        for (int i = 0; i < std::abs(zoomSteps); ++i)
            r.window->onKeyDown(zoomSteps > 0 ? kVkAdd : kVkSubtract, false, false);
    }
    return r;
}

void BM_redrawView(benchmark::State& state) {
    Running r = startCalibrated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                static_cast<int>(state.range(2)));
    for (auto _ : state) {
        r.access.redrawView();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(2) == 2 ? "zoom 2" : "zoom 1.2^" + std::to_string(state.range(2)));
}

void BM_memcpyFrame(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * state.range(1) * 4;
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void frameSizes(benchmark::internal::Benchmark* b) {
    for (const auto [w, h] : {std::pair{1920, 1080}, {3840, 2160}})
        for (const int steps : {0, -5, 2, 15}) b->Args({w, h, steps});
}

}  // namespace

BENCHMARK(BM_memcpyFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_redrawView)->Apply(frameSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
