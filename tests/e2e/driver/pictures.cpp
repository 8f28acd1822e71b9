/*
 * Converts between bitmap formats and Image, and draws the pictures and text that screenshots can
 * be compared with. BMP files pass from readFile through readBmp to decodeDib, which also takes a
 * DIB straight from memory; GDI bitmaps come in through imageFromBitmap. Every route ends in
 * top-down pixels with the top byte clear, so images from different sources compare directly.
 * Failure is reported as false, and renderKnown sizes its pictures to the desktop.
 */
#include "pictures.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "window_query.h"

namespace e2e {

// Starts at the highest byte and shifts it up as lower ones arrive: 34 12 gives 0x1234. n may be
// at most 4, and the caller must have checked that p holds n bytes.
uint32_t readLE(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Counts the zero bits below the mask, so 0xFF00 gives 8. A zero mask gives 0; without that test
// the loop would never end.
static int maskShift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Only the forms that screens, the clipboard and picture files use here: 24
// and 32 bits, BI_RGB or BI_BITFIELDS, either row order.
bool decodeDib(const unsigned char* dib, size_t size, const unsigned char* bits, size_t bitsSize, Image& out) {
    if (size < 40) return false;
    const uint32_t headerSize = readLE(dib, 4);
    if (headerSize < 40 || headerSize > size) return false;
    const int32_t w = static_cast<int32_t>(readLE(dib + 4, 4));
    const int32_t hRaw = static_cast<int32_t>(readLE(dib + 8, 4));
    const int bpp = static_cast<int>(readLE(dib + 14, 2));
    const uint32_t compression = readLE(dib + 16, 4);
    // Bounding the height here also makes the negation below safe from overflow, and keeps the
    // stride and pixel counts small.
    if (w <= 0 || hRaw == 0 || w > 20000 || hRaw > 20000 || hRaw < -20000) return false;
    if (bpp != 24 && bpp != 32) return false;
    uint32_t rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
    if (compression == BI_BITFIELDS) {
        if (bpp != 32) return false;
        const unsigned char* m = dib + 40;
        // The masks sit at offset 40 in both layouts: after a 40-byte header, or inside a longer
        // one. Either way 52 bytes must be there before they are read.
        if (headerSize == 40) {
            if (size < 52) return false;
        } else if (headerSize < 52) {
            return false;
        }
        rMask = readLE(m, 4);
        gMask = readLE(m + 4, 4);
        bMask = readLE(m + 8, 4);
    } else if (compression != BI_RGB) {
        return false;
    }
    const int h = hRaw < 0 ? -hRaw : hRaw;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which round up to 4 words, or
    // 16 bytes.
    const size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    if (bitsSize < stride * size_t(h)) return false;
    out = Image(w, h);
    for (int y = 0; y < h; ++y) {
        // A negative height means the top row is stored first; otherwise the last stored row is
        // the top one.
        const unsigned char* row = bits + stride * size_t(hRaw < 0 ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c;
            if (bpp == 24) {
                const unsigned char* p = row + size_t(x) * 3;
                c = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                const uint32_t v = readLE(row + size_t(x) * 4, 4);
                auto chan = [&](uint32_t mask) { return mask ? ((v & mask) >> maskShift(mask)) & 0xFF : 0u; };
                c = (chan(rMask) << 16) | (chan(gMask) << 8) | chan(bMask);
            }
            out.set(x, y, c);
        }
    }
    return true;
}

bool readFile(const std::wstring& path, std::vector<unsigned char>& data) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// The 14-byte file header precedes the DIB, so 54 bytes is the least that holds both headers. The
// pixel offset counts from the start of the file, hence bits is taken from data and not from the
// DIB.
bool readBmp(const std::wstring& path, Image& out) {
    std::vector<unsigned char> data;
    if (!readFile(path, data) || data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = readLE(data.data() + 10, 4);
    if (offset >= data.size()) return false;
    return decodeDib(data.data() + 14, data.size() - 14, data.data() + offset, data.size() - offset, out);
}

bool writeBmp(const std::wstring& path, const Image& img) {
    // Room for three bytes a pixel, rounded up to 4: width 5 needs 15 bytes and takes 16. The
    // padding stays zero from the buffer's initial fill.
    const size_t stride = ((size_t(img.width) * 3 + 3) / 4) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * size_t(img.height));
    std::vector<unsigned char> data(54 + imageSize, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) data[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    data[0] = 'B';
    data[1] = 'M';
    put(2, 54 + imageSize, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(img.width), 4);
    put(22, static_cast<uint32_t>(img.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageSize, 4);
    for (int y = 0; y < img.height; ++y) {
        // The height is written as positive, which means bottom-up rows, so image row 0 goes last.
        unsigned char* row = data.data() + 54 + stride * size_t(img.height - 1 - y);
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = img.at(x, y);
            row[size_t(x) * 3] = static_cast<unsigned char>(c);
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>(c >> 8);
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>(c >> 16);
        }
    }
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing flushes buffered bytes and can fail too, so its result counts; it comes first in the
    // test so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

bool imageFromBitmap(HDC dc, HBITMAP bitmap, int w, int h, Image& out) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // Negative height asks for top-down rows, and 32-bit rows need no padding, so bits lines up
    // with out.pixels index for index.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS) != h) return false;
    out = Image(w, h);
    // The fourth byte carries no colour under BI_RGB, so it is cleared to let pixels compare
    // equal.
    for (size_t i = 0; i < bits.size(); ++i) out.pixels[i] = bits[i] & 0xFFFFFF;
    return true;
}


// Every pixel names its own position: red = x low byte, green = y low byte,
// blue = x high nibble and y high nibble. A screenshot of a scaled or moved
// view can thus be read back as positions in the original.
static uint32_t patternColour(int x, int y) {
    return (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) | (uint32_t((x >> 8) & 15) << 4) |
           uint32_t((y >> 8) & 15);
}

// Inverse of patternColour for positions 0 to 4095; beyond that they wrap. Position (1000, 600) is
// 0x3E8, 0x258, giving colour 0xE85832, from which 3 and E8 restore x, 2 and 58 restore y.
void decodePattern(uint32_t c, int& x, int& y) {
    x = int(((c >> 4) & 15) << 8) | int((c >> 16) & 255);
    y = int((c & 15) << 8) | int((c >> 8) & 255);
}

static Image renderPattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, patternColour(x, y));
    return img;
}

// The chart the read_chart suite measures. Black on white: the X axis along
// y = 600 from x = 200 to 1000 (data 10 to 110, 8 pixels per unit), the Y
// axis along x = 200 from y = 600 up to 200 (data 5 to 55), ticks every 10
// units outside the axes, and the line y = 0.3 x + 12 from (10, 15) at
// (200, 520) to (110, 45) at (1000, 280): data (60, 30) lies at (600, 400).
// A few coloured blocks away from the plot give the pan and crop checks
// something to find.
static Image renderChart(int w, int h) {
    Image img(w, h, 0xFFFFFF);
    for (int x = 200; x <= 1000; ++x) img.set(x, 600, 0);
    for (int y = 200; y <= 600; ++y) img.set(200, y, 0);
    for (int x = 200; x <= 1000; x += 80)
        for (int y = 601; y <= 608; ++y) img.set(x, y, 0);
    for (int y = 200; y <= 600; y += 80)
        for (int x = 192; x <= 199; ++x) img.set(x, y, 0);
    // Slope 0.3 in integers, where adding 5 before dividing by 10 rounds to nearest: x = 203 gives
    // 14 / 10 = 1, so y = 519.
    for (int x = 200; x <= 1000; ++x) img.set(x, 520 - (3 * (x - 200) + 5) / 10, 0);
    auto block = [&](int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) img.set(x, y, c);
    };
    block(1080, 120, 1120, 160, 0x0000FF);
    block(1080, 640, 1120, 680, 0x00C000);
    block(60, 660, 100, 700, 0xC000C0);
    return img;
}

