// win32 backend: clipboardImageFormats, readClipboardImage. "PNG" is a
// picture file as it is; a DIB gets the BMP file header in front and goes
// to the same decoder; CF_BITMAP is read back as 32-bit pixels.
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/ClipboardImage.h"
#include "platform/ImageDecoder.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/ImageDecoding_win32.h"

namespace platform {

namespace {

UINT pngFormat() {
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

UINT nativeFormat(ClipboardImageFormat format) {
    switch (format) {
        case ClipboardImageFormat::Png: return pngFormat();
        case ClipboardImageFormat::DibV5: return CF_DIBV5;
        case ClipboardImageFormat::Dib: return CF_DIB;
        case ClipboardImageFormat::Bitmap: break;
    }
    return CF_BITMAP;
}

class OpenClipboardScope {
public:
    OpenClipboardScope() {
        // Another program may hold it for a moment (it is writing it).
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = OpenClipboard(win32::utilityWindow()) != FALSE;
            if (!open_) Sleep(20);
        }
        if (!open_) throw ImageDecodeError("The clipboard is in use by another program.");
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

private:
    bool open_ = false;
};

[[noreturn]] void noLongerThere() { throw ImageDecodeError("The clipboard no longer holds that picture."); }

std::vector<uint8_t> globalBytes(HANDLE data) {
    const SIZE_T size = GlobalSize(data);
    const void* p = GlobalLock(data);
    if (!p) noLongerThere();
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(data);
    return bytes;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A packed DIB (header, masks, colour table, rows) as a BMP file.
std::vector<uint8_t> bmpFileOf(const std::vector<uint8_t>& dib) {
    if (dib.size() < sizeof(BITMAPINFOHEADER)) throw ImageDecodeError("The clipboard's picture is damaged.");
    const uint32_t headerSize = le32(dib.data());
    const uint16_t bitCount = uint16_t(dib[14] | dib[15] << 8);
    const uint32_t compression = le32(dib.data() + 16);
    uint32_t colours = le32(dib.data() + 32);
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    const uint64_t masks = headerSize == sizeof(BITMAPINFOHEADER) && compression == BI_BITFIELDS ? 12 : 0;
    const uint64_t offset = 14 + uint64_t(headerSize) + masks + uint64_t(colours) * 4;
    if (headerSize < sizeof(BITMAPINFOHEADER) || offset > 14 + dib.size())
        throw ImageDecodeError("The clipboard's picture is damaged.");
    std::vector<uint8_t> file(14 + dib.size());
    const uint64_t total = file.size();
    const uint8_t header[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24),
                                0, 0, 0, 0, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16),
                                uint8_t(offset >> 24)};
    std::memcpy(file.data(), header, sizeof header);
    std::memcpy(file.data() + 14, dib.data(), dib.size());
    return file;
}

Bitmap pixelsOf(HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info)) noLongerThere();
    const int64_t w = info.bmWidth, h = info.bmHeight < 0 ? -int64_t(info.bmHeight) : info.bmHeight;
    if (w <= 0 || h == 0) throw ImageDecodeError("The clipboard's picture is damaged.");
    if (uint64_t(w) * uint64_t(h) > kMaxPicturePixels) throw ImageDecodeError(tooLargeReason(w, h));
    Bitmap pixels(static_cast<int>(w), static_cast<int>(h));
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = static_cast<LONG>(w);
    request.bmiHeader.biHeight = -static_cast<LONG>(h);
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    win32::WindowDC screen(nullptr);
    if (!screen || GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(h), pixels.pixels(), &request,
                             DIB_RGB_COLORS) != static_cast<int>(h))
        throw ImageDecodeError("The clipboard's picture cannot be read.");
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) pixels.at(x, y) &= 0xFFFFFF;
    return pixels;
}

}  // namespace

std::vector<ClipboardImageFormat> clipboardImageFormats() {
    std::vector<ClipboardImageFormat> offered;
    for (ClipboardImageFormat f : {ClipboardImageFormat::Png, ClipboardImageFormat::DibV5, ClipboardImageFormat::Dib,
                                   ClipboardImageFormat::Bitmap})
        if (IsClipboardFormatAvailable(nativeFormat(f))) offered.push_back(f);
    return offered;
}

Bitmap readClipboardImage(ClipboardImageFormat format) {
    std::vector<uint8_t> bytes;
    {
        OpenClipboardScope clipboard;
        const HANDLE data = GetClipboardData(nativeFormat(format));
        if (!data) noLongerThere();
        if (format == ClipboardImageFormat::Bitmap) return pixelsOf(static_cast<HBITMAP>(data));
        bytes = globalBytes(data);
    }
    if (format == ClipboardImageFormat::Png)
        return win32::decodeImageMemory(bytes.data(), bytes.size(), win32::AlphaUse::Always);
    const std::vector<uint8_t> file = bmpFileOf(bytes);
    return win32::decodeImageMemory(file.data(), file.size(), win32::AlphaUse::UnlessAllZero);
}

}  // namespace platform
