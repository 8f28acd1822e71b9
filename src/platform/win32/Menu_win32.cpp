// win32 backend: popupMenu, cursorScreenPosition.
//
// The native menu is built from the MenuItem tree each time it opens and
// destroyed when it closes; the chosen item's click() runs afterwards, when
// no native menu is left.
#include <windows.h>

#include <vector>

#include "platform/Menu.h"
#include "platform/Window.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Command ids are indexes + 1 into the list of plain items; 0 means none.
void appendItems(HMENU menu, MenuItem& parent, std::vector<MenuItem*>& commands) {
    for (auto& child : parent.items) {
        MenuItem& item = *child;
        if (!item.visible) continue;
        if (item.caption == "-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.enabled ? MF_ENABLED : MF_GRAYED);
        const std::wstring caption = win32::widen(item.caption);
        if (!item.items.empty()) {
            win32::UniqueMenu sub(CreatePopupMenu());
            if (!sub) win32::throwLastError("Cannot create a menu");
            appendItems(sub.get(), item, commands);
            if (!AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.get()), caption.c_str()))
                win32::throwLastError("Cannot build a menu");
            sub.release();  // owned by its parent from now on
        } else {
            commands.push_back(&item);
            if (!AppendMenuW(menu, flags, commands.size(), caption.c_str())) win32::throwLastError("Cannot build a menu");
        }
    }
}

}  // namespace

void popupMenu(NativeWindow& owner, MenuItem& menu, Point screen) {
    if (menu.onOpen) menu.onOpen();
    std::vector<MenuItem*> commands;
    win32::UniqueMenu popup(CreatePopupMenu());
    if (!popup) win32::throwLastError("Cannot create a menu");
    appendItems(popup.get(), menu, commands);

    const HWND window = reinterpret_cast<HWND>(owner.nativeHandle());
    // Without the foreground the menu would not close when the user clicks
    // elsewhere (a tray menu opens while the window is hidden).
    SetForegroundWindow(window);
    UINT chosen = 0;
    {
        win32::ModalScope modal;
        chosen = static_cast<UINT>(TrackPopupMenu(popup.get(),
                                                  TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD |
                                                      TPM_NONOTIFY,
                                                  screen.x, screen.y, 0, window, nullptr));
    }
    PostMessageW(window, WM_NULL, 0, 0);
    popup.reset();

    if (chosen >= 1 && chosen <= commands.size()) commands[chosen - 1]->click();
}

Point cursorScreenPosition() {
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

}  // namespace platform
