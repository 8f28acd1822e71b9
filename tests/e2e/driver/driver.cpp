// Test driver that runs inside Wine beside Velmora.exe and acts as the user
// and the user's eyes. One command per run; exit status 0 means yes/done,
// 1 means no/timed out, 2 means a bad command line or a failed system call.
// Coordinates are screen pixels of the desktop the driver runs on.
//
// Windows
//   wait-class CLASS SEC          a window of that class exists
//   gone-class CLASS SEC          no window of that class exists
//   wait-visible CLASS SEC        a visible top-level window of that class
//   wait-hidden CLASS SEC         windows of that class exist, none visible
//   wait-title TITLE SEC          a visible top-level window with that caption
//   gone-title TITLE SEC          no visible top-level window with that caption
//   watch-hidden CLASS SEC        prints "watching", then waits as wait-hidden does
//   gone-visible CLASS SEC        no visible top-level window of that class
//   wait-dialog TITLE SEC         a visible dialog (class #32770) with that caption,
//                                 in the foreground with the keyboard focus
//   gone-dialog TITLE SEC         no visible dialog with that caption
//   dialog-text TITLE             prints the texts of the dialog's controls, one a line
//   wait-foreground CLASS SEC     the foreground window has that class
//   watch-new SEC                 prints every visible top-level window that
//                                 appears within SEC seconds
//   window-rect CLASS|=TITLE      prints the outer rectangle "L T R B"
//   client-rect CLASS|=TITLE      prints the client area "L T R B" in screen pixels
//   wait-rect CLASS L T R B SEC   the outer rectangle becomes that one
//   focus-text                    prints the text of the focused control of the
//                                 foreground window's thread
//   foreground                    prints class and caption of the foreground window
//   close CLASS|=TITLE            posts WM_CLOSE to every such top-level window
//   cursor                        prints the pointer's position "X Y"
//   wait-cursor X Y SEC           the system has taken the pointer to (X, Y)
//   screen-size                   prints the desktop's "W H"
//   list-windows                  prints every top-level window (for debugging)
//   tray CLASS dblclick|menu [MSG ID]
//                                 sends the tray icon's callback message as the shell
//                                 does on a double click / a right click
// Pictures
//   show pattern|chart|FILE.bmp   a borderless window over the whole desktop
//                                 showing the picture, until it is closed or killed
//   render pattern|chart OUT.bmp  writes the same picture to a file
// Input (the pointer itself is moved and clicked with xdotool on the X side:
// a pointer move injected here makes Wine warp the X pointer, and the X
// server reports the previous position again afterwards)
//   wheel DELTA                   turns the wheel by DELTA where the pointer is
//   key NAME [ctrl] [shift] [alt] one key press with modifiers held
//   keys NAME...                  several key presses in turn
//   type TEXT                     the characters of TEXT as typed
// Screen and clipboard
//   screenshot OUT.bmp            the desktop's pixels, once two grabs agree
//   pixel X Y                     prints RRGGBB of the screen pixel
//   wait-pixel X Y RRGGBB SEC [not]   the screen pixel becomes (or leaves) that colour
//   clipboard-bmp OUT.bmp         the clipboard's bitmap as a BMP file
//   clear-clipboard
//   clipboard-set-png FILE.png    puts the file's bytes on the clipboard as "PNG"
//   clipboard-set-dib FILE.bmp    puts the BMP's DIB (the file without its
//                                 14-byte header) on the clipboard as CF_DIB
//   wait-file PATH SEC            the file exists and is not empty
// Pictures on disk (24- or 32-bit BMP)
//   bmp-size FILE                 prints "W H"
//   bmp-pixel FILE X Y            prints RRGGBB
//   bmp-decode FILE X Y           prints the pattern position "PX PY" shown at (X, Y)
//   bmp-count FILE RRGGBB L T R B prints how many pixels of the rectangle have that colour
//   bmp-bbox FILE RRGGBB L T R B [not]
//                                 prints "L T R B COUNT" of the pixels (not) of that colour
//   bmp-compare A B L T R B [invert] [shift DX DY] [exclude L T R B]
//                                 compares A(x, y) with B(x - DX, y - DY) over the
//                                 rectangle; prints the number of differences
//   bmp-crop IN OUT L T R B [SCALE]
//   bmp-text FILE X Y FACE HEIGHT TEXT
//                                 the picture holds TEXT at (X, Y) as GDI draws it,
//                                 black on white, in that font (LOGFONT height)
//   text-size FACE HEIGHT TEXT    prints the text's extent "W H"
// Rectangles are (left, top, right, bottom) with right and bottom excluded.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// --- Small helpers ----------------------------------------------------------

