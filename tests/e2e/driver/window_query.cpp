#include "window_query.h"

namespace e2e {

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

RECT desktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

WindowQuery::WindowQuery(const std::wstring& arg) : byTitle(!arg.empty() && arg[0] == L'=') {
    text = byTitle ? arg.substr(1) : arg;
}

bool WindowQuery::matches(HWND w) const { return byTitle ? windowTitle(w) == text : windowClass(w) == text; }

std::vector<HWND> matching(const WindowQuery& q) {
    std::vector<HWND> found;
    for (HWND w : topLevelWindows())
        if (q.matches(w)) found.push_back(w);
    return found;
}

HWND findWindow(const WindowQuery& q) {
    HWND any = nullptr;
    for (HWND w : matching(q)) {
        if (IsWindowVisible(w)) return w;
        if (!any) any = w;
    }
    return any;
}

int visibleCount(const WindowQuery& q) {
    int n = 0;
    for (HWND w : matching(q))
        if (IsWindowVisible(w)) ++n;
    return n;
}

HWND findDialog(const std::wstring& title) {
    for (HWND w : topLevelWindows())
        if (IsWindowVisible(w) && windowClass(w) == L"#32770" && windowTitle(w) == title) return w;
    return nullptr;
}

bool dialogTakesKeys(HWND d) {
    if (!d || GetForegroundWindow() != d) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &info) || !info.hwndFocus) return false;
    return info.hwndFocus == d || IsChild(d, info.hwndFocus);
}

HWND focusedControl() {
    const HWND fg = GetForegroundWindow();
    if (!fg) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

}  // namespace e2e
