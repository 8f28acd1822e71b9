// The picture part of a redraw (composeBase + drawRedFrame) against a plain
// memcpy of one frame of the same size, at the zooms that exercise each path
// of the stretch: plain rows (1), AND-combined shrink (1.2^-5), block
// enlargement (2, 1.2^15, 1.2), rows copied one by one (1, panned), and pan
// steps, whose every redraw rebuilds the maps. After the runs a table gives each redraw's time as
// a multiple of the memcpy's. Run with --benchmark_repetitions=N for a
// median over N runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "view/Compositor.h"

namespace {

struct FrameSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Zoom {
    const char* name;
    view::ViewState (*make)(const FrameSize&);
    bool panning = false;  // each redraw one pixel to the side of the last: the maps are rebuilt
};

// A capture-like picture: mostly light with dark lines and some noise, so
// the AND path sees varied values.
platform::Bitmap picture(const FrameSize& s) {
    platform::Bitmap b(s.width, s.height);
    uint32_t seed = 12345;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t v = 0xE8E8E8 ^ ((seed >> 8) & 0x0F0F0F);
            if (x % 97 == 0 || y % 61 == 0) v = 0x202020;
            b.at(x, y) = v;
        }
    return b;
}

// Zoom steps about the window's centre from zoom 1, as the user gets there.
view::ViewState stepped(const FrameSize& s, bool in, int steps) {
    view::ViewState v;
    for (int i = 0; i < steps; ++i)
        view::zoomStep(v, in, s.width / 2, s.height / 2, s.width, s.height, s.width, s.height);
    return v;
}

const std::vector<Zoom> kZooms = {
    {"zoom1", [](const FrameSize&) { return view::ViewState{}; }},
    {"zoom1.2^-5", [](const FrameSize& s) { return stepped(s, false, 5); }},
    {"zoom2",
     [](const FrameSize& s) {
         view::ViewState v;
         v.zoom = 2;
         v.offsetX = s.width / 2 / v.zoom - s.width / 2.0L;  // picture centre on the window centre
         v.offsetY = s.height / 2 / v.zoom - s.height / 2.0L;
         return v;
     }},
    {"zoom1.2^15", [](const FrameSize& s) { return stepped(s, true, 15); }},
    // Beyond the four above: one step in, the enlargement that builds the
    // most rows, and a picture panned at zoom 1, whose rows are copied one
    // by one with the destination aligned differently from the source.
    {"zoom1.2", [](const FrameSize& s) { return stepped(s, true, 1); }},
    {"zoom1-panned",
     [](const FrameSize&) {
         view::ViewState v;
         v.offsetX = -3;
         v.offsetY = 2;
         return v;
     }},
    // Pan steps, as the right-button drag makes them.
    {"zoom1.2^15-panning", [](const FrameSize& s) { return stepped(s, true, 15); }, true},
    {"zoom1.2^-5-panning", [](const FrameSize& s) { return stepped(s, false, 5); }, true},
};

const std::vector<FrameSize> kSizes = {{1920, 1080}, {3840, 2160}};

// Each iteration times one memcpy of a frame (between two buffers of its
// own) and then one redraw, so both see the same machine at the same moment;
// the reported time is the redraw's, and the counter memcpy_ratio is the
// median over the iterations of redraw time / memcpy time, which a busy
// machine disturbs far less than separate runs.
void registerAll() {
    using Clock = std::chrono::steady_clock;
    for (const FrameSize& size : kSizes) {
        for (const Zoom& zoom : kZooms) {
            benchmark::RegisterBenchmark(
                ("redraw/" + size.name() + "/" + zoom.name).c_str(),
                [size, zoom](benchmark::State& state) {
                    const platform::Bitmap pic = picture(size);
                    platform::Bitmap back(size.width, size.height);
                    const platform::Bitmap copyFrom = picture(size);
                    platform::Bitmap copyTo(size.width, size.height);
                    const size_t bytes = static_cast<size_t>(size.width) * size.height * sizeof(uint32_t);
                    view::ViewState v = zoom.make(size);
                    Extended panStep = 1 / v.zoom;
                    view::ViewCompositor compositor;
                    double memcpySeconds = 0;
                    std::vector<double> ratios;
                    ratios.reserve(1 << 16);
                    for (auto _ : state) {
                        const auto t0 = Clock::now();
                        std::memcpy(copyTo.pixels(), copyFrom.pixels(), bytes);
                        benchmark::DoNotOptimize(copyTo.pixels());
                        benchmark::ClobberMemory();
                        if (zoom.panning) {
                            v.offsetX += panStep;
                            panStep = -panStep;
                        }
                        const auto t1 = Clock::now();
                        compositor.composeBase(back, pic, v);
                        view::ViewCompositor::drawRedFrame(back);
                        benchmark::DoNotOptimize(back.pixels());
                        benchmark::ClobberMemory();
                        const auto t2 = Clock::now();
                        const double copy = std::chrono::duration<double>(t1 - t0).count();
                        const double redraw = std::chrono::duration<double>(t2 - t1).count();
                        memcpySeconds += copy;
                        if (ratios.size() < ratios.capacity()) ratios.push_back(redraw / copy);
                        state.SetIterationTime(redraw);
                    }
                    state.counters["memcpy_us"] =
                        benchmark::Counter(memcpySeconds * 1e6 / static_cast<double>(state.iterations()));
                    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
                    state.counters["memcpy_ratio"] = benchmark::Counter(ratios[ratios.size() / 2]);
                })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Console output as usual, and the ratio of every repetition for the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // One value per repetition; the median aggregate only when the
        // repetitions themselves are not reported (it is not one more run).
        std::map<std::string, std::vector<double>> repetitions, medians;
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const auto it = run.counters.find("memcpy_ratio");
            if (it == run.counters.end()) continue;
            if (run.run_type == Run::RT_Iteration)
                repetitions[run.run_name.function_name].push_back(it->second.value);
            else if (run.aggregate_name == "median")
                medians[run.run_name.function_name].push_back(it->second.value);
        }
        for (auto& [name, values] : medians)
            if (!repetitions.count(name)) repetitions[name] = values;
        for (auto& [name, values] : repetitions) ratios[name].insert(ratios[name].end(), values.begin(), values.end());
    }
    std::map<std::string, std::vector<double>> ratios;
};

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nredraw time / memcpy time, median of the repetitions"
                " (targets: 1.5 at zoom 1 and enlarged, 3 shrunk)\n");
    for (auto& [name, values] : reporter.ratios) {
        std::sort(values.begin(), values.end());
        std::printf("  %-28s %5.2f  (%zu runs, %.2f .. %.2f)\n", name.c_str(), values[values.size() / 2],
                    values.size(), values.front(), values.back());
    }
    return 0;
}
