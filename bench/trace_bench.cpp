// A curve traced across a 3840-pixel-wide chart and marker searches over
// whole 4K charts, each against one pass over the same picture's pixels
// (summing them) in the same loop: the counter "ratio" is the number of
// passes. Run with --benchmark_repetitions=N for a median over N runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/Bitmap.h"
#include "same_loop.h"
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

// A 4K chart: white, a grid, curves 2 pixels wide across the whole width
// (the first a sine through the middle) and scatter markers of a radius.
struct ChartKind {
    int curves;
    int markers;
    double radius;
};

void drawCurve(platform::Bitmap& p, int k, uint32_t colour) {
    for (int x = 0; x < kWidth; ++x) {
        const double cy = 1080 + (600 - 60 * k) * std::sin(x / (500.0 + 37 * k) + k);
        const double slope = (600 - 60 * k) / (500.0 + 37 * k) * std::cos(x / (500.0 + 37 * k) + k);
        const double norm = std::sqrt(1 + slope * slope);
        for (int y = int(cy) - 6; y <= int(cy) + 6; ++y) {
            const double d = std::fabs(y + 0.5 - cy) / norm;  // distance to the curve, near enough
            const double a = std::clamp(1.5 - d, 0.0, 1.0);
            if (a > 0 && y >= 0 && y < kHeight) p.at(x, y) = blend(p.at(x, y), colour, a);
        }
    }
}

// The i-th marker's centre: spread over the chart, or on a lattice where
// there are too many to spread.
std::pair<double, double> markerCentre(const ChartKind& kind, int i) {
    if (kind.markers <= 5000) return {40 + (i * 617 % 3760) + 0.3, 40 + (i * 331 % 2080) + 0.6};
    const int perRow = (kWidth - 16) / 9;
    return {8 + (i % perRow) * 9 + 0.3, 8 + (i / perRow) * 9 + 0.6};
}

platform::Bitmap render(const ChartKind& kind) {
    platform::Bitmap p(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) p.at(x, y) = (x % 120 == 60 || y % 120 == 60) ? kGrid : platform::kWhite;
    for (int k = 0; k < kind.curves; ++k) drawCurve(p, k, k == 0 ? kCurve : platform::rgb(uint8_t(40 * k), 30, uint8_t(200 - 20 * k)));
    const int reach = int(std::ceil(kind.radius)) + 1;
    for (int i = 0; i < kind.markers; ++i) {
        const auto [cx, cy] = markerCentre(kind, i);
        for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
            for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
                const double a = discCoverage(x, y, cx, cy, kind.radius);
                if (a > 0) p.at(x, y) = blend(p.at(x, y), kMarker, a);
            }
    }
    return p;
}

constexpr ChartKind kKinds[] = {{1, 600, 4.5}, {8, 5000, 4.5}, {1, 100000, 2.5}};

const platform::Bitmap& chart(int kind) {
    static std::map<int, platform::Bitmap> rendered;
    auto it = rendered.find(kind);
    if (it == rendered.end()) it = rendered.emplace(kind, render(kKinds[kind])).first;
    return it->second;
}

// The baseline of both: one pass over the same picture's pixels.
void sumPixels(const platform::Bitmap& p) {
    uint64_t sum = 0;
    const uint32_t* px = p.pixels();
    for (size_t i = 0, n = size_t(p.width()) * p.height(); i < n; ++i) sum += px[i];
    benchmark::DoNotOptimize(sum);
}

void BM_TraceCurve(benchmark::State& state) {
    const platform::Bitmap& p = chart(0);
    const double x = 1900, y = 1080 + 600 * std::sin(x / 500.0);
    size_t points = 0;
    benchloop::timeAgainst(state, [&] { sumPixels(p); }, [&] {
        const auto curve = trace::traceCurve(p, {x + 0.5, y});
        points = curve.path.size();
        benchmark::DoNotOptimize(curve.path.data());
    });
    state.counters["points"] = double(points);
    state.SetLabel("ratio: passes over the pixels (summing them), in the same loop");
}

// Argument: the chart kind (600 markers; 5,000 on a busy chart of a grid and
// 8 curves; 100,000 small ones).
void BM_FindMarkers(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const platform::Bitmap& p = chart(kind);
    const auto [cx, cy] = markerCentre(kKinds[kind], 0);
    size_t found = 0;
    benchloop::timeAgainst(state, [&] { sumPixels(p); }, [&] {
        const auto markers = trace::findMarkers(p, {cx, cy});
        found = markers.centres.size();
        benchmark::DoNotOptimize(markers.centres.data());
    });
    state.counters["markers"] = double(found);
    state.SetLabel(std::to_string(kKinds[kind].markers) + " markers, " + std::to_string(kKinds[kind].curves) +
                   " curves; ratio: passes over the pixels (summing them), in the same loop");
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

BENCHMARK(BM_TraceCurve)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMarkers)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopMarkerSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
