// win32 backend: monitors, monitorWorkAreas, copyScreen.
#include <windows.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>

#include "platform/Screen.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Pixels_win32.h"

namespace platform {

namespace {

struct MonitorList {
    bool workAreas = false;  // rcWork instead of rcMonitor
    std::vector<Rect> bounds;
    std::exception_ptr failure;  // kept out of the callback, rethrown after it
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    try {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            const RECT& r = list.workAreas ? info.rcWork : info.rcMonitor;
            list.bounds.push_back(Rect{r.left, r.top, r.right, r.bottom});
        }
        return TRUE;
    } catch (...) {
        list.failure = std::current_exception();
        return FALSE;
    }
}

std::vector<Rect> listMonitors(bool workAreas) {
    MonitorList list;
    list.workAreas = workAreas;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.failure) std::rethrow_exception(list.failure);
    return list.bounds;
}

// The list is asked for with every redraw (the help names the key for the
// next monitor when there is one), and under Wine a listing costs about
// 0.3 ms of calls to the X server, so it is kept until the system says that
// the displays changed.
struct KeptMonitorList {
    std::mutex lock;
    std::optional<std::vector<Rect>> bounds;
};

KeptMonitorList& keptMonitors() {
    static KeptMonitorList kept;
    return kept;
}

}  // namespace

std::vector<Rect> monitors() {
    KeptMonitorList& kept = keptMonitors();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.bounds) kept.bounds = listMonitors(false);
    return *kept.bounds;
}

// Work areas move with the taskbar, which sends no display change: asked
// for each time (only window placement needs them).
std::vector<Rect> monitorWorkAreas() { return listMonitors(true); }

void copyScreen(const Rect& source, Bitmap& target) {
    if (target.empty()) return;
    const HWND desktop = GetDesktopWindow();
    win32::WindowDC screen(desktop, true);
    if (!screen) win32::throwLastError("Cannot get the screen's device context");
    // The smaller size wins: a 300 x 200 source and a 250 x 250 target copy 250 x 200, and the
    // target's last 50 rows keep their pixels.
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    // CAPTUREBLT includes layered windows in the copy.
    const BOOL copied = BitBlt(win32::pixelDC(target), 0, 0, width, height, screen.get(), source.left, source.top,
                               SRCCOPY | CAPTUREBLT);
    GdiFlush();
    if (!copied) win32::throwLastError("Cannot copy the screen");
}

}  // namespace platform

void win32::forgetMonitors() {
    platform::KeptMonitorList& kept = platform::keptMonitors();
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.bounds.reset();
}