DWORD deadlineAfter(double seconds) { return GetTickCount() + static_cast<DWORD>(seconds * 1000); }
bool passed(DWORD deadline) { return static_cast<LONG>(GetTickCount() - deadline) > 0; }

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

bool parseInt(const wchar_t* text, long& out) {
    wchar_t* end = nullptr;
    out = std::wcstol(text, &end, 0);
    return end != text && *end == 0;
}

bool parseColour(const wchar_t* text, uint32_t& out) {
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(text, &end, 16);
    if (end == text || *end != 0 || std::wcslen(text) != 6) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

std::wstring windowClass(HWND w) {
    wchar_t buf[256] = {};
    GetClassNameW(w, buf, 255);
    return buf;
}

std::wstring windowTitle(HWND w) {
    wchar_t buf[512] = {};
    // WM_GETTEXT through the system: also answers for windows of other processes.
    SendMessageTimeoutW(w, WM_GETTEXT, 511, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

// --- Windows ----------------------------------------------------------------

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> all;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// "=Caption" names a window by its caption, anything else by its class.
struct WindowQuery {
    std::wstring text;
    bool byTitle = false;
    explicit WindowQuery(const wchar_t* arg) {
        byTitle = arg[0] == L'=';
        text = byTitle ? arg + 1 : arg;
    }
    bool matches(HWND w) const { return byTitle ? windowTitle(w) == text : windowClass(w) == text; }
};

std::vector<HWND> matching(const WindowQuery& q) {
    std::vector<HWND> found;
    for (HWND w : topLevelWindows())
        if (q.matches(w)) found.push_back(w);
    return found;
}

// The visible match first, so that a hidden helper window of the same name
// does not hide the real one.
HWND findWindow(const WindowQuery& q) {
    HWND any = nullptr;
    for (HWND w : matching(q)) {
        if (IsWindowVisible(w)) return w;
        if (!any) any = w;
    }
    return any;
}

template <class Pred>
int waitUntil(double seconds, Pred pred) {
    const DWORD deadline = deadlineAfter(seconds);
    for (;;) {
        if (pred()) return 0;
        if (passed(deadline)) return 1;
        Sleep(30);
    }
}

int visibleCount(const WindowQuery& q) {
    int n = 0;
    for (HWND w : matching(q))
        if (IsWindowVisible(w)) ++n;
    return n;
}

void printRect(const RECT& r) { std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom); }

int listWindows() {
    for (HWND w : topLevelWindows()) {
        RECT r{};
        GetWindowRect(w, &r);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        std::printf("%p pid=%lu %s class=\"%s\" title=\"%s\" rect=%ld,%ld,%ld,%ld\n", static_cast<void*>(w), pid,
                    IsWindowVisible(w) ? "visible" : "hidden ", utf8(windowClass(w)).c_str(),
                    utf8(windowTitle(w)).c_str(), r.left, r.top, r.right, r.bottom);
        EnumChildWindows(
            w,
            [](HWND c, LPARAM) -> BOOL {
                RECT cr{};
                GetWindowRect(c, &cr);
                std::printf("    child %p %s class=\"%s\" title=\"%s\" rect=%ld,%ld,%ld,%ld\n", static_cast<void*>(c),
                            IsWindowVisible(c) ? "visible" : "hidden ", utf8(windowClass(c)).c_str(),
                            utf8(windowTitle(c)).c_str(), cr.left, cr.top, cr.right, cr.bottom);
                return TRUE;
            },
            0);
    }
    return 0;
}

bool isDialog(HWND w, const std::wstring& title) {
    return IsWindowVisible(w) && windowClass(w) == L"#32770" && windowTitle(w) == title;
}

HWND findDialog(const std::wstring& title) {
    for (HWND w : topLevelWindows())
        if (isDialog(w, title)) return w;
    return nullptr;
}

// Keys typed now reach the dialog: it is the foreground window and one of
// its controls (or itself) has the focus.
bool dialogTakesKeys(HWND d) {
    if (!d || GetForegroundWindow() != d) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &info) || !info.hwndFocus) return false;
    return info.hwndFocus == d || IsChild(d, info.hwndFocus);
}