bool renderKnown(const std::wstring& kind, Image& out) {
    const RECT d = desktopRect();
    const int w = d.right - d.left, h = d.bottom - d.top;
    if (kind == L"pattern") out = renderPattern(w, h);
    else if (kind == L"chart") out = renderChart(w, h);
    else return false;
    return true;
}

bool renderText(const std::wstring& face, long height, const std::wstring& text, Image& out) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // lf starts zeroed and the last element is never written, so a long face name is cut but still
    // terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) return false;
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    bool ok = false;
    // Empty text has no width, so no bitmap is made and the result is false.
    if (size.cx > 0 && size.cy > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dib && bits) {
            HGDIOBJ oldBitmap = SelectObject(dc, dib);
            auto* p = static_cast<uint32_t*>(bits);
            std::fill(p, p + size_t(size.cx) * size_t(size.cy), 0xFFFFFFu);
            SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            SetBkMode(dc, OPAQUE);
            ok = TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size())) != FALSE;
            // GDI may batch drawing calls; the flush makes sure the text has reached the bitmap
            // before its memory is read directly.
            GdiFlush();
            out = Image(size.cx, size.cy);
            for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = p[i] & 0xFFFFFF;
            // A bitmap or font must be selected out of the DC before it is deleted, so the old
            // objects go back first. The pixels were copied above because bits dies with the
            // bitmap.
            SelectObject(dc, oldBitmap);
        }
        if (dib) DeleteObject(dib);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    DeleteObject(font);
    return ok;
}

}  // namespace e2e
