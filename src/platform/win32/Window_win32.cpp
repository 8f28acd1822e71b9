// win32 backend: createNativeWindow, runMessageLoop.
//
// The main window is one top-level window whose client area is the paint
// box; native messages become WindowEvents calls, each run through
// runKeepingExceptionsInside so that no exception crosses the window
// procedure. A hand-off (WM_COPYDATA) is only kept there: the sender gets
// its answer at once, also while a dialog runs, and the main loop delivers
// it between two messages, where no nested loop can be running.
#include <windows.h>
#include <windowsx.h>

#include "platform/WaitingHandoff.h"
#include "platform/Window.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Pixels_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

constexpr DWORD kSizeableStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kBorderlessStyle = WS_POPUP;
constexpr DWORD kBorderBits = WS_OVERLAPPEDWINDOW | WS_POPUP;
constexpr UINT kRaiseOwnedWindowsMessage = WM_APP + 3;  // see raiseOwnedWindowsLater

const wchar_t* cursorResource(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow: return IDC_ARROW;
        case CursorShape::IBeam: return IDC_IBEAM;
        case CursorShape::Wait: return IDC_WAIT;
        case CursorShape::Cross: break;
    }
    // Cross leaves the switch to end here, so a value outside the enumeration also gets a valid
    // cursor.
    return IDC_CROSS;
}

// The system's shared cursor, looked up once: the pointer asks for it with
// every move, and under Wine a lookup costs about 0.1 ms. A shared cursor
// is never destroyed.
HCURSOR systemCursor(CursorShape shape) {
    static HCURSOR loaded[static_cast<int>(CursorShape::Wait) + 1] = {};
    HCURSOR& cursor = loaded[static_cast<int>(shape)];
    if (!cursor) cursor = LoadCursorW(nullptr, cursorResource(shape));
    return cursor;
}

