#include "menus.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common.h"
#include "input.h"
#include "menu_probe.h"
#include "window_query.h"

namespace e2e {

namespace {

using probe::Item;
using probe::Menu;
using probe::Snapshot;

// The menu probe hooked into the thread that shows a menu, for as long as
// this object lives.
class MenuReader {
public:
    MenuReader() = default;
    MenuReader(const MenuReader&) = delete;
    MenuReader& operator=(const MenuReader&) = delete;
    ~MenuReader() {
        if (hook_) UnhookWindowsHookEx(hook_);
        if (library_) FreeLibrary(library_);
        if (shared_) UnmapViewOfFile(shared_);
        if (mapping_) CloseHandle(mapping_);
    }

    bool attach(HWND menuWindow) {
        window_ = menuWindow;
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Snapshot),
                                      probe::kSharedName);
        if (!mapping_) return false;
        shared_ = static_cast<Snapshot*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Snapshot)));
        library_ = LoadLibraryW(besideThisProgram(probe::kLibraryName).c_str());
        if (!shared_ || !library_) return false;
        // Through void (*)(): a function pointer of the one type that casts to
        // any other without a warning.
        const auto hookProc = reinterpret_cast<HOOKPROC>(
            reinterpret_cast<void (*)()>(GetProcAddress(library_, probe::kHookName)));
        const DWORD thread = GetWindowThreadProcessId(menuWindow, nullptr);
        hook_ = hookProc && thread ? SetWindowsHookExW(WH_GETMESSAGE, hookProc, library_, thread) : nullptr;
        return hook_ != nullptr;
    }

    // The menus as they are now. The probe answers when the menu's thread
    // takes a message, so one is posted to it until it has.
    bool read(Snapshot& out) {
        const LONG request = InterlockedIncrement(&shared_->requested);
        const DWORD deadline = deadlineAfter(3);
        while (shared_->answered != request) {
            if (passed(deadline) || !IsWindow(window_)) return false;
            PostMessageW(window_, WM_NULL, 0, 0);
            Sleep(10);
        }
        MemoryBarrier();
        out = *shared_;
        return true;
    }

private:
    static std::wstring besideThisProgram(const wchar_t* name) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring dir = path;
        dir.erase(dir.find_last_of(L"\\/") + 1);
        return dir + name;
    }

    HWND window_ = nullptr;
    HANDLE mapping_ = nullptr;
    Snapshot* shared_ = nullptr;
    HMODULE library_ = nullptr;
    HHOOK hook_ = nullptr;
};

HWND waitForMenuWindow(double seconds) {
    HWND found = nullptr;
    waitUntil(seconds, [&] {
        for (HWND w : matching(WindowQuery(L"#32768")))
            if (IsWindowVisible(w)) found = w;
        return found != nullptr;
    });
    return found;
}

bool isSeparator(const Item& item) { return (item.type & MFT_SEPARATOR) != 0; }

// The menu with that handle; 0 asks for the top one, which is no item's
// submenu.
const Menu* findMenu(const Snapshot& s, uint64_t handle) {
    for (uint32_t m = 0; m < s.menuCount; ++m) {
        const Menu& menu = s.menus[m];
        if (handle && menu.handle == handle) return &menu;
        if (handle) continue;
        bool isSubmenu = false;
        for (uint32_t i = 0; i < s.itemCount; ++i) isSubmenu = isSubmenu || s.items[i].submenu == menu.handle;
        if (!isSubmenu) return &menu;
    }
    return nullptr;
}

// An item's caption may carry its shortcut after a tab ("&Capture\tCtrl+V"):
// either the whole caption or the part before the tab names the item.
bool captionMatches(const std::wstring& wanted, const wchar_t* caption) {
    const std::wstring whole = caption;
    return wanted == whole || wanted == whole.substr(0, whole.find(L'\t'));
}

int indexOf(const Snapshot& s, const Menu& menu, const std::wstring& caption) {
    for (uint32_t i = 0; i < menu.itemCount; ++i) {
        const Item& item = s.items[menu.firstItem + i];
        if (!isSeparator(item) && captionMatches(caption, item.caption)) return int(i);
    }
    return -1;
}

