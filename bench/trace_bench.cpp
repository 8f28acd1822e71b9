// A curve traced across a 3840-pixel-wide chart and a marker search over a
// whole 4K chart, each against one pass over the same picture's pixels
// (summing them). After the runs a table gives each as a multiple of that
// pass. Run with --benchmark_repetitions=N for a median over N runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/Bitmap.h"
#include "trace/CurveTracer.h"
#include "trace/MarkerSearch.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;
constexpr uint32_t kCurve = 0x1F3FBF, kMarker = 0x1F9F3F, kGrid = 0xC8C8C8;

// Coverage of pixel (x, y) by a disc, by 4 × 4 samples: enough for timing.
double discCoverage(int x, int y, double cx, double cy, double r) {
    int in = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) in += std::hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy) <= r;
    return in / 16.0;
}

uint32_t blend(uint32_t under, uint32_t over, double a) {
    auto ch = [&](int s) {
        const double u = (under >> s) & 0xFF, o = (over >> s) & 0xFF;
        return uint32_t(std::lround(u + (o - u) * a)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// A 4K chart: white, a grid, a sine 2 pixels wide across the whole width
// and 600 scatter markers.
const platform::Bitmap& chart() {
    static platform::Bitmap b = [] {
        platform::Bitmap p(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) p.at(x, y) = (x % 120 == 60 || y % 120 == 60) ? kGrid : platform::kWhite;
        for (int x = 0; x < kWidth; ++x) {
            const double cy = 1080 + 600 * std::sin(x / 500.0);
            const double slope = 600 / 500.0 * std::cos(x / 500.0), norm = std::sqrt(1 + slope * slope);
            for (int y = int(cy) - 6; y <= int(cy) + 6; ++y) {
                const double d = std::fabs(y + 0.5 - cy) / norm;  // distance to the curve, near enough
                const double a = std::clamp(1.5 - d, 0.0, 1.0);
                if (a > 0) p.at(x, y) = blend(p.at(x, y), kCurve, a);
            }
        }
        for (int i = 0; i < 600; ++i) {
            const double cx = 40 + (i * 617 % 3760) + 0.3, cy = 40 + (i * 331 % 2080) + 0.6;
            for (int y = int(cy) - 6; y <= int(cy) + 6; ++y)
                for (int x = int(cx) - 6; x <= int(cx) + 6; ++x) {
                    const double a = discCoverage(x, y, cx, cy, 4.5);
                    if (a > 0) p.at(x, y) = blend(p.at(x, y), kMarker, a);
                }
        }
        return p;
    }();
    return b;
}

void BM_SumPixels(benchmark::State& state) {
    const platform::Bitmap& p = chart();
    for (auto _ : state) {
        uint64_t sum = 0;
        const uint32_t* px = p.pixels();
        for (size_t i = 0, n = size_t(p.width()) * p.height(); i < n; ++i) sum += px[i];
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TraceCurve(benchmark::State& state) {
    const platform::Bitmap& p = chart();
    const double x = 1900, y = 1080 + 600 * std::sin(x / 500.0);
    size_t points = 0;
    for (auto _ : state) {
        const auto curve = trace::traceCurve(p, {x + 0.5, y});
        points = curve.path.size();
        benchmark::DoNotOptimize(curve.path.data());
    }
    state.counters["points"] = double(points);
}

void BM_FindMarkers(benchmark::State& state) {
    const platform::Bitmap& p = chart();
    size_t found = 0;
    for (auto _ : state) {
        const auto markers = trace::findMarkers(p, {40 + 0.3, 40 + 0.6});
        found = markers.centres.size();
        benchmark::DoNotOptimize(markers.centres.data());
    }
    state.counters["markers"] = double(found);
}

// How long a marker search takes to return once Escape is down, on a
// 16384 x 16384 picture of one-pixel dots two pixels apart (the key goes
// down 300 ms into the search, in whichever pass it is then).
void BM_StopMarkerSearch(benchmark::State& state) {
    static const platform::Bitmap dots = [] {
        platform::Bitmap p(16384, 16384);
        for (int y = 0; y < p.height(); ++y) {
            uint32_t* row = p.row(y);
            for (int x = 0; x < p.width(); ++x) row[x] = (x % 2 && y % 2) ? kMarker : platform::kWhite;
        }
        return p;
    }();
    double worstMs = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point pressed{};
        trace::WorkHooks hooks;
        hooks.shouldStop = [&] {
            if (Clock::now() - start < std::chrono::milliseconds(300)) return false;
            if (pressed == Clock::time_point{}) pressed = Clock::now();
            return true;
        };
        const auto found = trace::findMarkers(dots, {8192.5, 8192.5}, hooks);
        benchmark::DoNotOptimize(found.centres.data());
        if (pressed != Clock::time_point{})
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
    }
    state.counters["stop_ms"] = worstMs;
}

BENCHMARK(BM_SumPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopMarkerSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

// Collects each run's real time so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pass = reporter.times["BM_SumPixels"];
    if (pass > 0) {
        std::printf("\n%-16s %10s %14s\n", "work", "ms", "x one pass");
        for (const char* name : {"BM_SumPixels", "BM_TraceCurve", "BM_FindMarkers"})
            std::printf("%-16s %10.2f %14.1f\n", name, reporter.times[name], reporter.times[name] / pass);
    }
    benchmark::Shutdown();
    return 0;
}