int dialogText(const std::wstring& title) {
    const HWND d = findDialog(title);
    if (!d) return 1;
    EnumChildWindows(
        d,
        [](HWND c, LPARAM) -> BOOL {
            const std::wstring text = windowTitle(c);
            if (!text.empty()) std::printf("%s\n", utf8(text).c_str());
            return TRUE;
        },
        0);
    return 0;
}

int watchNew(double seconds) {
    std::vector<HWND> seen;
    for (HWND w : topLevelWindows())
        if (IsWindowVisible(w)) seen.push_back(w);
    const DWORD deadline = deadlineAfter(seconds);
    while (!passed(deadline)) {
        for (HWND w : topLevelWindows()) {
            if (!IsWindowVisible(w) || std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
            seen.push_back(w);
            std::printf("%s\t%s\n", utf8(windowClass(w)).c_str(), utf8(windowTitle(w)).c_str());
            std::fflush(stdout);
        }
        Sleep(10);
    }
    return 0;
}

int focusText() {
    const HWND fg = GetForegroundWindow();
    if (!fg) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info) || !info.hwndFocus) return 1;
    std::printf("%s\n", utf8(windowTitle(info.hwndFocus)).c_str());
    return 0;
}

// The shell's callback for a tray icon: wParam the icon id, lParam the mouse
// message. Velmora's tray window reacts to the double click and to the
// release of the right button (which opens the menu at the pointer).
int trayMessage(const wchar_t* cls, const std::wstring& action, UINT msg, WPARAM id) {
    const HWND w = findWindow(WindowQuery(cls));
    if (!w) return 1;
    if (action == L"dblclick") {
        PostMessageW(w, msg, id, WM_LBUTTONDOWN);
        PostMessageW(w, msg, id, WM_LBUTTONUP);
        PostMessageW(w, msg, id, WM_LBUTTONDBLCLK);
        PostMessageW(w, msg, id, WM_LBUTTONUP);
    } else if (action == L"menu") {
        PostMessageW(w, msg, id, WM_RBUTTONDOWN);
        PostMessageW(w, msg, id, WM_RBUTTONUP);
    } else {
        return 2;
    }
    return 0;
}

// --- Images -----------------------------------------------------------------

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

uint32_t readLE(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

int maskShift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Pixels of a packed DIB (header, optional masks, rows). Only the forms
// that screens, the clipboard and picture files use here: 24 and 32 bits,
// BI_RGB or BI_BITFIELDS, either row order.
bool decodeDib(const unsigned char* dib, size_t size, const unsigned char* bits, size_t bitsSize, Image& out) {
    if (size < 40) return false;
    const uint32_t headerSize = readLE(dib, 4);
    if (headerSize < 40 || headerSize > size) return false;
    const int32_t w = static_cast<int32_t>(readLE(dib + 4, 4));
    const int32_t hRaw = static_cast<int32_t>(readLE(dib + 8, 4));
    const int bpp = static_cast<int>(readLE(dib + 14, 2));
    const uint32_t compression = readLE(dib + 16, 4);
    if (w <= 0 || hRaw == 0 || w > 20000 || hRaw > 20000 || hRaw < -20000) return false;
    if (bpp != 24 && bpp != 32) return false;
    uint32_t rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
    if (compression == BI_BITFIELDS) {
        if (bpp != 32) return false;
        const unsigned char* m = dib + 40;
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
    const size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    if (bitsSize < stride * size_t(h)) return false;
    out = Image(w, h);
    for (int y = 0; y < h; ++y) {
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

bool readBmp(const std::wstring& path, Image& out) {
    std::vector<unsigned char> data;
    if (!readFile(path, data) || data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = readLE(data.data() + 10, 4);
    if (offset >= data.size()) return false;
    return decodeDib(data.data() + 14, data.size() - 14, data.data() + offset, data.size() - offset, out);
}

bool writeBmp(const std::wstring& path, const Image& img) {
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
    return std::fclose(f) == 0 && ok;
}

// Pixels of a bitmap through a 32-bit top-down DIB.
bool imageFromBitmap(HDC dc, HBITMAP bitmap, int w, int h, Image& out) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS) != h) return false;
    out = Image(w, h);
    for (size_t i = 0; i < bits.size(); ++i) out.pixels[i] = bits[i] & 0xFFFFFF;
    return true;
}

RECT desktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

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
        SelectObject(mem, old);
        ok = ok && imageFromBitmap(mem, bmp, w, h, out);
    }
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    ReleaseDC(desktop, screen);
    return ok;
}

