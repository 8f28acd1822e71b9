#pragma once
// Text is the one thing the backends draw themselves (GDI on Windows,
// deterministic glyph boxes in headless). Texts are UTF-8.
#include <string>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

namespace platform {

Size textExtent(const Font& font, const std::string& text);

// Draws text with the top-left corner of its extent at (x, y), clipped to the
// bitmap, in the font's colour. Opaque fills the extent with white behind the
// glyphs; otherwise the background stays untouched.
void drawText(Bitmap& target, int x, int y, const std::string& text, const Font& font, bool opaque);
// The same, changing only the pixels inside clip (bitmap pixels): inside
// it, exactly those that drawText gives.
void drawTextClipped(Bitmap& target, const Rect& clip, int x, int y, const std::string& text, const Font& font,
                     bool opaque);

}  // namespace platform
