#pragma once
// Pictures on the clipboard. Programs put a picture there in several forms
// at once, and the system makes more of them (a CF_DIBV5 of a CF_DIB); the
// best one is taken: "PNG" (browsers add it, and it keeps transparency),
// then the DIB forms, the one a program placed before the one made of it,
// then CF_BITMAP. When one cannot be read, the next is tried.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

enum class ClipboardImageFormat { Png, DibV5, Dib, Bitmap };

// Portable: the best of the formats offered, whatever their order ("PNG",
// CF_DIBV5, CF_DIB, CF_BITMAP); none when none is a picture.
std::optional<ClipboardImageFormat> preferredClipboardImageFormat(const std::vector<ClipboardImageFormat>& offered);

// Portable: the formats offered (in the clipboard's order) in the order to
// try them: "PNG", the DIB forms in the clipboard's order (the one placed
// first: the system's CF_DIBV5 of an 8-bit CF_DIB may lack its colours),
// CF_BITMAP.
std::vector<ClipboardImageFormat> clipboardFormatsToTry(const std::vector<ClipboardImageFormat>& offered);

// Backend: the picture formats on the clipboard now, in the order the
// clipboard lists them (a program's own before those the system makes).
std::vector<ClipboardImageFormat> clipboardImageFormats();

// Backend: the packed DIB (header, masks, colour table, rows) held as Dib or
// DibV5, as it is. Throws ImageDecodeError when the clipboard no longer
// holds it.
std::vector<uint8_t> readClipboardDib(ClipboardImageFormat format);

// Backend: the clipboard's "PNG" or CF_BITMAP picture, composed over white
// as decodeImageFile does. Throws ImageDecodeError (also when the clipboard
// no longer holds it).
Bitmap readClipboardImage(ClipboardImageFormat format);

}  // namespace platform
