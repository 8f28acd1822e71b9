// PNG export of a 1920 × 1080 view, against ImageMagick's convert turning
// the same picture from BMP into PNG. The PNG variants show what the level,
// the row filter and the deflate strategy buy; the file size of each is in
// its "bytes" counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "io/ImageExport.h"
#include "io/PngEncoder.h"
#include "screen_like_picture.h"

namespace {

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = benchpicture::scratchFolder("velmora-png-bench");
    return folder;
}

const platform::Bitmap& fullHdView() {
    static const platform::Bitmap view = benchpicture::screenLikePicture(1920, 1080);
    return view;
}

void BM_EncodePng(benchmark::State& state) {
    const io::PngOptions options{int(state.range(0)), io::PngFilter(state.range(1)), io::DeflateStrategy(state.range(2))};
    size_t size = 0;
    for (auto _ : state) size = io::encodePng(fullHdView(), options).size();
    state.counters["bytes"] = double(size);
}

void BM_ExportPngFile(benchmark::State& state) {
    const std::string target = (benchFolder() / "view.png").string();
    for (auto _ : state) io::writePngFile(target, fullHdView());
    state.counters["bytes"] = double(std::filesystem::file_size(target));
}

// The real program, not a wrapper in front of it: VELMORA_CONVERT, else
// /usr/bin/convert, else whatever convert the PATH finds.
std::string convertCommand() {
    if (const char* c = std::getenv("VELMORA_CONVERT")) return c;
    return std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
}

void BM_ImageMagickConvert(benchmark::State& state) {
    const std::string bmp = (benchFolder() / "view.bmp").string(), png = (benchFolder() / "convert.png").string();
    io::writeBmpFile(bmp, fullHdView());
    const std::string command = convertCommand() + " '" + bmp + "' '" + png + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed");
            return;
        }
    state.counters["bytes"] = double(std::filesystem::file_size(png));
}

using F = io::PngFilter;
using S = io::DeflateStrategy;
BENCHMARK(BM_EncodePng)
    ->ArgNames({"level", "filter", "strategy"})
    ->Args({1, int(F::Up), int(S::Default)})
    ->Args({2, int(F::Up), int(S::Default)})
    ->Args({3, int(F::Up), int(S::Default)})
    ->Args({4, int(F::Up), int(S::Default)})
    ->Args({5, int(F::Up), int(S::Default)})
    ->Args({6, int(F::Up), int(S::Default)})
    ->Args({4, int(F::Adaptive), int(S::Default)})
    ->Args({4, int(F::Paeth), int(S::Default)})
    ->Args({3, int(F::Sub), int(S::Default)})
    ->Args({3, int(F::None), int(S::Default)})
    ->Args({3, int(F::Paeth), int(S::Default)})
    ->Args({3, int(F::Adaptive), int(S::Default)})
    ->Args({6, int(F::Adaptive), int(S::Default)})
    ->Args({3, int(F::Up), int(S::Rle)})
    ->Args({3, int(F::Up), int(S::Filtered)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPngFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