class Win32NativeWindow : public NativeWindow {
public:
    // Passes this to CreateWindowExW, and procedure() stores the new handle in hwnd_ at
    // WM_NCCREATE. Messages sent during creation therefore already reach handle(), and events_ may
    // be called before the constructor has finished.
    Win32NativeWindow(const std::string& className, const std::string& caption, WindowEvents& events)
        : events_(events) {
        const std::wstring cls = win32::widen(className);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // CS_DBLCLKS is needed for the WM_xBUTTONDBLCLK messages that handle() expects; the redraw
        // flags invalidate the whole client area when its size changes.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &Win32NativeWindow::procedure;
        wc.hInstance = win32::moduleInstance();
        wc.lpszClassName = cls.c_str();
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            win32::throwLastError("Cannot register the window class \"" + className + "\"");
        // WS_EX_APPWINDOW: the window has a taskbar button of its own whenever
        // it is shown, with either border.
        const HWND created = CreateWindowExW(WS_EX_APPWINDOW, cls.c_str(), win32::widen(caption).c_str(),
                                             kSizeableStyle, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr,
                                             nullptr, win32::moduleInstance(), this);
        if (!created) win32::throwLastError("Cannot create the main window");
        // WM_SETICON does not hand over ownership, so the members keep both icons for as long as
        // the window may show them.
        bigIcon_.reset(win32::loadProgramIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        smallIcon_.reset(win32::loadProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
        if (bigIcon_) SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
        if (smallIcon_) SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
        // From here on runMessageLoop can find this object, through the registered handle and
        // of().
        win32::setMainWindowHandle(hwnd_);
    }

    ~Win32NativeWindow() override {
        // hwnd_ is already null when the window was destroyed earlier, as after an accepted
        // WM_CLOSE.
        if (hwnd_) {
            // With the pointer cleared, the messages sent by DestroyWindow get default handling:
            // no events reach a half-destroyed object, and WM_DESTROY posts no quit message. The
            // handle is copied because forget() clears hwnd_.
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            const HWND h = hwnd_;
            forget();
            DestroyWindow(h);
        }
    }

    Rect bounds() const override {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    }

    // The placement asks for the bounds and the border it already has
    // several times in one capture; each change is a round trip to the X
    // server under Wine.
    void setBounds(const Rect& b) override {
        if (bounds() == b) return;
        SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width(), b.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    Size clientSize() const override {
        RECT r{};
        GetClientRect(hwnd_, &r);
        return Size{r.right - r.left, r.bottom - r.top};
    }

    BorderStyle borderStyle() const override {
        // WS_THICKFRAME is part of WS_OVERLAPPEDWINDOW but not of WS_POPUP, so this one bit tells
        // the two borders apart.
        return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_THICKFRAME) ? BorderStyle::Sizeable : BorderStyle::None;
    }

    void setBorderStyle(BorderStyle style) override {
        const Rect outer = bounds();
        const LONG_PTR old = GetWindowLongPtrW(hwnd_, GWL_STYLE);
        const LONG_PTR border = style == BorderStyle::None ? kBorderlessStyle : kSizeableStyle;
        if ((old & LONG_PTR(kBorderBits)) == border) return;
        SetWindowLongPtrW(hwnd_, GWL_STYLE, (old & ~LONG_PTR(kBorderBits)) | border);
        SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                     SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void setCaption(const std::string& caption) override { SetWindowTextW(hwnd_, win32::widen(caption).c_str()); }
    bool visible() const override { return IsWindowVisible(hwnd_) != FALSE; }
    void show() override { ShowWindow(hwnd_, SW_SHOW); }
    void hide() override { ShowWindow(hwnd_, SW_HIDE); }

    void setCursor(CursorShape shape) override {
        // The shape the window has is the one shown over its paint box (see
        // WM_SETCURSOR); asking the system where the pointer is costs a
        // round trip to the X server under Wine, with every pointer move.
        if (shape == cursor_) return;
        cursor_ = shape;
        // Show it at once when the pointer is over the paint box.
        POINT p{};
        if (GetCursorPos(&p) && WindowFromPoint(p) == hwnd_ && ScreenToClient(hwnd_, &p)) {
            RECT client{};
            GetClientRect(hwnd_, &client);
            if (PtInRect(&client, p)) SetCursor(systemCursor(cursor_));
        }
    }

    void present(const Bitmap& frame) override {
        if (frame.empty()) return;
        win32::WindowDC dc(hwnd_);
        if (!dc) return;
        // The paint that a show posts still presents the frame again: under
        // Wine a window just shown may not be on the screen yet when this blit
        // reaches it, and only that paint puts the frame there.
        BitBlt(dc.get(), 0, 0, frame.width(), frame.height(), win32::pixelDC(frame), 0, 0, SRCCOPY);
    }

    void presentParts(const Bitmap& frame, const std::vector<Rect>& parts) override {
        if (frame.empty()) return;
        win32::WindowDC dc(hwnd_);
        if (!dc) return;
        // One source serves all parts; each part has the same coordinates in the frame and in the
        // client area, so nothing is shifted.
        const HDC source = win32::pixelDC(frame);
        for (const Rect& part : parts)
            BitBlt(dc.get(), part.left, part.top, part.width(), part.height(), source, part.left, part.top, SRCCOPY);
    }

    void bringToFront() override {
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus(hwnd_);
        SetForegroundWindow(hwnd_);
        raiseOwnedWindows();
    }

    Point clientToScreen(Point client) const override {
        POINT p{client.x, client.y};
        ClientToScreen(hwnd_, &p);
        return Point{p.x, p.y};
    }

    void movePointer(Point client) override {
        const Point screen = clientToScreen(client);
        SetCursorPos(screen.x, screen.y);
    }

    void watchPointerLeaving(bool wanted) override {
        leaveWanted_ = wanted;
        watchLeavingAsNeeded();
    }
    void close() override { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }
    uintptr_t nativeHandle() const override { return reinterpret_cast<uintptr_t>(hwnd_); }

    // Gives null for a null handle, and also for a window whose pointer is not yet set or has been
    // cleared again.
    static Win32NativeWindow* of(HWND hwnd) {
        return hwnd ? reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
    }

    void deliverWaitingHandoff() {
        if (handoff_.waiting()) win32::runKeepingExceptionsInside([&] { handoff_.deliverUnlessModal(events_); });
    }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // This is where a window first gets its object. Anything that comes earlier, such as
        // WM_GETMINMAXINFO, finds no pointer and gets default handling.
        if (msg == WM_NCCREATE) {
            auto* self = static_cast<Win32NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        Win32NativeWindow* self = of(hwnd);
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        return self->handle(msg, wParam, lParam);
    }

    // Windows keeps owned windows in front of their owner. Wine does not
    // always: after its owner is activated again (a dialog of the owned
    // window closes) or given another border, the owner may end up in front.
    // Once the message that moved it is done, the owned windows come in
    // front again.
    void raiseOwnedWindowsLater() { PostMessageW(hwnd_, kRaiseOwnedWindowsMessage, 0, 0); }
    void raiseOwnedWindows() {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM owner) -> BOOL {
                        if (GetWindow(w, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(w))
                    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(hwnd_));
    }

    void forget() {
        // Another window may have been registered since; only this window's own registration is
        // taken back.
        if (win32::mainWindowHandle() == hwnd_) win32::setMainWindowHandle(nullptr);
        hwnd_ = nullptr;
    }

    // Windows reports the pointer leaving only once asked, and asks anew
    // after each report; the next mouse move asks while it is wanted. Under
    // Wine a watched leave polls the pointer many times a second. The window
    // in front that covers the whole desktop cannot be left, short of a
    // window coming in front of it, which takes the activation (a window in
    // front that does not is the rare case left out): it watches only when
    // it is not both.
    void watchLeavingAsNeeded() {
        const bool needed = leaveWanted_ && !(active_ && coversDesktop_);
        if (needed == trackingLeave_) return;
        TRACKMOUSEEVENT t{};
        t.cbSize = sizeof t;
        t.dwFlags = needed ? TME_LEAVE : TME_LEAVE | TME_CANCEL;
        t.hwndTrack = hwnd_;
        const bool done = TrackMouseEvent(&t) != FALSE;
        trackingLeave_ = needed ? done : false;
    }

    bool coversDesktop() const {
        RECT r{};
        if (!GetWindowRect(hwnd_, &r)) return false;
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return r.left <= left && r.top <= top && r.right >= left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
               r.bottom >= top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }

    static bool shiftOf(WPARAM wParam) { return (wParam & MK_SHIFT) != 0; }

    void press(MouseButton button, WPARAM wParam, LPARAM lParam, bool doubleClick) {
        // With the capture, moves and the release still arrive when the pointer is dragged out of
        // the window.
        SetCapture(hwnd_);
        // These macros keep the sign, which captured drags need: a low word of 0xFFFB gives x =
        // -5, where LOWORD would give 65531.
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        win32::runKeepingExceptionsInside([&] {
            // The second press of a double click is reported as both, the double click first. If
            // onDoubleClick throws, onMouseDown is skipped, since both share one guarded call.
            if (doubleClick) events_.onDoubleClick();
            events_.onMouseDown(button, shiftOf(wParam), x, y);
        });
    }

    // In a button-up message wParam holds the buttons still down. Letting go of the left button
    // while the right is held leaves MK_RBUTTON set, so the capture stays until the right one is
    // released too.
    void release(MouseButton button, WPARAM wParam, LPARAM lParam) {
        // The capture ends with the last button, before the handler runs:
        // a release may open a menu.
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd_) ReleaseCapture();
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        win32::runKeepingExceptionsInside([&] { events_.onMouseUp(button, shiftOf(wParam), x, y); });
    }

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) {
        const HWND hwnd = hwnd_;
        switch (msg) {
            case WM_PAINT: {
                // Validate first: the frame is shown by present() in one blit,
                // and a failing paint must not ask to be painted again forever.
                PAINTSTRUCT ps;
                BeginPaint(hwnd, &ps);
                EndPaint(hwnd, &ps);
                win32::runKeepingExceptionsInside([&] { events_.onPaint(); });
                return 0;
            }
            case WM_ERASEBKGND: return 1;  // every frame covers the paint box
            case WM_ACTIVATE:
                active_ = LOWORD(wParam) != WA_INACTIVE;
                if (active_) raiseOwnedWindowsLater();
                watchLeavingAsNeeded();
                break;
            case WM_WINDOWPOSCHANGED: {
                const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
                coversDesktop_ = coversDesktop();
                watchLeavingAsNeeded();
                if (!(pos->flags & SWP_NOZORDER) || (pos->flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)))
                    raiseOwnedWindowsLater();
                break;
            }
            case kRaiseOwnedWindowsMessage: raiseOwnedWindows(); return 0;
            case WM_LBUTTONDOWN: press(MouseButton::Left, wParam, lParam, false); return 0;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK: press(MouseButton::Right, wParam, lParam, false); return 0;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONDBLCLK: press(MouseButton::Middle, wParam, lParam, false); return 0;
            case WM_LBUTTONDBLCLK: press(MouseButton::Left, wParam, lParam, true); return 0;
            case WM_LBUTTONUP: release(MouseButton::Left, wParam, lParam); return 0;
            case WM_RBUTTONUP: release(MouseButton::Right, wParam, lParam); return 0;
            case WM_MBUTTONUP: release(MouseButton::Middle, wParam, lParam); return 0;
            case WM_MOUSEMOVE: {
                const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
                watchLeavingAsNeeded();
                win32::runKeepingExceptionsInside([&] { events_.onMouseMove(shiftOf(wParam), x, y); });
                return 0;
            }
            case WM_MOUSELEAVE:
                trackingLeave_ = false;
                win32::runKeepingExceptionsInside([&] { events_.onMouseLeave(); });
                return 0;
            case WM_MOUSEWHEEL: {
                const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
                win32::runKeepingExceptionsInside([&] { events_.onMouseWheel(delta); });
                return 0;
            }
            case WM_KEYDOWN: {
                const int key = static_cast<int>(wParam);
                const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
                win32::runKeepingExceptionsInside([&] { events_.onKeyDown(key, shift, ctrl); });
                return 0;
            }
            case WM_SETCURSOR:
                if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd) {
                    SetCursor(systemCursor(cursor_));
                    return TRUE;
                }
                break;
            case WM_CLOSE: {
                bool destroy = false;
                win32::runKeepingExceptionsInside([&] { destroy = events_.onCloseRequest(); });
                if (destroy) DestroyWindow(hwnd);
                return 0;
            }
            case WM_DISPLAYCHANGE:
                win32::forgetMonitors();
                coversDesktop_ = coversDesktop();
                watchLeavingAsNeeded();
                break;
            case WM_DESTROY: PostQuitMessage(0); return 0;
            case WM_NCDESTROY: {
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                forget();
                return DefWindowProcW(hwnd, msg, wParam, lParam);
            }
            case WM_COPYDATA: {
                // The sender decides cbData; nothing beyond it is read here.
                const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                const uint8_t* data = nullptr;
                uint32_t count = 0;
                if (cds && cds->lpData) {
                    data = static_cast<const uint8_t*>(cds->lpData);
                    count = static_cast<uint32_t>(cds->cbData);
                }
                win32::runKeepingExceptionsInside([&] { handoff_.put(data, count); });
                PostMessageW(hwnd, win32::kWakeMainLoopMessage, 0, 0);
                return TRUE;
            }
            case win32::kWakeMainLoopMessage: return 0;
            default: break;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    WindowEvents& events_;
    CursorShape cursor_ = CursorShape::Cross;
    bool trackingLeave_ = false;
    bool leaveWanted_ = false;
    bool active_ = false, coversDesktop_ = false;
    win32::UniqueIcon bigIcon_, smallIcon_;
    WaitingHandoff handoff_;
};

}  // namespace

std::unique_ptr<NativeWindow> createNativeWindow(const std::string& className, const std::string& caption,
                                                 WindowEvents& events) {
    return std::make_unique<Win32NativeWindow>(className, caption, events);
}

void runMessageLoop() {
    MSG msg{};
    for (;;) {
        // The object is looked up anew on each turn because the last message may have destroyed
        // the window. The delivery stands before GetMessageW, which could otherwise block while a
        // hand-off waits.
        if (Win32NativeWindow* main = Win32NativeWindow::of(win32::mainWindowHandle())) main->deliverWaitingHandoff();
        // The result is 0 for WM_QUIT and -1 for an error; a plain test for non-zero would take -1
        // for a message.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        // A message the dialog has taken must not be translated and dispatched a second time.
        if (win32::dispatchToModelessDialog(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace platform