// Two grabs 120 ms apart that agree: the program has finished drawing. A
// grab that fails (the desktop busy changing its windows) is taken again.
bool stableScreen(Image& out, double seconds) {
    const DWORD deadline = deadlineAfter(seconds);
    Image previous;
    bool havePrevious = false;
    for (;;) {
        const bool grabbed = grabScreen(out);
        if (grabbed && havePrevious && out.pixels == previous.pixels) return true;
        if (passed(deadline)) return grabbed;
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
    c = (uint32_t(GetRValue(v)) << 16) | (uint32_t(GetGValue(v)) << 8) | GetBValue(v);
    return true;
}

// --- Known pictures ---------------------------------------------------------

// Every pixel names its own position: red = x low byte, green = y low byte,
// blue = x high nibble and y high nibble. A screenshot of a scaled or moved
// view can thus be read back as positions in the original.
uint32_t patternColour(int x, int y) {
    return (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) | (uint32_t((x >> 8) & 15) << 4) |
           uint32_t((y >> 8) & 15);
}

void decodePattern(uint32_t c, int& x, int& y) {
    x = int(((c >> 4) & 15) << 8) | int((c >> 16) & 255);
    y = int((c & 15) << 8) | int((c >> 8) & 255);
}

Image renderPattern(int w, int h) {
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
Image renderChart(int w, int h) {
    Image img(w, h, 0xFFFFFF);
    for (int x = 200; x <= 1000; ++x) img.set(x, 600, 0);
    for (int y = 200; y <= 600; ++y) img.set(200, y, 0);
    for (int x = 200; x <= 1000; x += 80)
        for (int y = 601; y <= 608; ++y) img.set(x, y, 0);
    for (int y = 200; y <= 600; y += 80)
        for (int x = 192; x <= 199; ++x) img.set(x, y, 0);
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

const wchar_t kPictureClass[] = L"VelmoraE2EPicture";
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
        case WM_ERASEBKGND: return 1;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(w, msg, wp, lp);
    }
}

int showPicture(const std::wstring& what) {
    static Image img;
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
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// --- Input ------------------------------------------------------------------

void settle(DWORD ms) { Sleep(ms); }

void sendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_DIVIDE:
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default: break;
    }
    SendInput(1, &in, sizeof in);
}

bool keyCode(std::wstring name, WORD& vk) {
    for (auto& c : name) c = static_cast<wchar_t>(towupper(c));
    struct Named {
        const wchar_t* name;
        WORD vk;
    };
    static const Named table[] = {
        {L"ESC", VK_ESCAPE},        {L"ESCAPE", VK_ESCAPE},   {L"ENTER", VK_RETURN},   {L"RETURN", VK_RETURN},
        {L"TAB", VK_TAB},           {L"SPACE", VK_SPACE},     {L"BACK", VK_BACK},      {L"DELETE", VK_DELETE},
        {L"DOWN", VK_DOWN},         {L"UP", VK_UP},           {L"LEFT", VK_LEFT},      {L"RIGHT", VK_RIGHT},
        {L"HOME", VK_HOME},         {L"END", VK_END},         {L"ADD", VK_ADD},        {L"SUBTRACT", VK_SUBTRACT},
        {L"OEM_PLUS", VK_OEM_PLUS}, {L"OEM_MINUS", VK_OEM_MINUS}, {L"SHIFT", VK_SHIFT}, {L"CTRL", VK_CONTROL},
        {L"ALT", VK_MENU},          {L"F1", VK_F1},           {L"F4", VK_F4},          {L"F5", VK_F5},
        {L"NUMPAD5", VK_NUMPAD5},
    };
    for (const Named& n : table)
        if (name == n.name) {
            vk = n.vk;
            return true;
        }
    if (name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9'))) {
        vk = name[0];
        return true;
    }
    long v;
    if (parseInt(name.c_str(), v) && v > 0 && v < 256) {
        vk = static_cast<WORD>(v);
        return true;
    }
    return false;
}

