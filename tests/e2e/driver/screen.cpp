/*
 * Captures the desktop into an Image, fills the desktop with a window showing a picture, and moves
 * data between files and the clipboard through Win32 calls. stableScreen repeats grabScreen until
 * two pictures match, while screenPixel asks the desktop for a single point. The picture window's
 * procedure gets no argument from showPicture and finds its image through the file-level pointer
 * shownPicture, which must be set before the window is created. The clipboard functions first go
 * through openClipboard and close the clipboard again before they return. Their int results are 0
 * for done and 2 for failed, with 1 for content that could not be had.
 */
#include "screen.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common.h"
#include "window_query.h"

namespace e2e {

namespace {

// Copies the desktop into a memory bitmap of the same size and lets imageFromBitmap turn that into
// out. The cleanup at the end runs whether or not the copy worked, and skips what was never
// created.
bool grabScreen(Image& out) {
    const RECT d = desktopRect();
    const int w = d.right - d.left, h = d.bottom - d.top;
    const HWND desktop = GetDesktopWindow();
    HDC screen = GetWindowDC(desktop);
    if (!screen) return false;
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    bool ok = false;
    if (mem && bmp) {
        HGDIOBJ old = SelectObject(mem, bmp);
        ok = BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
        // Functions that read a bitmap's bits, such as GetDIBits, want it selected in no device
        // context, so the old object goes back before imageFromBitmap gets bmp. DeleteObject needs
        // the same.
        SelectObject(mem, old);
        ok = ok && imageFromBitmap(mem, bmp, w, h, out);
    }
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    ReleaseDC(desktop, screen);
    return ok;
}

}  // namespace

// Two grabs 120 ms apart that agree: the program has finished drawing. A
// grab that fails (the desktop busy changing its windows) is taken again.
bool stableScreen(Image& out, double seconds) {
    const DWORD deadline = deadlineAfter(seconds);
    Image previous;
    bool havePrevious = false;
    for (;;) {
        const bool grabbed = grabScreen(out);
        if (grabbed && havePrevious && out.pixels == previous.pixels) return true;
        // Tested after the grab, so even a zero timeout tries once. At the deadline the latest
        // grab counts if it worked, so true can also mean a screen that was still changing.
        if (passed(deadline)) return grabbed;
        // A failed grab leaves previous alone: after good, failed, good, the third is compared
        // with the first.
        if (grabbed) {
            previous = out;
            havePrevious = true;
        }
        Sleep(120);
    }
}

bool screenPixel(int x, int y, uint32_t& c) {
    const HWND desktop = GetDesktopWindow();
    HDC screen = GetWindowDC(desktop);
    if (!screen) return false;
    const COLORREF v = GetPixel(screen, x, y);
    ReleaseDC(desktop, screen);
    if (v == CLR_INVALID) return false;
    // A COLORREF holds blue in its high byte and red in its low one; c gets them the other way
    // round. Red 0x12, green 0x34, blue 0x56 arrive as 0x563412 and leave as 0x123456.
    c = (uint32_t(GetRValue(v)) << 16) | (uint32_t(GetGValue(v)) << 8) | GetBValue(v);
    return true;
}

namespace {

const wchar_t kPictureClass[] = L"VelmoraE2EPicture";
// Not owned: showPicture points it at its static image, which outlives the window.
Image* shownPicture = nullptr;

LRESULT CALLBACK pictureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            if (shownPicture) {
                BITMAPINFO info{};
                info.bmiHeader.biSize = sizeof info.bmiHeader;
                info.bmiHeader.biWidth = shownPicture->width;
                // A negative height tells GDI that the first row in memory is the top one; a
                // positive one would draw the picture upside down.
                info.bmiHeader.biHeight = -shownPicture->height;
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                info.bmiHeader.biCompression = BI_RGB;
                SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(shownPicture->width),
                                  static_cast<DWORD>(shownPicture->height), 0, 0, 0,
                                  static_cast<UINT>(shownPicture->height), shownPicture->pixels.data(), &info,
                                  DIB_RGB_COLORS);
            }
            EndPaint(w, &ps);
            return 0;
        }
        // Claims the background is erased, so no blank flash comes before the picture, which
        // covers the area itself.
        case WM_ERASEBKGND: return 1;
        // The quit message makes GetMessageW return 0, which ends the loop in showPicture.
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(w, msg, wp, lp);
    }
}