int highlighted(const Snapshot& s, const Menu& menu) {
    for (uint32_t i = 0; i < menu.itemCount; ++i)
        if (s.items[menu.firstItem + i].state & MFS_HILITE) return int(i);
    return -1;
}

void printMenu(FILE* out, const Snapshot& s, const Menu& menu) {
    std::fprintf(out, "menu %llx\n", static_cast<unsigned long long>(menu.handle));
    for (uint32_t i = 0; i < menu.itemCount; ++i) {
        const Item& item = s.items[menu.firstItem + i];
        if (isSeparator(item)) {
            std::fprintf(out, "  ----\n");
            continue;
        }
        std::fprintf(out, "  \"%s\"%s%s%s%s at %ld %ld %ld %ld\n", utf8(item.caption).c_str(),
                     item.submenu ? " >" : "", (item.state & MFS_CHECKED) ? " checked" : "",
                     (item.state & MFS_GRAYED) ? " grayed" : "", (item.state & MFS_HILITE) ? " highlighted" : "",
                     item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
    }
}

// Reads until the menu with that handle is there and passes the test.
template <class Pred>
bool readUntil(MenuReader& reader, uint64_t handle, double seconds, Snapshot& s, const Menu*& menu, Pred pred) {
    return waitUntil(seconds, [&] { return reader.read(s) && (menu = findMenu(s, handle)) && pred(*menu); }) == 0;
}

}  // namespace

int printOpenMenus(double seconds) {
    const HWND window = waitForMenuWindow(seconds);
    if (!window) return 1;
    MenuReader reader;
    if (!reader.attach(window)) return 2;
    auto s = std::make_unique<Snapshot>();
    if (!reader.read(*s)) return 1;
    for (uint32_t m = 0; m < s->menuCount; ++m) printMenu(stdout, *s, s->menus[m]);
    return 0;
}

int pickMenuItem(const std::vector<std::wstring>& captions, double seconds) {
    const HWND window = waitForMenuWindow(seconds);
    if (!window) {
        std::fprintf(stderr, "no menu is open\n");
        return 1;
    }
    MenuReader reader;
    if (!reader.attach(window)) return 2;
    auto s = std::make_unique<Snapshot>();
    const Menu* menu = nullptr;
    uint64_t handle = 0;  // the top menu, then each submenu opened
    for (size_t level = 0; level < captions.size(); ++level) {
        const std::wstring& caption = captions[level];
        if (!readUntil(reader, handle, seconds, *s, menu, [](const Menu&) { return true; })) {
            std::fprintf(stderr, "the menu for \"%s\" did not open\n", utf8(caption).c_str());
            return 1;
        }
        const int target = indexOf(*s, *menu, caption);
        if (target < 0 || (s->items[menu->firstItem + target].state & MFS_GRAYED)) {
            std::fprintf(stderr, "no item \"%s\" to choose in the menu:\n", utf8(caption).c_str());
            printMenu(stderr, *s, *menu);
            return 1;
        }
        // Down moves the highlight to the next item that is no separator,
        // round the end; the highlight is read back after every press.
        for (uint32_t presses = 0; highlighted(*s, *menu) != target; ++presses) {
            const int before = highlighted(*s, *menu);
            if (presses > 2 * menu->itemCount) {
                std::fprintf(stderr, "Down never reached \"%s\"\n", utf8(caption).c_str());
                return 1;
            }
            pressKey(VK_DOWN, false, false, false, 5);
            if (!readUntil(reader, handle, 2, *s, menu, [&](const Menu& m) { return highlighted(*s, m) != before; })) {
                std::fprintf(stderr, "Down did not move the highlight in the menu\n");
                return 1;
            }
        }
        const Item& item = s->items[menu->firstItem + target];
        if (level + 1 == captions.size()) {
            pressKey(VK_RETURN, false, false, false);
            return 0;
        }
        if (!item.submenu) {
            std::fprintf(stderr, "\"%s\" has no submenu\n", utf8(caption).c_str());
            return 1;
        }
        handle = item.submenu;
        pressKey(VK_RIGHT, false, false, false, 5);
    }
    return 2;  // no caption given
}

}  // namespace e2e