void pressKey(WORD vk, bool ctrl, bool shift, bool alt, DWORD after = 40) {
    if (ctrl) sendKey(VK_CONTROL, false);
    if (shift) sendKey(VK_SHIFT, false);
    if (alt) sendKey(VK_MENU, false);
    sendKey(vk, false);
    sendKey(vk, true);
    if (alt) sendKey(VK_MENU, true);
    if (shift) sendKey(VK_SHIFT, true);
    if (ctrl) sendKey(VK_CONTROL, true);
    settle(after);
}

void typeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2] = {};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = ch;
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, in, sizeof in[0]);
        settle(20);
    }
}

// --- Clipboard --------------------------------------------------------------

bool openClipboard() {
    const DWORD deadline = deadlineAfter(10);
    while (!OpenClipboard(nullptr)) {
        if (passed(deadline)) return false;
        Sleep(30);
    }
    return true;
}

int clipboardBmp(const std::wstring& out) {
    if (!openClipboard()) return 2;
    Image img;
    bool ok = false;
    if (HANDLE h = GetClipboardData(CF_DIB)) {
        const size_t size = GlobalSize(h);
        if (const auto* p = static_cast<const unsigned char*>(GlobalLock(h))) {
            // The rows follow the header and its colour masks.
            const uint32_t header = size >= 4 ? readLE(p, 4) : 0;
            const uint32_t compression = size >= 20 ? readLE(p + 16, 4) : 0;
            const size_t offset = header + (header == 40 && compression == BI_BITFIELDS ? 12 : 0);
            if (offset <= size) ok = decodeDib(p, size, p + offset, size - offset, img);
            GlobalUnlock(h);
        }
    }
    if (!ok) {
        if (HBITMAP b = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
            BITMAP info{};
            GetObjectW(b, sizeof info, &info);
            HDC dc = GetDC(nullptr);
            ok = imageFromBitmap(dc, b, info.bmWidth, info.bmHeight, img);
            ReleaseDC(nullptr, dc);
        }
    }
    CloseClipboard();
    if (!ok) return 1;
    return writeBmp(out, img) ? 0 : 2;
}

int clearClipboard() {
    if (!openClipboard()) return 2;
    EmptyClipboard();
    CloseClipboard();
    return 0;
}

// The clipboard's contents are replaced by one block of bytes in one format.
int setClipboardBytes(UINT format, const unsigned char* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return 2;
    void* p = GlobalLock(block);
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    if (!openClipboard()) {
        GlobalFree(block);
        return 2;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    if (!set) GlobalFree(block);
    return set ? 0 : 2;
}

int setClipboardFile(const std::wstring& kind, const std::wstring& path) {
    std::vector<unsigned char> data;
    if (!readFile(path, data)) return 2;
    if (kind == L"png") return setClipboardBytes(RegisterClipboardFormatW(L"PNG"), data.data(), data.size());
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return 2;
    return setClipboardBytes(CF_DIB, data.data() + 14, data.size() - 14);
}

// --- Picture analysis -------------------------------------------------------

bool rectArgs(wchar_t** argv, int at, const Image& img, RECT& r) {
    long v[4];
    for (int i = 0; i < 4; ++i)
        if (!parseInt(argv[at + i], v[i])) return false;
    r = {std::max(0L, v[0]), std::max(0L, v[1]), std::min<long>(img.width, v[2]), std::min<long>(img.height, v[3])};
    return true;
}

bool inRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A text as GDI draws it into a 32-bit DIB: black on white, opaque, its
// top-left corner at (0, 0) -- the way the program draws its labels.
bool renderText(const std::wstring& face, long height, const std::wstring& text, Image& out) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) return false;
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    bool ok = false;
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
            GdiFlush();
            out = Image(size.cx, size.cy);
            for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = p[i] & 0xFFFFFF;
            SelectObject(dc, oldBitmap);
        }
        if (dib) DeleteObject(dib);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    DeleteObject(font);
    return ok;
}

// bmp-text SHOT X Y FACE HEIGHT TEXT: the shot holds that text at (X, Y).
int bmpText(int argc, wchar_t** argv) {
    Image shot, text;
    long x, y, height;
    if (argc != 8 || !readBmp(argv[2], shot) || !parseInt(argv[3], x) || !parseInt(argv[4], y) ||
        !parseInt(argv[6], height) || !renderText(argv[5], height, argv[7], text))
        return 2;
    long differences = 0;
    for (int j = 0; j < text.height; ++j)
        for (int i = 0; i < text.width; ++i) {
            const int sx = int(x) + i, sy = int(y) + j;
            if (!shot.inside(sx, sy) || shot.at(sx, sy) != text.at(i, j)) ++differences;
        }
    std::printf("%ld\n", differences);
    return differences == 0 ? 0 : 1;
}