// Only one window at a time can have the clipboard open, so a refusal is retried every 30 ms for
// about ten seconds. After true the caller must call CloseClipboard, or other programs stay locked
// out.
bool openClipboard() {
    const DWORD deadline = deadlineAfter(10);
    while (!OpenClipboard(nullptr)) {
        if (passed(deadline)) return false;
        Sleep(30);
    }
    return true;
}

}  // namespace

int showPicture(const std::wstring& what) {
    static Image img;
    // A known picture's name wins over a file of the same name; readBmp is tried only when
    // renderKnown declines.
    if (!renderKnown(what, img) && !readBmp(what, img)) {
        std::fprintf(stderr, "cannot make or read the picture\n");
        return 2;
    }
    shownPicture = &img;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = pictureProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kPictureClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassExW(&wc);
    const RECT d = desktopRect();
    // An ordinary window, not topmost: the program's full-screen window must
    // be able to cover it.
    HWND w = CreateWindowExW(0, kPictureClass, L"E2E picture", WS_POPUP, d.left, d.top, d.right - d.left,
                             d.bottom - d.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!w) return 2;
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    SetForegroundWindow(w);
    MSG msg;
    // GetMessageW returns -1 on an error, so the test is for more than 0 and not just for nonzero.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int clipboardToBmp(const std::wstring& out) {
    if (!openClipboard()) return 2;
    Image img;
    bool ok = false;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        const size_t size = GlobalSize(h);
        if (const auto* p = static_cast<const unsigned char*>(GlobalLock(h))) {
            // The rows follow the header and its colour masks.
            const uint32_t header = size >= 4 ? readLE(p, 4) : 0;
            const uint32_t compression = size >= 20 ? readLE(p + 16, 4) : 0;
            // Only the 40-byte header keeps its three 4-byte masks outside itself: with
            // BI_BITFIELDS the offset is 40 + 12 = 52. A 124-byte header contains them, so its
            // offset stays 124.
            const size_t offset = header + (header == 40 && compression == BI_BITFIELDS ? 12 : 0);
            // Without this test a header size larger than the block would make size - offset wrap
            // to a huge number.
            if (offset <= size) ok = decodeDib(p, size, p + offset, size - offset, img);
            GlobalUnlock(h);
        }
    }
    if (!ok) {
        // Second choice when CF_DIB is absent or does not decode. The handle belongs to the
        // clipboard and must not be deleted here.
        if (HBITMAP b = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
            BITMAP info{};
            GetObjectW(b, sizeof info, &info);
            HDC dc = GetDC(nullptr);
            ok = imageFromBitmap(dc, b, info.bmWidth, info.bmHeight, img);
            ReleaseDC(nullptr, dc);
        }
    }
    // Handles from GetClipboardData are good only until this call, so img is complete by now. The
    // file is written afterwards, without holding up other programs.
    CloseClipboard();
    if (!ok) return 1;
    return writeBmp(out, img) ? 0 : 2;
}

int clipboardText(std::wstring& out) {
    if (!openClipboard()) return 2;
    int rc = 1;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(h))) {
            out.assign(text);
            GlobalUnlock(h);
            rc = 0;
        }
    }
    CloseClipboard();
    return rc;
}

int clearClipboard() {
    if (!openClipboard()) return 2;
    EmptyClipboard();
    CloseClipboard();
    return 0;
}

namespace {

int setClipboardBytes(UINT format, const unsigned char* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return 2;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    // The block is filled before the clipboard is opened, so a failed allocation leaves the old
    // contents in place.
    if (!openClipboard()) {
        GlobalFree(block);
        return 2;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the block and freeing it would be an
    // error; after a failed one it is still ours.
    if (!set) GlobalFree(block);
    return set ? 0 : 2;
}

}  // namespace

int setClipboardFromFile(const std::wstring& kind, const std::wstring& path) {
    std::vector<unsigned char> data;
    if (!readFile(path, data)) return 2;
    if (kind == L"png") return setClipboardBytes(RegisterClipboardFormatW(L"PNG"), data.data(), data.size());
    // 54 bytes are the 14-byte file header plus the smallest info header accepted here, 40 bytes.
    // A file of exactly 54 bytes puts 40 on the clipboard.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return 2;
    return setClipboardBytes(CF_DIB, data.data() + 14, data.size() - 14);
}

}  // namespace e2e
