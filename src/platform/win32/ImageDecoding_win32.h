#pragma once
// What the clipboard shares with the image decoder.
#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace win32 {

// Always: transparency is composed over white. UnlessAllZero: a picture
// whose alpha bytes are all 0 is taken as opaque, as a DIB from a program
// that never filled them in would otherwise show as all white.
enum class AlphaUse { Always, UnlessAllZero };

// A picture file held in memory; throws platform::ImageDecodeError.
platform::Bitmap decodeImageMemory(const uint8_t* data, size_t size, AlphaUse alpha);

}  // namespace win32
