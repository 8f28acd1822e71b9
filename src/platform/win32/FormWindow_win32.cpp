// win32 backend: the base of the small windows.
#include "platform/win32/FormWindow_win32.h"

#include "platform/win32/Common_win32.h"
#include "platform/win32/Modal_win32.h"

namespace win32 {

// Ties a dialog window to a C++ object: create() sends the object's address along, procedure()
// stores it in the window at WM_INITDIALOG and passes later messages to the virtual onMessage().
// ModalForm adds a loop that runs until end() and reports through accepted_ whether the form was
// accepted. The destructor clears the stored address before it destroys the window, since the
// messages of destruction would otherwise call virtual methods of an object whose derived part is
// already gone.
FormWindow::~FormWindow() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
    }
}

// Calls the virtual initialize() before it returns, so it belongs in the constructor body of the
// class that implements it, after the members that initialize() uses.
void FormWindow::create(HWND owner, DWORD style, DWORD exStyle, const std::wstring& caption) {
    hwnd_ = createDialogWindow(owner, style, exStyle, caption, &FormWindow::procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK FormWindow::procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<FormWindow*>(lParam);
        // Set here because addControl() needs the parent window while create() has not yet
        // returned.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        runKeepingExceptionsInside([&] { self->initialize(); });
        return FALSE;  // initialize() sets the focus itself
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages sent before WM_INITDIALOG or after the destructor cleared the address have no
    // object and get the default treatment.
    if (!self) return FALSE;
    if (msg == WM_NCDESTROY) {
        // The window may go before the object does, for instance with its owner; the null keeps
        // the destructor from destroying it again.
        self->hwnd_ = nullptr;
        return FALSE;
    }
    INT_PTR result = FALSE;
    bool handled = false;
    // When onMessage() throws, handled stays false and the message gets its default treatment.
    runKeepingExceptionsInside([&] { handled = self->onMessage(msg, wParam, lParam, result); });
    return handled ? result : FALSE;
}

HWND FormWindow::addControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, int x,
                            int y, int width, int height, int id, HFONT font) {
    const HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                         height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         moduleInstance(), nullptr);
    if (!control) throwLastError("Cannot create a control");
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

bool ModalForm::runModal(HWND first) {
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
    SetFocus(first);
    SendMessageW(first, EM_SETSEL, 0, -1);
    accepted_ = false;
    ModalLoop loop;
    // Points to a local, so it is valid during the run alone; outside it end() finds null and does
    // nothing.
    loop_ = &loop;
    loop.run(handle());
    loop_ = nullptr;
    ShowWindow(handle(), SW_HIDE);
    return accepted_;
}

bool ModalForm::onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (msg == WM_CLOSE || (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
        end();
        result = TRUE;
        return true;
    }
    if (msg == WM_COMMAND && acceptsWith(LOWORD(wParam))) {
        result = TRUE;
        if (accept(LOWORD(wParam))) {
            accepted_ = true;
            end();
        }
        return true;
    }
    return onFormMessage(msg, wParam, lParam, result);
}

void ModalForm::end() {
    if (loop_) loop_->end();
}

UniqueFont makeFont(const wchar_t* face, int height, bool bold) {
    // A negative height is the character height in pixels, a positive one the height of the whole
    // cell.
    UniqueFont font(CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                face));
    if (!font) throwLastError("Cannot create a font");
    return font;
}

SIZE measureText(HFONT font, const std::wstring& text) {
    SIZE size{};
    WindowDC screen(nullptr);
    if (!screen) return size;
    // Declared after screen and so undone first: the old font is back before the DC is released.
    Selection selected(screen.get(), font);
    GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void centreWindow(HWND window, HWND reference) {
    const HMONITOR monitor = reference ? MonitorFromWindow(reference, MONITOR_DEFAULTTOPRIMARY)
                                       : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return;
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const RECT& area = info.rcWork;
    // A window 400 wide in a work area from 1920 to 3840 goes to 1920 + (1920 - 400) / 2 = 2680.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
