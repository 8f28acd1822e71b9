#pragma once
// PNG encoding of a 32-bit view: truecolour RGB, 8 bits per sample, not
// interlaced, chunks IHDR, IDAT (zlib) and IEND.
#include <cstdint>
#include <string>
#include <vector>

#include "io/ByteStream.h"
#include "platform/Bitmap.h"

namespace io {

enum class PngFilter : uint8_t { None, Sub, Up, Average, Paeth, Adaptive };
enum class DeflateStrategy : uint8_t { Default, Filtered, Rle };

// Measured on a screen-like 1920 × 1080 view (bench/png_bench.cpp): the Up
// filter suits window content best, and level 6 keeps the file within 2 % of
// what general tools write while taking a fraction of their time; lower
// levels save tens of milliseconds for files about 7 % to 20 % larger.
struct PngOptions {
    int level = 6;
    PngFilter filter = PngFilter::Up;
    DeflateStrategy strategy = DeflateStrategy::Default;
};

// bitmap must not be empty (PNG has no picture without pixels).
void writePng(const platform::Bitmap& bitmap, ByteSink& sink, const PngOptions& options = {});
std::vector<uint8_t> encodePng(const platform::Bitmap& bitmap, const PngOptions& options = {});

}  // namespace io
