// win32 backend: registerGlobalHotkey, runSettingsDialog.
//
// Each hotkey has a message-only window of its own that WM_HOTKEY goes to.
// Before <windows.h>, which has a DEFAULT_CHARSET macro (see Font_win32.h).
#include "platform/Hotkey.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/win32/Common_win32.h"
#include "platform/win32/FormWindow_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Modal_win32.h"

namespace platform {

namespace {

// Turns a system-wide key press into a call of a function, and lets the user pick the key in a
// small dialog. registerGlobalHotkey returns an object that owns a hidden window and the
// registration; destroying it gives the key up again. WM_HOTKEY arrives at that window, whose
// procedure finds the object through GWLP_USERDATA. runSettingsDialog just returns the choice, so
// registering it is left to the caller.
constexpr int kHotkeyId = 1;
const wchar_t kHotkeyWindowClass[] = L"VelmoraHotkeyWindow";

class Win32GlobalHotkey : public GlobalHotkey {
public:
    explicit Win32GlobalHotkey(std::function<void()> onPressed) : onPressed_(std::move(onPressed)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Win32GlobalHotkey::procedure;
        wc.hInstance = win32::moduleInstance();
        wc.lpszClassName = kHotkeyWindowClass;
        // The class is not unregistered when an object goes, so a second hotkey in the same
        // process finds it there already. That is no error.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            win32::throwLastError("Cannot register the hotkey window class");
        // WM_HOTKEY is posted to the queue of the thread that creates this window, so that thread
        // must keep pumping messages.
        window_.reset(CreateWindowExW(0, kHotkeyWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      win32::moduleInstance(), nullptr));
        if (!window_) win32::throwLastError("Cannot create the hotkey window");
        // Messages sent during CreateWindowExW come before this and find a null pointer, so they
        // take the default path. The window holds the object's address, so the object must stay
        // where it is.
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The key is released while the window it belongs to still exists; window_ is destroyed after
    // this body. Clearing the pointer first keeps the messages of that destruction away from a
    // half-destroyed object.
    ~Win32GlobalHotkey() override {
        if (registered_) UnregisterHotKey(window_.get(), kHotkeyId);
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    }

    // False when Windows refuses the combination, for instance because another program holds it.
    // Ctrl+Shift gives MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT = 0x4006; the last flag makes a held
    // key report once instead of repeating.
    bool registerKey(const Hotkey& hotkey) {
        const UINT modifiers = (hotkey.ctrl ? MOD_CONTROL : 0) | (hotkey.alt ? MOD_ALT : 0) |
                               (hotkey.shift ? MOD_SHIFT : 0) | (hotkey.win ? MOD_WIN : 0) | MOD_NOREPEAT;
        registered_ = RegisterHotKey(window_.get(), kHotkeyId, modifiers, static_cast<UINT>(hotkey.key)) != FALSE;
        return registered_;
    }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Win32GlobalHotkey*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_HOTKEY && self && wParam == kHotkeyId) {
            // Copied: the handler may end the program and this object.
            const std::function<void()> handler = self->onPressed_;
            win32::runKeepingExceptionsInside(handler);
            // Nothing may use self from here on, as the handler may have destroyed it.
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    std::function<void()> onPressed_;
    win32::UniqueWindow window_;
    bool registered_ = false;
};

// "Settings": the capture hotkey in the system's hotkey control, which
// insists on Ctrl or Alt so that no plain key is taken from every program.
class SettingsDialog : public win32::FormWindow {
public:
    explicit SettingsDialog(const Hotkey& current) : hotkey_(current), font_(win32::makeFont(L"Tahoma", -11, false)) {
        // Must come before create(), because initialize() makes a control of the class that this
        // registers.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_HOTKEY_CLASS};
        InitCommonControlsEx(&icc);
        create(win32::mainWindowHandle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME,
               L"Settings");
    }

