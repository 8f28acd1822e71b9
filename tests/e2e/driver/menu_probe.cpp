// The menu probe: a library the driver hooks into the thread of a program
// that shows a popup menu (WH_GETMESSAGE, so it runs whenever that thread's
// menu loop takes a message). It only reads the menus; the driver chooses
// items with the keyboard, as a user would.
#include <windows.h>

#include <cwchar>
#include <iterator>

#include "menu_probe.h"

namespace {

using e2e::probe::Snapshot;

void readMenu(HWND window, Snapshot& out) {
    if (out.menuCount == std::size(out.menus)) return;
    const HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    const int count = GetMenuItemCount(menu);
    if (count < 0) return;
    e2e::probe::Menu& m = out.menus[out.menuCount++];
    m.handle = reinterpret_cast<uint64_t>(menu);
    m.firstItem = out.itemCount;
    m.itemCount = 0;
    for (int i = 0; i < count && out.itemCount < std::size(out.items); ++i) {
        e2e::probe::Item& item = out.items[out.itemCount++];
        item = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = item.caption;
        info.cch = std::size(item.caption) - 1;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            item.type = info.fType;
            item.state = info.fState;
            item.submenu = reinterpret_cast<uint64_t>(info.hSubMenu);
        }
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item.rect);
        ++m.itemCount;
    }
}

void answer(Snapshot& shared) {
    const LONG request = shared.requested;
    if (request == shared.answered) return;
    shared.menuCount = shared.itemCount = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(w, cls, 15);
            if (std::wcscmp(cls, L"#32768") == 0 && IsWindowVisible(w)) readMenu(w, *reinterpret_cast<Snapshot*>(p));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shared));
    InterlockedExchange(&shared.answered, request);
}

}  // namespace

// The system may load and unload the library around each call, so nothing
// is kept between calls.
extern "C" __declspec(dllexport) LRESULT CALLBACK menuProbeHook(int code, WPARAM wp, LPARAM lp) {
    if (HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, e2e::probe::kSharedName)) {
        if (void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Snapshot))) {
            answer(*static_cast<Snapshot*>(view));
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
