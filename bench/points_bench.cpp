// The points' hot paths against their baselines: the window's redraw at
// 1920 × 1080 (a pointer move, a paint) with 10,000 markers in three series
// against the same redraw without them;
// copying and exporting 100,000 points against one fwrite of the same
// bytes, and loading a 3840 × 2160 chart with 100,000 points against one
// without, each timed against its baseline in the same loop (counter
// "ratio"). Compare the redraws' reported times as ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "io/ChartFile.h"
#include "io/PointsExport.h"
#include "platform/ClipboardText.h"
#include "same_loop.h"
#include "screen_like_picture.h"
#include "calibrated_window.h"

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
using benchwindow::Running;

Running startWithPoints(size_t points) {
    constexpr int width = 1920, height = 1080;
    Running r = benchwindow::startCalibrated(width, height);
    io::ChartDocument& chart = r.access.arrangeChart();
    chart.points = table(points, width, height);
    r.window->onMouseMove(false, width / 3, height / 3);
    r.window->onPaint();
    return r;
}

// Argument: the number of points (0 is the baseline).
void BM_RedrawPointerMove(benchmark::State& state) {
    if (!benchwindow::screenIs(state, 1920, 1080)) return;
    Running r = startWithPoints(static_cast<size_t>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        ++i;
        r.window->onMouseMove(false, 640 + (i & 1) * 3, 360 + (i & 1) * 2);
    }
}

void BM_RedrawPaint(benchmark::State& state) {
    if (!benchwindow::screenIs(state, 1920, 1080)) return;
    Running r = startWithPoints(static_cast<size_t>(state.range(0)));
    for (auto _ : state) r.window->onPaint();
}

const model::PointsTable& manyPoints() {
    static const model::PointsTable t = table(100000, 1920, 1080);
    return t;
}

// The baseline of the copy and the export: one fwrite of the bytes that
// they produce.
void fwriteBytes(const std::string& target, const std::string& bytes) {
    std::FILE* out = std::fopen(target.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

void BM_CopyValues100000(benchmark::State& state) {
    const Calibrated c;
    const std::string text = io::pointsTabText(manyPoints(), c.x, c.y, ',');  // built before the clock runs
    const std::string plain = (benchFolder() / "plain.txt").string();
    benchloop::timeAgainst(
        state, [&] { fwriteBytes(plain, text); },
        [&] { platform::copyTextToClipboard(io::pointsTabText(manyPoints(), c.x, c.y, ',')); });
}

void BM_ExportCsv100000(benchmark::State& state) {
    const Calibrated c;
    const std::string text = io::pointsCsvText(manyPoints(), c.x, c.y);
    const std::string plain = (benchFolder() / "plain.csv").string();
    const std::string target = (benchFolder() / "points.csv").string();
    benchloop::timeAgainst(
        state, [&] { fwriteBytes(plain, text); }, [&] { io::writePointsCsvFile(target, manyPoints(), c.x, c.y); });
}

std::string savedChart(size_t points) {
    io::ChartDocument c;
    c.picture = io::ChartPicture::fromCapture(benchpicture::screenLikePicture(3840, 2160));
    c.points = table(points, 3840, 2160);
    const std::string path = (benchFolder() / ("uhd-" + std::to_string(points) + ".chart")).string();
    io::writeChartFile(path, c);
    return path;
}

void load(const std::string& path) {
    io::LoadedChart loaded = io::readChartFile(path);
    benchmark::DoNotOptimize(loaded.document.points.points().data());
}

// Against the load of the same chart without points.
void BM_LoadUhdChartWith100000Points(benchmark::State& state) {
    const std::string without = savedChart(0), with = savedChart(100000);
    benchloop::timeAgainst(state, [&] { load(without); }, [&] { load(with); });
}

}  // namespace

BENCHMARK(BM_RedrawPointerMove)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPaint)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyValues100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ExportCsv100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadUhdChartWith100000Points)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