int bmpCompare(int argc, wchar_t** argv) {
    Image a, b;
    RECT r{};
    if (argc < 8 || !readBmp(argv[2], a) || !readBmp(argv[3], b) || !rectArgs(argv, 4, a, r)) return 2;
    bool invert = false;
    long dx = 0, dy = 0;
    RECT excluded{0, 0, 0, 0};
    for (int i = 8; i < argc; ++i) {
        const std::wstring opt = argv[i];
        if (opt == L"invert") invert = true;
        else if (opt == L"shift" && i + 2 < argc && parseInt(argv[i + 1], dx) && parseInt(argv[i + 2], dy)) i += 2;
        else if (opt == L"exclude" && i + 4 < argc && rectArgs(argv, i + 1, a, excluded)) i += 4;
        else return 2;
    }
    long differences = 0, reported = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (inRect(excluded, x, y)) continue;
            const int bx = x - int(dx), by = y - int(dy);
            const uint32_t want = b.inside(bx, by) ? (invert ? ~b.at(bx, by) & 0xFFFFFF : b.at(bx, by)) : 0xFFFFFFFF;
            if (a.at(x, y) == want) continue;
            if (reported++ < 5)
                std::fprintf(stderr, "  at %d,%d: %06X, expected %06X\n", x, y, a.at(x, y), want & 0xFFFFFF);
            ++differences;
        }
    std::printf("%ld\n", differences);
    return differences == 0 ? 0 : 1;
}

int bmpCommand(const std::wstring& cmd, int argc, wchar_t** argv) {
    if (cmd == L"bmp-compare") return bmpCompare(argc, argv);
    if (cmd == L"bmp-text") return bmpText(argc, argv);
    Image img;
    if (argc < 3 || !readBmp(argv[2], img)) {
        std::fprintf(stderr, "cannot read the picture\n");
        return 2;
    }
    if (cmd == L"bmp-size") {
        std::printf("%d %d\n", img.width, img.height);
        return 0;
    }
    if (cmd == L"bmp-pixel" || cmd == L"bmp-decode") {
        long x, y;
        if (argc != 5 || !parseInt(argv[3], x) || !parseInt(argv[4], y) || !img.inside(int(x), int(y))) return 2;
        const uint32_t c = img.at(int(x), int(y));
        if (cmd == L"bmp-pixel") {
            std::printf("%06X\n", c);
        } else {
            int px, py;
            decodePattern(c, px, py);
            std::printf("%d %d\n", px, py);
        }
        return 0;
    }
    if (cmd == L"bmp-count" || cmd == L"bmp-bbox") {
        uint32_t colour;
        RECT r;
        if (argc < 8 || !parseColour(argv[3], colour) || !rectArgs(argv, 4, img, r)) return 2;
        const bool negate = argc > 8 && std::wstring(argv[8]) == L"not";
        long count = 0;
        RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if ((img.at(x, y) == colour) == negate) continue;
                ++count;
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
            }
        if (cmd == L"bmp-count") {
            std::printf("%ld\n", count);
        } else {
            if (!count) box = {0, 0, 0, 0};
            std::printf("%ld %ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom, count);
        }
        return 0;
    }
    if (cmd == L"bmp-crop") {
        RECT r;
        long scale = 1;
        if (argc < 8 || !rectArgs(argv, 4, img, r) || (argc > 8 && !parseInt(argv[8], scale)) || scale < 1 ||
            r.right <= r.left || r.bottom <= r.top)
            return 2;
        Image out(int((r.right - r.left) * scale), int((r.bottom - r.top) * scale));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.set(x, y, img.at(int(r.left + x / scale), int(r.top + y / scale)));
        return writeBmp(argv[3], out) ? 0 : 2;
    }
    return 2;
}

// --- Command line -----------------------------------------------------------

