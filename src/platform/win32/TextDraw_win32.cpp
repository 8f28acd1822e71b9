// win32 backend: textExtent and drawText with GDI into the DIB section.
#include "platform/Text.h"

#include <windows.h>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Font_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Pixels_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Measuring needs a DC of the screen's kind, not a particular bitmap's.
HDC measuringDC() {
    static win32::UniqueDC dc(CreateCompatibleDC(nullptr));
    if (!dc) win32::throwLastError("Cannot create a device context for measuring text");
    return dc.get();
}

}  // namespace

Size textExtent(const Font& font, const std::string& text) {
    const HDC dc = measuringDC();
    win32::Selection selected(dc, win32::cachedFont(font));
    const std::wstring wide = win32::widen(text);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size))
        win32::throwLastError("Cannot measure a text");
    return Size{size.cx, size.cy};
}

void drawTextClipped(Bitmap& target, const Rect& clip, int x, int y, const std::string& text, const Font& font,
                     bool opaque) {
    if (target.empty() || text.empty() || clip.right <= clip.left || clip.bottom <= clip.top) return;
    const HDC dc = win32::pixelDC(target);
    // The clip lasts for this text only: the DC is the bitmap's for life and
    // draws nothing else clipped. A region selected and taken out again costs
    // under Wine a fifth of what SaveDC and RestoreDC do, and a pointer move
    // draws a few texts.
    thread_local const win32::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    if (!region || !SetRectRgn(region.get(), clip.left, clip.top, clip.right, clip.bottom) ||
        SelectClipRgn(dc, region.get()) == ERROR)
        win32::throwLastError("Cannot draw a text");
    struct Unclip {
        HDC dc;
        ~Unclip() { SelectClipRgn(dc, nullptr); }
    } unclip{dc};
    win32::Selection selected(dc, win32::cachedFont(font));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, win32::colorRefOf(font.Color));
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    const std::wstring wide = win32::widen(text);
    const BOOL drawn = TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
    // The portable code reads and writes these pixels next.
    GdiFlush();
    if (!drawn) win32::throwLastError("Cannot draw a text");
}

void drawText(Bitmap& target, int x, int y, const std::string& text, const Font& font, bool opaque) {
    drawTextClipped(target, Rect::withSize(0, 0, target.width(), target.height()), x, y, text, font, opaque);
}

}  // namespace platform
