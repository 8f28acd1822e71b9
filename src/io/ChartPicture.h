#pragma once
// The chart's picture: the pixels as shown, plus what makes its BMP encoding
// its own, so that a picture read from a chart file is written back as it was.
#include <cstdint>
#include <vector>

#include "io/BmpCodec.h"
#include "platform/Bitmap.h"

namespace io {

struct ChartPicture {
    platform::Bitmap bitmap;
    BmpFormat format;
    // The BMP the picture was read from, while the pixels are unchanged: its
    // encoding, byte for byte.
    std::vector<uint8_t> sourceBmp;

    // A screen capture: 32 bits per pixel, uncompressed, no masks, no palette.
    static ChartPicture fromCapture(platform::Bitmap&& screen);

    // New pixels (a crop) in the picture's own format.
    void replacePixels(platform::Bitmap&& pixels);

    bool empty() const { return bitmap.empty(); }
    int width() const { return bitmap.width(); }
    int height() const { return bitmap.height(); }
};

// The encoding is empty for a picture without pixels.
uint64_t encodedBmpSize(const ChartPicture& picture);
void writeBmp(const ChartPicture& picture, ByteSink& sink);
std::vector<uint8_t> encodeBmp(const ChartPicture& picture);

// No bytes give the empty picture; otherwise throws "Bitmap image is not
// valid" as decodeBmpImage does.
ChartPicture decodeBmp(const uint8_t* data, size_t size);
ChartPicture decodeBmp(std::vector<uint8_t>&& bmp);  // keeps the bytes without a copy

}  // namespace io
