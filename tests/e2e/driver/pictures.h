// Pictures in memory and on disk (24- or 32-bit BMP), the known pictures
// the suites show, and text drawn the way the program draws its labels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The whole file, appended to data.
bool readFile(const std::wstring& path, std::vector<unsigned char>& data);

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
    Image() = default;
    Image(int w, int h, uint32_t fill = 0xFFFFFF) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, uint32_t c) {
        if (inside(x, y)) pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    }
};

uint32_t readLE(const unsigned char* p, int n);
// Pixels of a packed DIB (header, optional masks, rows).
bool decodeDib(const unsigned char* dib, size_t size, const unsigned char* bits, size_t bitsSize, Image& out);
bool readBmp(const std::wstring& path, Image& out);
bool writeBmp(const std::wstring& path, const Image& img);
// Pixels of a bitmap through a 32-bit top-down DIB.
bool imageFromBitmap(HDC dc, HBITMAP bitmap, int w, int h, Image& out);

// The pattern position (PX, PY) a pattern pixel of that colour names.
void decodePattern(uint32_t c, int& x, int& y);
// "pattern" or "chart" at the desktop's size.
bool renderKnown(const std::wstring& kind, Image& out);

// A text as GDI draws it into a 32-bit DIB: black on white, opaque, its
// top-left corner at (0, 0). HEIGHT is a LOGFONT height.
bool renderText(const std::wstring& face, long height, const std::wstring& text, Image& out);

}  // namespace e2e
