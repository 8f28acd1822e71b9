// The points' hot paths against their baselines: the window's redraw at
// 1920 × 1080 (a pointer move, a paint) with 10,000 markers in three series
// against the same redraw without them;
// copying and exporting 100,000 points against one fwrite of the same
// bytes; loading a 3840 × 2160 chart with 100,000 points against one
// without. Compare the reported times as ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "io/ChartFile.h"
#include "io/PointsExport.h"
#include "platform/ClipboardText.h"
#include "screen_like_picture.h"
#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"

namespace {

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = benchpicture::scratchFolder("velmora-points-bench");
    return folder;
}

model::PointsTable table(size_t count, int width, int height) {
    model::PointsTable t;
    for (size_t i = 0; i < count; ++i) {
        if (i == count / 3 || i == 2 * count / 3) t.newSeries();
        t.add({Extended(i * 7919 % width) + 0.25L, Extended(i * 104729 % height) + 0.75L});
    }
    t.select({});
    return t;
}

struct Calibrated {
    CalibrationAxis x{true}, y{false};
    Calibrated() {
        x.point[0] = {{100, 1000}, 0, true};
        x.point[1] = {{1800, 1000}, 12.5L, true};
        x.axisDefined = true;
        y.point[0] = {{100, 1000}, 1, true};
        y.point[1] = {{100, 50}, 1e4L, true};
        y.logarithmic = true;
        y.axisDefined = true;
    }
};

// The window's own redraw path, as redrawView_bench drives it: a captured
// 1920 × 1080 screen, both axes defined, a marked point, the loupe on as it
// starts, and the points (if any) arranged in the chart.
struct Running {
    std::unique_ptr<ui::MainWindow> window;
    ui::MainWindowTestAccess access{*window};
};

Running startWithPoints(size_t points) {
    constexpr int width = 1920, height = 1080;
    headless::resetDesktop();
    auto& d = headless::desktop();
    d.monitors = {platform::Rect::withSize(0, 0, width, height)};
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
    chart.points = table(points, width, height);
    r.window->onMouseMove(false, width / 3, height / 3);
    r.window->onPaint();
    return r;
}

// Argument: the number of points (0 is the baseline).
void BM_RedrawPointerMove(benchmark::State& state) {
    Running r = startWithPoints(static_cast<size_t>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        ++i;
        r.window->onMouseMove(false, 640 + (i & 1) * 3, 360 + (i & 1) * 2);
    }
}

void BM_RedrawPaint(benchmark::State& state) {
    Running r = startWithPoints(static_cast<size_t>(state.range(0)));
    for (auto _ : state) r.window->onPaint();
}

const model::PointsTable& manyPoints() {
    static const model::PointsTable t = table(100000, 1920, 1080);
    return t;
}

void BM_CopyValues100000(benchmark::State& state) {
    const Calibrated c;
    manyPoints();  // built before the clock runs
    for (auto _ : state) platform::copyTextToClipboard(io::pointsTabText(manyPoints(), c.x, c.y, ','));
}

void BM_ExportCsv100000(benchmark::State& state) {
    const Calibrated c;
    manyPoints();
    const std::string target = (benchFolder() / "points.csv").string();
    for (auto _ : state) io::writePointsCsvFile(target, manyPoints(), c.x, c.y);
}

void BM_FwriteCsvBytes(benchmark::State& state) {
    const Calibrated c;
    const std::string text = io::pointsCsvText(manyPoints(), c.x, c.y);
    const std::string target = (benchFolder() / "plain.csv").string();
    for (auto _ : state) {
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

std::string savedChart(size_t points) {
    io::ChartDocument c;
    c.picture = io::ChartPicture::fromCapture(benchpicture::screenLikePicture(3840, 2160));
    c.points = table(points, 3840, 2160);
    const std::string path = (benchFolder() / ("uhd-" + std::to_string(points) + ".chart")).string();
    io::writeChartFile(path, c);
    return path;
}

void load(benchmark::State& state, size_t points) {
    const std::string path = savedChart(points);
    for (auto _ : state) {
        io::LoadedChart loaded = io::readChartFile(path);
        benchmark::DoNotOptimize(loaded.document.points.points().data());
    }
}
void BM_LoadUhdChartWithoutPoints(benchmark::State& state) { load(state, 0); }
void BM_LoadUhdChartWith100000Points(benchmark::State& state) { load(state, 100000); }

}  // namespace

BENCHMARK(BM_RedrawPointerMove)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPaint)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyValues100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteCsvBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUhdChartWithoutPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUhdChartWith100000Points)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
