// A capture by the tray icon's double click, from the click to the picture
// on the screen, against a plain BitBlt + GetDIBits of the same monitor, in
// the same loop, and against a BitBlt of it into a new DIB section (what the
// capture itself asks of the system). Runs beside a resident Velmora.exe
// (tests/perf/capture.sh starts it); prints the medians and the median of
// the ratios.
//
//   capture_timing [ROUNDS]
//
// The double click is the tray icon's own message, posted to its window as
// the shell would. The picture counts as shown once the screen has the red
// frame at the monitor's right edge; between rounds Velmora is hidden again
// by a close request, which a chart without changes answers by hiding. The
// plain copies read into memory fresh from the system, as the capture does;
// they run before the capture in every other round and after it in the rest.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "measuring_win32.h"

namespace {

using measuring::seconds;
using measuring::median;

constexpr UINT kTrayMessage = WM_APP + 1;  // the tray icon's callback message
constexpr COLORREF kRed = RGB(255, 0, 0);

// 32-bit top-down pixels, as the capture keeps them.
BITMAPINFO topDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HWND findWindow(const wchar_t* className) {
    const HWND window = FindWindowW(className, nullptr);
    if (!window) throw std::runtime_error("Velmora.exe is not running (no window of its class)");
    return window;
}

template <class Done>
bool waitUntil(Done done, double timeoutSeconds) {
    // A look at the screen is a round trip to the X server: a millisecond
    // between two leaves it to the program being measured.
    const double end = seconds() + timeoutSeconds;
    while (!done()) {
        if (seconds() > end) return false;
        Sleep(1);
    }
    return true;
}

// One pixel of the screen, as the screen shows it.
class ScreenPixel {
public:
    ScreenPixel() : screen_(GetWindowDC(GetDesktopWindow())), memory_(CreateCompatibleDC(screen_)) {
        bitmap_ = CreateCompatibleBitmap(screen_, 1, 1);
        previous_ = SelectObject(memory_, bitmap_);
    }
    ~ScreenPixel() {
        SelectObject(memory_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(GetDesktopWindow(), screen_);
    }
    ScreenPixel(const ScreenPixel&) = delete;
    ScreenPixel& operator=(const ScreenPixel&) = delete;

    COLORREF at(int x, int y) {
        BitBlt(memory_, 0, 0, 1, 1, screen_, x, y, SRCCOPY);
        GdiFlush();
        return GetPixel(memory_, 0, 0);
    }

private:
    HDC screen_, memory_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

// The plain copy: the monitor into a bitmap of the screen's kind, and its
// pixels as a 32-bit top-down DIB into new memory.
void plainCopy(const RECT& m) {
    const int width = m.right - m.left, height = m.bottom - m.top;
    const HDC screen = GetWindowDC(GetDesktopWindow());
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const BOOL copied = BitBlt(memory, 0, 0, width, height, screen, m.left, m.top, SRCCOPY | CAPTUREBLT);
    SelectObject(memory, previous);
    BITMAPINFO info = topDownInfo(width, height);
    void* pixels = VirtualAlloc(nullptr, size_t(width) * height * 4, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const int rows = pixels ? GetDIBits(memory, bitmap, 0, height, pixels, &info, DIB_RGB_COLORS) : 0;
    if (pixels) VirtualFree(pixels, 0, MEM_RELEASE);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(GetDesktopWindow(), screen);
    if (!copied || rows != height) throw std::runtime_error("the plain copy failed");
}

// The other plain copy: the monitor straight into a new DIB section, as
// the capture copies it.
void sectionCopy(const RECT& m) {
    const int width = m.right - m.left, height = m.bottom - m.top;
    BITMAPINFO info = topDownInfo(width, height);
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(memory, section);
    const HDC screen = GetWindowDC(GetDesktopWindow());
    const BOOL copied = section && BitBlt(memory, 0, 0, width, height, screen, m.left, m.top, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    ReleaseDC(GetDesktopWindow(), screen);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (section) DeleteObject(section);
    if (!copied) throw std::runtime_error("the copy into a DIB section failed");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 15;
        const HWND main = findWindow(L"VelmoraMainWindow_Created");
        const HWND tray = findWindow(L"VelmoraTrayWindow");
        const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(primary, &info);
        const RECT m = info.rcMonitor;
        // Inside the red frame's band along the right edge.
        const int probeX = m.right - 3, probeY = (m.top + m.bottom) / 2;
        ScreenPixel screen;

        std::vector<double> captures, copies, ratios, sections, sectionRatios;
        for (int round = 0; round <= rounds; ++round) {
            PostMessageW(main, WM_CLOSE, 0, 0);
            if (!waitUntil([&] { return !IsWindowVisible(main) && screen.at(probeX, probeY) != kRed; }, 10))
                throw std::runtime_error("Velmora did not hide (a chart with changes asks first)");
            Sleep(200);  // the desktop settles where the window was
            double copy = 0, section = 0;
            auto timeCopy = [&] {
                const double t0 = seconds();
                plainCopy(m);
                const double t1 = seconds();
                sectionCopy(m);
                copy = t1 - t0;
                section = seconds() - t1;
            };
            if (round & 1) timeCopy();
            const double t0 = seconds();
            PostMessageW(tray, kTrayMessage, 1, WM_LBUTTONDBLCLK);
            if (!waitUntil([&] { return screen.at(probeX, probeY) == kRed; }, 10))
                throw std::runtime_error("the captured picture did not show");
            const double capture = seconds() - t0;
            if (!(round & 1)) timeCopy();
            if (round == 0) continue;  // the first round brings code and pages in
            captures.push_back(capture);
            copies.push_back(copy);
            ratios.push_back(capture / copy);
            sections.push_back(section);
            sectionRatios.push_back(capture / section);
        }
        std::printf("%ldx%ld: capture to picture shown %.1f ms; BitBlt + GetDIBits %.1f ms: ratio %.2f; "
                    "BitBlt into a DIB section %.1f ms: ratio %.2f (medians of %d rounds)\n",
                    m.right - m.left, m.bottom - m.top, median(captures) * 1e3, median(copies) * 1e3, median(ratios),
                    median(sections) * 1e3, median(sectionRatios), rounds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "capture_timing: %s\n", e.what());
        return 1;
    }
}
