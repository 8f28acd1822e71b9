// Finding both axes of a 1920 x 1080 chart rendered by matplotlib (two
// curves, a scatter series, a grid), single-threaded, against one pass over
// the same picture's pixels (summing them). The target is 300 ms on two
// cores; a table after the runs gives the find as a share of it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "axes/AxisFinder.h"
#include "support/PngFile.h"

namespace {

const platform::Bitmap& screenChart() {
    static const platform::Bitmap b = testpng::readPng(VELMORA_AXES_FIXTURES "/screen-1920x1080.png");
    return b;
}

double gFindSeconds = 0;

void BM_FindAxes(benchmark::State& state) {
    const platform::Bitmap& p = screenChart();
    bool found = false;
    for (auto _ : state) {
        const axes::FoundAxes f = axes::findAxes(p, {-1, -1});
        found = f.x.found && f.y.found;
        benchmark::DoNotOptimize(f);
    }
    state.counters["both_found"] = found;
}
BENCHMARK(BM_FindAxes)->Unit(benchmark::kMillisecond);

void BM_PixelPass(benchmark::State& state) {
    const platform::Bitmap& p = screenChart();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) sum += p.at(x, y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PixelPass)->Unit(benchmark::kMillisecond);

class ShareOfTarget : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.benchmark_name().rfind("BM_FindAxes", 0) == 0 && r.run_type == Run::RT_Iteration)
                gFindSeconds = r.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShareOfTarget reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("find axes on 1920 x 1080: %.1f ms = %.2f x the 300 ms target\n", gFindSeconds * 1000, gFindSeconds / 0.3);
    benchmark::Shutdown();
}