int run(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring cmd = argv[1];
    auto seconds = [&](int at) { return at < argc ? _wtof(argv[at]) : 10.0; };

    if (cmd == L"wait-class" || cmd == L"gone-class") {
        if (argc < 3) return 2;
        const bool present = cmd == L"wait-class";
        const std::wstring cls = argv[2];
        return waitUntil(seconds(3), [&] { return (FindWindowW(cls.c_str(), nullptr) != nullptr) == present; });
    }
    if (cmd == L"wait-visible" || cmd == L"wait-hidden" || cmd == L"wait-title" || cmd == L"gone-title") {
        if (argc < 3) return 2;
        std::wstring name = argv[2];
        if (cmd == L"wait-title" || cmd == L"gone-title") name = L"=" + name;
        const WindowQuery q(name.c_str());
        if (cmd == L"wait-visible" || cmd == L"wait-title")
            return waitUntil(seconds(3), [&] { return visibleCount(q) > 0; });
        if (cmd == L"gone-title") return waitUntil(seconds(3), [&] { return visibleCount(q) == 0; });
        return waitUntil(seconds(3), [&] { return !matching(q).empty() && visibleCount(q) == 0; });
    }
    if (cmd == L"watch-hidden") {
        // For a hide too short to be seen by a driver started after it:
        // started first, this says so and then waits.
        if (argc < 3) return 2;
        const WindowQuery q(argv[2]);
        std::printf("watching\n");
        std::fflush(stdout);
        return waitUntil(seconds(3), [&] { return !matching(q).empty() && visibleCount(q) == 0; });
    }
    if (cmd == L"gone-visible") {
        if (argc < 3) return 2;
        const WindowQuery q(argv[2]);
        return waitUntil(seconds(3), [&] { return visibleCount(q) == 0; });
    }
    if (cmd == L"wait-dialog") {
        if (argc < 3) return 2;
        const std::wstring title = argv[2];
        return waitUntil(seconds(3), [&] { return dialogTakesKeys(findDialog(title)); });
    }
    if (cmd == L"gone-dialog") {
        if (argc < 3) return 2;
        const std::wstring title = argv[2];
        return waitUntil(seconds(3), [&] { return findDialog(title) == nullptr; });
    }
    if (cmd == L"dialog-text") return argc >= 3 ? dialogText(argv[2]) : 2;
    if (cmd == L"watch-new") return watchNew(seconds(2));
    if (cmd == L"wait-foreground") {
        if (argc < 3) return 2;
        const std::wstring cls = argv[2];
        return waitUntil(seconds(3), [&] {
            const HWND fg = GetForegroundWindow();
            return fg && windowClass(fg) == cls;
        });
    }
    if (cmd == L"foreground") {
        const HWND fg = GetForegroundWindow();
        if (!fg) return 1;
        std::printf("%s\t%s\n", utf8(windowClass(fg)).c_str(), utf8(windowTitle(fg)).c_str());
        return 0;
    }
    if (cmd == L"window-rect" || cmd == L"client-rect") {
        if (argc < 3) return 2;
        const HWND w = findWindow(WindowQuery(argv[2]));
        if (!w) return 1;
        RECT r{};
        if (cmd == L"window-rect") {
            GetWindowRect(w, &r);
        } else {
            GetClientRect(w, &r);
            MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        }
        printRect(r);
        return 0;
    }
    if (cmd == L"wait-rect") {
        long v[4];
        if (argc < 7) return 2;
        for (int i = 0; i < 4; ++i)
            if (!parseInt(argv[3 + i], v[i])) return 2;
        const WindowQuery q(argv[2]);
        return waitUntil(seconds(7), [&] {
            const HWND w = findWindow(q);
            RECT r{};
            return w && IsWindowVisible(w) && GetWindowRect(w, &r) && r.left == v[0] && r.top == v[1] &&
                   r.right == v[2] && r.bottom == v[3];
        });
    }
    if (cmd == L"focus-text") return focusText();
    if (cmd == L"wait-cursor") {
        long x, y;
        if (argc < 4 || !parseInt(argv[2], x) || !parseInt(argv[3], y)) return 2;
        return waitUntil(seconds(4), [&] {
            POINT p{};
            return GetCursorPos(&p) && p.x == x && p.y == y;
        });
    }
    if (cmd == L"cursor") {
        POINT p{};
        GetCursorPos(&p);
        std::printf("%ld %ld\n", p.x, p.y);
        return 0;
    }
    if (cmd == L"screen-size") {
        const RECT d = desktopRect();
        std::printf("%ld %ld\n", d.right - d.left, d.bottom - d.top);
        return 0;
    }
    if (cmd == L"list-windows") return listWindows();
    if (cmd == L"close") {
        if (argc < 3) return 2;
        for (HWND w : matching(WindowQuery(argv[2]))) PostMessageW(w, WM_CLOSE, 0, 0);
        return 0;
    }
    if (cmd == L"tray") {
        if (argc < 4) return 2;
        long msg = WM_APP + 1, id = 1;
        if (argc >= 6 && (!parseInt(argv[4], msg) || !parseInt(argv[5], id))) return 2;
        return trayMessage(argv[2], argv[3], static_cast<UINT>(msg), static_cast<WPARAM>(id));
    }
    if (cmd == L"show") return argc == 3 ? showPicture(argv[2]) : 2;
    if (cmd == L"text-size") {
        Image img;
        long height;
        if (argc != 5 || !parseInt(argv[3], height) || !renderText(argv[2], height, argv[4], img)) return 2;
        std::printf("%d %d\n", img.width, img.height);
        return 0;
    }
    if (cmd == L"render") {
        Image img;
        if (argc != 4 || !renderKnown(argv[2], img)) return 2;
        return writeBmp(argv[3], img) ? 0 : 2;
    }
    if (cmd == L"wheel") {
        long delta;
        if (argc != 3 || !parseInt(argv[2], delta)) return 2;
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.mouseData = static_cast<DWORD>(delta);
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        SendInput(1, &in, sizeof in);
        settle(40);
        return 0;
    }
    if (cmd == L"key") {
        WORD vk;
        if (argc < 3 || !keyCode(argv[2], vk)) return 2;
        bool ctrl = false, shift = false, alt = false;
        for (int i = 3; i < argc; ++i) {
            const std::wstring m = argv[i];
            if (m == L"ctrl") ctrl = true;
            else if (m == L"shift") shift = true;
            else if (m == L"alt") alt = true;
            else return 2;
        }
        pressKey(vk, ctrl, shift, alt);
        return 0;
    }
    if (cmd == L"keys") {
        std::vector<WORD> codes;
        for (int i = 2; i < argc; ++i) {
            WORD vk;
            if (!keyCode(argv[i], vk)) return 2;
            codes.push_back(vk);
        }
        // Keys queue up in order; only the last one needs time to act.
        for (size_t i = 0; i < codes.size(); ++i) pressKey(codes[i], false, false, false, i + 1 < codes.size() ? 5 : 40);
        return 0;
    }
    if (cmd == L"type") {
        if (argc != 3) return 2;
        typeText(argv[2]);
        return 0;
    }
    if (cmd == L"screenshot") {
        Image img;
        if (argc != 3 || !stableScreen(img, 3)) return 2;
        return writeBmp(argv[2], img) ? 0 : 2;
    }
    if (cmd == L"pixel" || cmd == L"wait-pixel") {
        long x, y;
        if (argc < 4 || !parseInt(argv[2], x) || !parseInt(argv[3], y)) return 2;
        if (cmd == L"pixel") {
            uint32_t c;
            if (!screenPixel(int(x), int(y), c)) return 2;
            std::printf("%06X\n", c);
            return 0;
        }
        uint32_t want;
        if (argc < 6 || !parseColour(argv[4], want)) return 2;
        const bool negate = argc > 6 && std::wstring(argv[6]) == L"not";
        uint32_t last = 0;
        const int rc = waitUntil(seconds(5), [&] { return screenPixel(int(x), int(y), last) && (last == want) != negate; });
        if (rc) std::fprintf(stderr, "pixel %ld,%ld is %06X\n", x, y, last);
        return rc;
    }
    if (cmd == L"clipboard-bmp") return argc == 3 ? clipboardBmp(argv[2]) : 2;
    if (cmd == L"clear-clipboard") return clearClipboard();
    if (cmd == L"clipboard-set-png") return argc == 3 ? setClipboardFile(L"png", argv[2]) : 2;
    if (cmd == L"clipboard-set-dib") return argc == 3 ? setClipboardFile(L"dib", argv[2]) : 2;
    if (cmd == L"wait-file") {
        if (argc < 3) return 2;
        const std::wstring path = argv[2];
        return waitUntil(seconds(3), [&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
                   (data.nFileSizeLow || data.nFileSizeHigh);
        });
    }
    if (cmd.rfind(L"bmp-", 0) == 0) return bmpCommand(cmd, argc, argv);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rc = run(argc, argv);
    std::fflush(stdout);
    if (rc == 2) std::fprintf(stderr, "driver: bad command or system failure\n");
    return rc;
}
