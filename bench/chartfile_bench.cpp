// Saving and loading a chart with a 3840 × 2160 picture, against a plain
// copy of a file of the same size (stdio read and write in 1 MiB blocks, and
// the filesystem library's copy_file).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "screen_like_picture.h"
#include "io/ChartFile.h"

namespace {

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = benchpicture::scratchFolder("velmora-chartfile-bench");
    return folder;
}

const io::ChartDocument& uhdChart() {
    static const io::ChartDocument chart = [] {
        io::ChartDocument c;
        c.picture = io::ChartPicture::fromCapture(benchpicture::screenLikePicture(3840, 2160));
        return c;
    }();
    return chart;
}

std::string savedChart() {
    static const std::string path = [] {
        const std::string p = (benchFolder() / "uhd.chart").string();
        io::writeChartFile(p, uhdChart());
        return p;
    }();
    return path;
}

void BM_SaveChart(benchmark::State& state) {
    const std::string target = (benchFolder() / "save.chart").string();
    for (auto _ : state) io::writeChartFile(target, uhdChart());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(target)));
}

void BM_LoadChart(benchmark::State& state) {
    const std::string path = savedChart();
    for (auto _ : state) {
        io::LoadedChart loaded = io::readChartFile(path);
        benchmark::DoNotOptimize(loaded.document.picture.bitmap.pixels());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

void BM_PlainCopyStdio(benchmark::State& state) {
    const std::string source = savedChart(), target = (benchFolder() / "copy.chart").string();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen(source.c_str(), "rb");
        std::FILE* out = std::fopen(target.c_str(), "wb");
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) std::fwrite(buffer.data(), 1, n, out);
        std::fclose(out);
        std::fclose(in);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(source)));
}

void BM_PlainCopyFilesystem(benchmark::State& state) {
    const std::string source = savedChart(), target = (benchFolder() / "copy2.chart").string();
    for (auto _ : state) std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(source)));
}

BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadChart)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainCopyStdio)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainCopyFilesystem)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
