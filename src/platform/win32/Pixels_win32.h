#pragma once
// The pixel memory of every Bitmap in the win32 build is a DIB section with
// its own memory DC, so GDI can draw into it and one blit can show it.
#include <windows.h>

#include "platform/Bitmap.h"

namespace win32 {

// The memory DC that has the store's DIB section selected. After drawing
// into it with GDI, call GdiFlush before the pixels are touched directly.
HDC pixelDC(platform::PixelStore& store);

// The memory DC of a non-empty bitmap's pixels.
HDC pixelDC(const platform::Bitmap& bitmap);

}  // namespace win32
