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

struct PngOptions {
    int level = 3;
    PngFilter filter = PngFilter::Up;
    DeflateStrategy strategy = DeflateStrategy::Default;
};

// bitmap must not be empty (PNG has no picture without pixels).
void writePng(const platform::Bitmap& bitmap, ByteSink& sink, const PngOptions& options = {});
std::vector<uint8_t> encodePng(const platform::Bitmap& bitmap, const PngOptions& options = {});

}  // namespace io
