// win32 backend: modal runs, dialog windows from an in-memory template.
#include "platform/win32/Modal_win32.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Text_win32.h"

namespace win32 {

namespace {
// Runs message loops for modal windows, builds dialog windows from a template in memory, and keeps
// the list of open modeless dialogs. A ModalLoop disables the main window; run() then offers each
// message to the filter, the dialog and the modeless dialogs before normal dispatch, until end()
// is called. ModalScope disables nothing and just wakes the main loop when it ends. A window added
// to the list must be removed again when it goes.
std::vector<HWND>& modelessDialogs() {
    static std::vector<HWND> dialogs;
    return dialogs;
}
}  // namespace

ModalScope::~ModalScope() {
    if (const HWND main = mainWindowHandle()) PostMessageW(main, kWakeMainLoopMessage, 0, 0);
}

ModalLoop::ModalLoop() {
    const HWND main = mainWindowHandle();
    // Only a loop that found the main window enabled takes charge of it. A loop nested in another
    // leaves disabled_ null and so cannot enable the window too early.
    if (main && IsWindowEnabled(main)) {
        EnableWindow(main, FALSE);
        disabled_ = main;
    }
}

ModalLoop::~ModalLoop() {
    if (disabled_ && IsWindow(disabled_)) EnableWindow(disabled_, TRUE);
}

// Enables the main window while the modal one is still visible; hidden first, it could pass the
// activation to another program. May be called twice, as run() does after a handler has ended the
// loop.
void ModalLoop::end() {
    if (disabled_ && IsWindow(disabled_)) EnableWindow(disabled_, TRUE);
    disabled_ = nullptr;
    ended_ = true;
}

void ModalLoop::run(HWND dialog, const std::function<bool(MSG&)>& filter) {
    MSG msg{};
    while (!ended_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns -1 on an error, and msg then holds no message to dispatch.
        if (got == -1) break;
        if (got == 0) {
            // WM_QUIT is posted again with its exit code, so that the loop outside this one ends
            // too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (filter && filter(msg)) continue;
        if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) continue;
        if (dispatchToModelessDialog(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Needed for the two breaks above, which leave without a call of end().
    end();
}

// The template has no font fields, so style must not contain DS_SETFONT. The procedure gets
// parameter with WM_INITDIALOG, before this returns.
HWND createDialogWindow(HWND owner, DWORD style, DWORD exStyle, const std::wstring& caption, DLGPROC procedure,
                        LPARAM parameter) {
    // DLGTEMPLATE, then menu 0, class 0 and the title; no controls, no font.
    std::vector<WORD> t;
    // Low word first, as a DWORD lies in memory: 0x80C80000 is stored as 0x0000, 0x80C8.
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    // Created hidden whatever the caller asks for, so that it can be filled and placed before it
    // shows.
    dword(style & ~DWORD(WS_VISIBLE));
    dword(exStyle);
    t.insert(t.end(), {0, 0, 0, 0, 0});  // cdit, x, y, cx, cy
    t.push_back(0);                      // no menu
    t.push_back(0);                      // the dialog class
    for (wchar_t c : caption) t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    const HWND dialog = CreateDialogIndirectParamW(moduleInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(t.data()),
                                                   owner, procedure, parameter);
    if (!dialog) throwLastError("Cannot create the window \"" + narrow(caption) + "\"");
    return dialog;
}

SIZE outerSizeFor(HWND window, int clientWidth, int clientHeight) {
    RECT r{0, 0, clientWidth, clientHeight};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void placeWithClientSize(HWND window, int left, int top, int width, int height) {
    const SIZE outer = outerSizeFor(window, width, height);
    SetWindowPos(window, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void addModelessDialog(HWND dialog) { modelessDialogs().push_back(dialog); }

void removeModelessDialog(HWND dialog) {
    auto& d = modelessDialogs();
    d.erase(std::remove(d.begin(), d.end(), dialog), d.end());
}

// True means that the message has been dealt with and must not be dispatched again. Messages
// without a window belong to no dialog.
bool dispatchToModelessDialog(MSG& msg) {
    if (!msg.hwnd) return false;
    const std::vector<HWND> dialogs = modelessDialogs();  // a handler may change the list
    for (HWND dialog : dialogs)
        if ((msg.hwnd == dialog || IsChild(dialog, msg.hwnd)) && IsDialogMessageW(dialog, &msg)) return true;
    return false;
}

}  // namespace win32
