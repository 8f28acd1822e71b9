// headless backend: pixel memory and text as deterministic glyph boxes.
//
// Text metrics: a glyph cell is ceil(|Height| / 2) pixels wide (at least 1)
// and the line is |Height| pixels high (Height 0 counts as 16); a blank
// draws nothing, every other glyph is its cell in the font's colour less a
// 1-pixel margin on its right and bottom. So a test can compute every label
// position from the text's length.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Text.h"

namespace platform {

namespace {

class HeapPixelStore : public PixelStore {
public:
    HeapPixelStore(size_t count, NewPixels pixels)
        : pixels_(pixels == NewPixels::Zeroed ? new uint32_t[count]() : new uint32_t[count]) {}
    uint32_t* bits() override { return pixels_.get(); }

private:
    std::unique_ptr<uint32_t[]> pixels_;
};

int lineHeight(const Font& f) { return f.Height == 0 ? 16 : std::abs(f.Height); }
int cellWidth(const Font& f) { return std::max(1, (lineHeight(f) + 1) / 2); }

size_t glyphCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // count code points, not UTF-8 bytes
    return n;
}

// Fills [x0, x1) × [y0, y1) within clip and the bitmap.
void fill(Bitmap& b, const Rect& clip, int x0, int y0, int x1, int y1, uint32_t colour) {
    x0 = std::max({x0, 0, clip.left});
    y0 = std::max({y0, 0, clip.top});
    x1 = std::min({x1, b.width(), clip.left + clip.width()});
    y1 = std::min({y1, b.height(), clip.top + clip.height()});
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) std::fill(b.row(y) + x0, b.row(y) + x1, colour);
}

}  // namespace

std::unique_ptr<PixelStore> createPixelStore(int width, int height, NewPixels pixels) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    return std::make_unique<HeapPixelStore>(count, pixels);
}

Size textExtent(const Font& font, const std::string& text) {
    return Size{static_cast<int>(glyphCount(text)) * cellWidth(font), lineHeight(font)};
}

void drawTextClipped(Bitmap& target, const Rect& clip, int x, int y, const std::string& text, const Font& font,
                     bool opaque) {
    const Size extent = textExtent(font, text);
    if (opaque) fill(target, clip, x, y, x + extent.width, y + extent.height, 0xFFFFFF);
    const uint32_t colour = colorToRgb(font.Color);
    const int w = cellWidth(font), h = lineHeight(font);
    int gx = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c != ' ') fill(target, clip, gx, y, gx + w - 1, y + h - 1, colour);
        gx += w;
    }
}

void drawText(Bitmap& target, int x, int y, const std::string& text, const Font& font, bool opaque) {
    drawTextClipped(target, Rect::withSize(0, 0, target.width(), target.height()), x, y, text, font, opaque);
}

}  // namespace platform
