// PNG export of a 1920 × 1080 view: its encoding against zlib's compress2
// of the same rows, filtered as the export filters them, at the same level,
// in the same loop (counter "ratio"); natively also the export to a file
// against ImageMagick's convert turning the same picture from BMP into PNG.
// The encoder variants show what the level, the row filter and the deflate
// strategy buy; the file size of each is in its "bytes" counter.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The rows as a PNG stream holds them before deflate: each the filter
// byte of Up and the differences of its RGB samples to those above.
std::vector<uint8_t> upFilteredRows(const platform::Bitmap& view) {
    const size_t rowBytes = 1 + size_t(view.width()) * 3;
    std::vector<uint8_t> rows(rowBytes * size_t(view.height()));
    std::vector<uint8_t> above(rowBytes - 1, 0), here(rowBytes - 1);
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const uint32_t p = view.at(x, y);
            here[3 * x] = uint8_t(p >> 16);
            here[3 * x + 1] = uint8_t(p >> 8);
            here[3 * x + 2] = uint8_t(p);
        }
        uint8_t* out = rows.data() + rowBytes * size_t(y);
        out[0] = uint8_t(io::PngFilter::Up);
        for (size_t i = 0; i < here.size(); ++i) out[1 + i] = uint8_t(here[i] - above[i]);
        above.swap(here);
    }
    return rows;
}

void BM_encode_vs_compress2(benchmark::State& state) {
    const io::PngOptions options;
    const std::vector<uint8_t> rows = upFilteredRows(fullHdView());
    std::vector<uint8_t> packed(compressBound(uLong(rows.size())));
    size_t ours = 0;
    uLongf packedSize = 0;
    benchloop::timeAgainst(
        state,
        [&] {
            packedSize = uLongf(packed.size());
            if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), options.level) != Z_OK)
                state.SkipWithError("compress2 failed");
            benchmark::DoNotOptimize(packed.data());
        },
        [&] { ours = io::encodePng(fullHdView(), options).size(); });
    state.counters["bytes"] = double(ours);
    state.counters["compress2_bytes"] = double(packedSize);
    state.SetLabel("against compress2 of the Up-filtered rows at level " + std::to_string(options.level));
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
BENCHMARK(BM_encode_vs_compress2)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifndef _WIN32
BENCHMARK(BM_export_vs_convert)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace

BENCHMARK_MAIN();
