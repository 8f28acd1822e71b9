#pragma once
// What the win32 backend's files share: the system's error texts, the
// guard every native callback runs its work in, the main window's handle
// (owner of the dialogs) and the program icon.
#include <windows.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace win32 {

// The system's text for an error code, UTF-8, without the trailing line
// break FormatMessage adds ("The system cannot find the path specified.").
std::string systemErrorText(DWORD code);

// The codes a write gets on a full disk: the volume's, or the handle's (a
// quota, a network share).
inline bool isDiskFullError(DWORD code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }

// A std::runtime_error "<what>. <system text of GetLastError()>".
[[noreturn]] void throwLastError(const std::string& what);

// The last line of defence of a native callback: the UI's handlers catch
// their own failures, so anything arriving here is shown in the standard
// error box and the program goes on. Never lets an exception out.
void reportCallbackFailure(const std::exception* failure) noexcept;

template <typename F>
void runKeepingExceptionsInside(F&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        reportCallbackFailure(&e);
    } catch (...) {
        reportCallbackFailure(nullptr);
    }
}

// The main window while it exists (null otherwise): owner of the dialogs,
// the window a modal loop disables.
HWND mainWindowHandle();
void setMainWindowHandle(HWND window);

HINSTANCE moduleInstance();

// The monitor list is kept between calls of platform::monitors(); the main
// window drops it when the displays change (WM_DISPLAYCHANGE reaches every
// top-level window, shown or hidden).
void forgetMonitors();

// A hidden message-only window that lives as long as the process: the
// window of the timers and the clipboard owner.
HWND utilityWindow();

// The program icon from the resources at the given size, or null when the
// module has none (the backend tests).
HICON loadProgramIcon(int width, int height);

}  // namespace win32
