#pragma once
// The clipboard's picture as a chart picture: "PNG" and CF_BITMAP through
// the platform, every DIB form through our own BMP reader (1, 4 and 8-bit
// palettes, 16 and 32 bits with masks, 24 bits, either row order, the
// 40-byte header and the longer ones of CF_DIBV5).
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace io {

// A packed DIB (header, masks, colour table, rows). 32-bit pixels with
// alpha are composed over white, unless every alpha byte is 0 (nobody
// filled them in). Throws platform::ImageDecodeError, whose reason gives
// the size the header holds.
platform::Bitmap decodePackedDib(const std::vector<uint8_t>& dib);

// The first of the clipboard's pictures that can be read, in the order of
// platform::clipboardFormatsToTry. Throws platform::ImageDecodeError: the
// reason the first format failed when none can be read.
platform::Bitmap readClipboardPicture();

}  // namespace io
