// GDI text into the DIB section behind every Bitmap.
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "backend_support.h"

using namespace platform;
using backend_test::fill;

namespace {

// Checks text measuring and drawing first against GDI's own figures, then pixel by pixel. The
// expected extents come from a font built directly with CreateFontW, so its face, height and
// quality have to stay in step with labelFont. The drawing tests flood a bitmap with green, draw
// one string at (12, 9) and sort the pixels by whether they lie in the measured extent.
constexpr uint32_t kGreen = 0x00FF00;

Font labelFont(int32_t color = 0x000000) {
    Font f;
    f.Name = "Tahoma";
    f.Height = -16;
    f.Color = color;
    f.Quality = FontQuality::NonAntialiased;  // crisp glyphs: every pixel is text or background
    return f;
}

// What GDI itself measures for that face and height.
SIZE gdiExtent(const std::wstring& text, int weight) {
    // A negative height asks for a character height of 16 pixels, not a cell height, so the
    // measured cy can exceed 16.
    HFONT font = CreateFontW(-16, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // DeleteObject fails on a font still selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return size;
}

struct Counts {
    int inside = 0, insideText = 0, insideWhite = 0, insideBackground = 0, outsideChanged = 0;
};

Counts countPixels(const Bitmap& b, int x0, int y0, Size extent, uint32_t text) {
    Counts c;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Drops the top byte, which holds no colour, so that it cannot upset the comparisons.
            const uint32_t p = b.at(x, y) & 0xFFFFFF;
            // Half-open: with x0 = 12 and a width of 40, columns 12 to 51 count as inside.
            const bool inside = x >= x0 && x < x0 + extent.width && y >= y0 && y < y0 + extent.height;
            if (!inside) {
                c.outsideChanged += p != kGreen;
                continue;
            }
            ++c.inside;
            c.insideText += p == text;
            c.insideWhite += p == kWhite;
            c.insideBackground += p == kGreen;
        }
    return c;
}

}  // namespace

TEST(GdiText, ExtentIsWhatGdiMeasuresForTheFont) {
    // The last string is 7 bytes of UTF-8 but 4 characters, so measuring it byte by byte would
    // show.
    for (const char* text : {"Velmora", "x = 12,5 mm", "\xC2\xB5m \xE2\x82\xAC"}) {
        const std::wstring wide = [&] {
            wchar_t buf[64];
            const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, buf, 64);
            // Given length -1, n counts the terminating null: "Velmora" gives 8, and 7 are kept.
            return std::wstring(buf, n - 1);
        }();
        const SIZE regular = gdiExtent(wide, FW_NORMAL);
        EXPECT_EQ(textExtent(labelFont(), text), (Size{regular.cx, regular.cy})) << text;

        Font bold = labelFont();
        bold.Style = fontStyle::bold;
        const SIZE heavy = gdiExtent(wide, FW_BOLD);
        EXPECT_EQ(textExtent(bold, text), (Size{heavy.cx, heavy.cy})) << text;
    }
}

TEST(GdiText, OpaqueFillsTheExtentWhiteBehindTheGlyphs) {
    Bitmap b(160, 50);
    fill(b, kGreen);
    const Size extent = textExtent(labelFont(), "Hxg 42");
    drawText(b, 12, 9, "Hxg 42", labelFont(), true);
    const Counts c = countPixels(b, 12, 9, extent, 0x000000);
    EXPECT_EQ(c.outsideChanged, 0);
    EXPECT_EQ(c.insideBackground, 0);
    EXPECT_GT(c.insideText, 0);
    // Holds only without antialiasing, since a blended edge pixel would be in neither count.
    EXPECT_EQ(c.insideText + c.insideWhite, c.inside);
}

TEST(GdiText, TransparentLeavesTheBackgroundAndUsesTheFontColour) {
    Bitmap b(160, 50);
    fill(b, kGreen);
    // If red and blue were swapped in drawing, no pixel would match kRed.
    const Font red = labelFont(0x0000FF);  // TColor 00BBGGRR
    const Size extent = textExtent(red, "Hxg 42");
    drawText(b, 12, 9, "Hxg 42", red, false);
    const Counts c = countPixels(b, 12, 9, extent, kRed);
    EXPECT_EQ(c.outsideChanged, 0);
    EXPECT_EQ(c.insideWhite, 0);
    EXPECT_GT(c.insideText, 0);
    EXPECT_EQ(c.insideText + c.insideBackground, c.inside);
}
