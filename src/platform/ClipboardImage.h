#pragma once
// Pictures on the clipboard. Programs put a picture there in several forms
// at once; the best one is taken: "PNG" (browsers add it, and it keeps
// transparency), then CF_DIBV5, CF_DIB and CF_BITMAP.
#include <optional>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

enum class ClipboardImageFormat { Png, DibV5, Dib, Bitmap };

// Portable: the best of the formats offered, none when none is a picture.
std::optional<ClipboardImageFormat> preferredClipboardImageFormat(const std::vector<ClipboardImageFormat>& offered);

// Backend: the picture formats on the clipboard now, in no particular order.
std::vector<ClipboardImageFormat> clipboardImageFormats();

// Backend: the clipboard's picture in that format, composed over white as
// decodeImageFile does. Throws ImageDecodeError (also when the clipboard
// no longer holds it).
Bitmap readClipboardImage(ClipboardImageFormat format);

}  // namespace platform
