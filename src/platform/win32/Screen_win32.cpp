// win32 backend: monitors, copyScreen.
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
    std::vector<Rect> bounds;
    std::exception_ptr failure;  // kept out of the callback, rethrown after it
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    try {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            const RECT& r = info.rcMonitor;
            list.bounds.push_back(Rect{r.left, r.top, r.right, r.bottom});
        }
        return TRUE;
    } catch (...) {
        list.failure = std::current_exception();
        return FALSE;
    }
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
    if (!kept.bounds) {
        MonitorList list;
        EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&list));
        if (list.failure) std::rethrow_exception(list.failure);
        kept.bounds = std::move(list.bounds);
    }
    return *kept.bounds;
}

void copyScreen(const Rect& source, Bitmap& target) {
    if (target.empty()) return;
    const HWND desktop = GetDesktopWindow();
    win32::WindowDC screen(desktop, true);
    if (!screen) win32::throwLastError("Cannot get the screen's device context");
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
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
