// PNG export of a 1920 × 1080 view, against ImageMagick's convert turning
// the same picture from BMP into PNG in the same loop (counter "ratio").
// The encoder variants show what the level, the row filter and the deflate
// strategy buy; the file size of each is in its "bytes" counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "io/ImageExport.h"
#include "io/PngEncoder.h"
#include "same_loop.h"
#include "screen_like_picture.h"

namespace {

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

#ifndef _WIN32  // convert is a Linux program: the Windows build times the encoder alone
// The real program, not a wrapper in front of it: VELMORA_CONVERT, else
// /usr/bin/convert, else whatever convert the PATH finds.
std::string convertCommand() {
    if (const char* c = std::getenv("VELMORA_CONVERT")) return c;
    return std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
}

// convert takes zlib's own numbers for the strategies.
std::string zlibStrategy(io::DeflateStrategy s) {
    switch (s) {
        case io::DeflateStrategy::Default: return "0";
        case io::DeflateStrategy::Filtered: return "1";
        case io::DeflateStrategy::Rle: return "3";
    }
    return "0";
}

// Our export of the view against convert turning the same picture from BMP
// into a truecolour PNG, in the same loop: with our own zlib level, filter
// and strategy (0), and with convert's defaults (1).
void BM_export_vs_convert(benchmark::State& state) {
    const bool sameSettings = state.range(0) == 0;
    const auto folder = benchpicture::scratchFolder(sameSettings ? "convert-same" : "convert-defaults");
    const std::string bmp = (folder / "view.bmp").string(), converted = (folder / "convert.png").string(),
                      ours = (folder / "view.png").string();
    io::writeBmpFile(bmp, fullHdView());
    const io::PngOptions options;
    std::string settings;
    if (sameSettings)
        settings = " -define png:compression-level=" + std::to_string(options.level) +
                   " -define png:compression-filter=" + std::to_string(int(options.filter)) +
                   " -define png:compression-strategy=" + zlibStrategy(options.strategy);
    const std::string command = convertCommand() + " '" + bmp + "'" + settings + " 'PNG24:" + converted + "'";
    bool failed = false;
    benchloop::timeAgainst(
        state, [&] { failed |= std::system(command.c_str()) != 0; }, [&] { io::writePngFile(ours, fullHdView()); });
    if (failed) state.SkipWithError("convert failed");
    state.counters["bytes"] = double(std::filesystem::file_size(ours));
    state.counters["convert_bytes"] = double(std::filesystem::file_size(converted));
    state.SetLabel(sameSettings ? "convert with our level, filter and strategy" : "convert's defaults");
}

#endif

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
#ifndef _WIN32
BENCHMARK(BM_export_vs_convert)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace

BENCHMARK_MAIN();
