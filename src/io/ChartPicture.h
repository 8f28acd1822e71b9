#pragma once
// The chart's picture (model/ChartDocument.h) as a BMP: written back as it
// was read while its pixels are unchanged.
#include <cstdint>
#include <vector>

#include "io/BmpCodec.h"
#include "platform/Bitmap.h"

namespace io {

using model::ChartPicture;  // the document's picture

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
