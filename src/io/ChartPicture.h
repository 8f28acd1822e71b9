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

// Reads a BMP of exactly size bytes; 0 gives the empty picture. Throws
// "Stream read error" when the source holds fewer bytes (before allocating
// anything for them) and "Bitmap image is not valid" as decodeBmpImage does.
// A BMP in the encoder's own form is read straight into the bitmap; any
// other keeps its bytes as sourceBmp.
ChartPicture readBmp(ByteReader& in, uint64_t size);
ChartPicture decodeBmp(const uint8_t* data, size_t size);

}  // namespace io
