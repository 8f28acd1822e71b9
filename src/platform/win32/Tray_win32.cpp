// win32 backend: createTrayIcon.
//
// The icon's messages go to a hidden top-level window of its own (a
// message-only window would miss the TaskbarCreated broadcast after the
// shell restarts, when the icon must be added again).
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "platform/Tray.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
// The shell knows the icon by window and id together, so adding and deleting must use the same
// pair, which iconData() supplies.
constexpr UINT kIconId = 1;
const wchar_t kTrayWindowClass[] = L"VelmoraTrayWindow";

class Win32TrayIcon : public TrayIcon {
public:
    // The order matters: the window must exist before add() can name it as the receiver of the
    // icon's messages, and the icon and tooltip must be ready because add() reads them from the
    // members. The owner and the menu are kept by reference and must outlive this object.
    Win32TrayIcon(NativeWindow& owner, const std::string& tooltip, MenuItem& menu, std::function<void()> onDoubleClick)
        : owner_(owner), menu_(menu), onDoubleClick_(std::move(onDoubleClick)),
          taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Win32TrayIcon::procedure;
        wc.hInstance = win32::moduleInstance();
        wc.lpszClassName = kTrayWindowClass;
        // A second icon in the same process finds the class already registered and simply uses it.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            win32::throwLastError("Cannot register the tray window class");
        window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, kTrayWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      win32::moduleInstance(), nullptr));
        if (!window_) win32::throwLastError("Cannot create the tray window");
        // Messages sent during CreateWindowExW come before this pointer is set, and procedure()
        // gives them default handling.
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        icon_.reset(win32::loadProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
        tooltip_ = win32::widen(tooltip);
        add();
    }

    ~Win32TrayIcon() override {
        // The body runs before the members are destroyed, so the shell drops the icon while its
        // window handle is still held. Clearing the pointer afterwards keeps later messages away
        // from an object that is going.
        NOTIFYICONDATAW data = iconData();
        Shell_NotifyIconW(NIM_DELETE, &data);
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    }

private:
    NOTIFYICONDATAW iconData() const {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = window_.get();
        data.uID = kIconId;
        return data;
    }

    // Runs at construction and again after each TaskbarCreated broadcast, so it builds everything
    // from members and needs nothing from the constructor's arguments.
    void add() {
        NOTIFYICONDATAW data = iconData();
        data.uFlags = NIF_MESSAGE | NIF_TIP | (icon_ ? NIF_ICON : 0);
        data.uCallbackMessage = kTrayMessage;
        data.hIcon = icon_.get();
        // The structure starts zeroed and the last element is never written, so a tooltip that is
        // too long is cut but still terminated.
        wcsncpy(data.szTip, tooltip_.c_str(), std::size(data.szTip) - 1);
        Shell_NotifyIconW(NIM_ADD, &data);
    }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Win32TrayIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        // RegisterWindowMessageW returns 0 on failure; without the second test every WM_NULL would
        // then count as a taskbar restart.
        if (msg == self->taskbarCreated_ && msg != 0) {
            self->add();
            return 0;
        }
        if (msg == kTrayMessage) {
            // Handlers may end the program and destroy this object: nothing
            // of self is touched after them.
            switch (LOWORD(lParam)) {
                case WM_RBUTTONUP: {
                    // Both references are taken out of self first, so the lambda captures locals
                    // and not the object.
                    NativeWindow& owner = self->owner_;
                    MenuItem& menu = self->menu_;
                    win32::runKeepingExceptionsInside([&] { popupMenu(owner, menu, cursorScreenPosition()); });
                    break;
                }
                case WM_LBUTTONDBLCLK: {
                    // A copy, because the stored function would be destroyed while still running
                    // if the handler destroyed this icon.
                    const std::function<void()> handler = self->onDoubleClick_;
                    if (handler) win32::runKeepingExceptionsInside(handler);
                    break;
                }
                default: break;
            }
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    NativeWindow& owner_;
    MenuItem& menu_;
    std::function<void()> onDoubleClick_;
    UINT taskbarCreated_;
    std::wstring tooltip_;
    win32::UniqueWindow window_;
    win32::UniqueIcon icon_;
};

}  // namespace

std::unique_ptr<TrayIcon> createTrayIcon(NativeWindow& owner, const std::string& tooltip, MenuItem& menu,
                                         std::function<void()> onDoubleClick) {
    return std::make_unique<Win32TrayIcon>(owner, tooltip, menu, std::move(onDoubleClick));
}

}  // namespace platform
