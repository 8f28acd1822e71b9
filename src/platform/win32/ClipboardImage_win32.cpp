// win32 backend: clipboardImageFormats, readClipboardDib,
// readClipboardImage. "PNG" is a picture file as it is and goes to the
// imaging component; a DIB is handed over as its bytes; CF_BITMAP is read
// back as 32-bit pixels.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ClipboardImage.h"
#include "platform/ImageDecoder.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/ImageDecoding_win32.h"

namespace platform {

namespace {

// Reads the clipboard's picture in one requested format and turns it into a Bitmap. A caller picks
// from clipboardImageFormats() and passes its choice to readClipboardImage(), which copies the
// bytes, closes the clipboard and only then decodes them. A CF_BITMAP is converted while the
// clipboard is still open, because its handle belongs to the clipboard. The content may change
// between the two calls, so a format that was on offer can be gone; that is reported as an
// ImageDecodeError.
UINT pngFormat() {
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

UINT nativeFormat(ClipboardImageFormat format) {
    switch (format) {
        case ClipboardImageFormat::Png: return pngFormat();
        case ClipboardImageFormat::DibV5: return CF_DIBV5;
        case ClipboardImageFormat::Dib: return CF_DIB;
        // Leaves the switch for the CF_BITMAP return below.
        case ClipboardImageFormat::Bitmap: break;
    }
    return CF_BITMAP;
}

class OpenClipboardScope {
public:
    OpenClipboardScope() {
        // Another program may hold it for a moment (it is writing it).
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            // Ten tries with 20 ms after each failure: it gives up after about 200 ms.
            open_ = OpenClipboard(win32::utilityWindow()) != FALSE;
            if (!open_) Sleep(20);
        }
        // Throwing from the constructor means the destructor does not run, so CloseClipboard is
        // called only for a clipboard that was opened.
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
    // Copied because the memory stays the clipboard's and may vanish once it is closed. GlobalSize
    // can exceed the size asked for at allocation, so a few spare bytes may follow the picture.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(data);
    return bytes;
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
    constexpr ClipboardImageFormat kAll[] = {ClipboardImageFormat::Png, ClipboardImageFormat::DibV5,
                                             ClipboardImageFormat::Dib, ClipboardImageFormat::Bitmap};
    std::vector<ClipboardImageFormat> offered;
    auto add = [&](ClipboardImageFormat f) {
        if (std::find(offered.begin(), offered.end(), f) == offered.end()) offered.push_back(f);
    };
    // The enumeration lists the formats as they were placed, those the
    // system makes of them after.
    try {
        OpenClipboardScope clipboard;
        for (UINT native = EnumClipboardFormats(0); native; native = EnumClipboardFormats(native))
            for (ClipboardImageFormat f : kAll)
                if (nativeFormat(f) == native) add(f);
    } catch (const ImageDecodeError&) {
        // Held by another program all the while: the formats without their order.
        for (ClipboardImageFormat f : kAll)
            if (IsClipboardFormatAvailable(nativeFormat(f))) add(f);
    }
    return offered;
}

std::vector<uint8_t> readClipboardDib(ClipboardImageFormat format) {
    if (format != ClipboardImageFormat::Dib && format != ClipboardImageFormat::DibV5) noLongerThere();
    OpenClipboardScope clipboard;
    const HANDLE data = GetClipboardData(nativeFormat(format));
    if (!data) noLongerThere();
    return globalBytes(data);
}

Bitmap readClipboardImage(ClipboardImageFormat format) {
    std::vector<uint8_t> bytes;
    {
        OpenClipboardScope clipboard;
        const HANDLE data = GetClipboardData(nativeFormat(format));
        if (!data) noLongerThere();
        if (format == ClipboardImageFormat::Bitmap) return pixelsOf(static_cast<HBITMAP>(data));
        if (format != ClipboardImageFormat::Png) noLongerThere();
        bytes = globalBytes(data);
    }
    return win32::decodeImageMemory(bytes.data(), bytes.size(), win32::AlphaUse::Always);
}

}  // namespace platform
