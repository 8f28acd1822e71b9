#pragma once
// Windows BMP files: the picture block of chart files and the BMP export.
// The decoder accepts what other programs commonly write (1, 4, 8, 16, 24
// and 32 bits per pixel, uncompressed or with colour masks, bottom-up or
// top-down rows, the 40-, 52-, 56-, 108- and 124-byte info headers); the
// encoder always writes the 40-byte header with bottom-up rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "model/ChartDocument.h"
#include "platform/Bitmap.h"

namespace io {

inline constexpr const char* kInvalidBitmapMessage = "Bitmap image is not valid";

using model::kBiBitfields;
using model::kBiRgb;
// What makes a picture's BMP encoding its own: kept with the document.
using model::BmpFormat;

struct DecodedBmp {
    platform::Bitmap bitmap;
    BmpFormat format;
};

// Where a BMP's parts lie, from its headers and colour table.
struct BmpLayout {
    BmpFormat format;
    int width = 0;
    int rows = 0;
    bool topDown = false;
    uint64_t pixelOffset = 0;
    uint64_t stride = 0;  // bytes per row, padding included
};

// The memory a decoded picture takes: 4 bytes per pixel, whatever the depth
// of its file (a 1-bit BMP grows 32-fold).
constexpr uint64_t decodedBitmapBytes(uint64_t width, uint64_t height) { return 4 * width * height; }

// The largest decoded picture, 256 MiB: twice an 8K monitor's capture
// (7680 x 4320 x 4 bytes, 127 MiB), for instance 8192 x 8192 pixels. Its
// 32-bit encoding still fits the Int32 byte count of the chart file's
// picture block.
inline constexpr uint64_t kMaxBitmapBytes = uint64_t(1) << 28;

// Enough bytes for any header, masks and colour table this decoder accepts.
inline constexpr size_t kBmpPrefixLimit = 14 + 124 + 12 + 1024;

// Checks everything but the pixels of a BMP of size bytes, of which the
// first available are at data (at least min(size, kBmpPrefixLimit)). Throws
// std::runtime_error(kInvalidBitmapMessage).
BmpLayout parseBmpLayout(const uint8_t* data, size_t available, uint64_t size);

// True when encodeBmpImage writes exactly these size bytes again for the
// picture this layout decodes to, whatever its pixels: 32 bits per pixel,
// uncompressed, bottom-up, with the 40-byte header and no bytes to spare.
bool isOwnEncoding(const uint8_t* data, const BmpLayout& layout, uint64_t size);

// Throws std::runtime_error(kInvalidBitmapMessage) for anything that is not a
// consistent BMP whose pixel rows lie within the size bytes, and for a
// picture beyond kMaxBitmapBytes once decoded. Allocates no more than that.
DecodedBmp decodeBmpImage(const uint8_t* data, size_t size);

// The length of the encoding; 0 for an empty bitmap.
uint64_t bmpImageSize(int width, int height, const BmpFormat& format);

// Writes nothing for an empty bitmap. Pixels of a palette picture take the
// index of their colour in the palette, or of the nearest colour there.
void encodeBmpImage(const platform::Bitmap& bitmap, const BmpFormat& format, ByteSink& sink);

}  // namespace io