    // The chosen hotkey after OK, nullopt after Cancel or a close.
    std::optional<Hotkey> run() {
        ShowWindow(handle(), SW_SHOW);
        SetForegroundWindow(handle());
        SetFocus(control_);
        win32::ModalLoop loop;
        loop_ = &loop;
        loop.run(handle());
        loop_ = nullptr;
        ShowWindow(handle(), SW_HIDE);
        return accepted_;
    }

private:
    static constexpr int kHotkeyControlId = 101;

    void initialize() override {
        const HFONT f = font_.get();
        addControl(L"STATIC", L"Capture hotkey", SS_LEFT, 0, 8, 11, 90, 14, -1, f);
        control_ = addControl(HOTKEY_CLASSW, L"", WS_TABSTOP, WS_EX_CLIENTEDGE, 100, 8, 150, 21, kHotkeyControlId, f);
        // No modifier and Shift alone count as invalid, and the control then adds Ctrl and Alt to
        // what was typed: K becomes Ctrl+Alt+K, Shift+K becomes Ctrl+Alt+Shift+K.
        SendMessageW(control_, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
        const WORD flags = (hotkey_.shift ? HOTKEYF_SHIFT : 0) | (hotkey_.ctrl ? HOTKEYF_CONTROL : 0) |
                           (hotkey_.alt ? HOTKEYF_ALT : 0);
        // The key goes in the low byte and the flags in the high byte: Ctrl+Shift+K is key 0x4B
        // with flags 2 | 1, so 0x034B.
        SendMessageW(control_, HKM_SETHOTKEY, MAKEWORD(hotkey_.key, flags), 0);
        addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 94, 40, 75, 25, IDOK, f);
        addControl(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, 175, 40, 75, 25, IDCANCEL, f);
        // The controls reach x = 250 and y = 65, so this client size leaves 8 pixels on the right
        // and at the bottom.
        win32::placeWithClientSize(handle(), 0, 0, 258, 73);
        win32::centreWindow(handle(), win32::mainWindowHandle());
    }

    bool onMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR& result) override {
        if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            if (LOWORD(wParam) == IDOK) {
                // The same packing as in initialize(), taken apart again: 0x034B gives key 0x4B
                // with Shift and Ctrl.
                const LRESULT value = SendMessageW(control_, HKM_GETHOTKEY, 0, 0);
                const BYTE flags = HIBYTE(LOWORD(value));
                Hotkey chosen;
                chosen.key = LOBYTE(LOWORD(value));
                chosen.shift = (flags & HOTKEYF_SHIFT) != 0;
                chosen.ctrl = (flags & HOTKEYF_CONTROL) != 0;
                chosen.alt = (flags & HOTKEYF_ALT) != 0;
                // The control cannot show the Windows key: an unchanged key keeps it.
                chosen.win = hotkey_.win && chosen.key == hotkey_.key && chosen.ctrl == hotkey_.ctrl &&
                             chosen.alt == hotkey_.alt && chosen.shift == hotkey_.shift;
                accepted_ = chosen;
            }
            if (loop_) loop_->end();
            result = TRUE;
            return true;
        }
        // accepted_ is not touched, so closing the window has the effect of Cancel.
        if (msg == WM_CLOSE) {
            if (loop_) loop_->end();
            result = TRUE;
            return true;
        }
        return false;
    }

    // The hotkey at opening. It fills the control and is compared with the choice on OK to decide
    // about the Windows key.
    Hotkey hotkey_;
    win32::UniqueFont font_;
    HWND control_ = nullptr;
    win32::ModalLoop* loop_ = nullptr;
    std::optional<Hotkey> accepted_;
};

}  // namespace

// Null means that the key could not be had; failing to make the window throws instead. In the null
// case the object is destroyed here, and registered_ being false keeps it from unregistering
// anything.
std::unique_ptr<GlobalHotkey> registerGlobalHotkey(const Hotkey& hotkey, std::function<void()> onPressed) {
    auto registration = std::make_unique<Win32GlobalHotkey>(std::move(onPressed));
    if (!registration->registerKey(hotkey)) return nullptr;
    return registration;
}

std::optional<Hotkey> runSettingsDialog(const Hotkey& current) {
    SettingsDialog dialog(current);
    return dialog.run();
}

}  // namespace platform
