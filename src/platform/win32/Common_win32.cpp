// win32 backend: error texts, the callback guard, shared handles.
#include "platform/win32/Common_win32.h"

#include <iterator>

#include "platform/Dialogs.h"
#include "platform/win32/ResourceIds_win32.h"
#include "platform/win32/Text_win32.h"

namespace win32 {

namespace {
// Keeps the process-wide window handles and turns system error codes into messages and exceptions.
// Failed calls go through throwLastError, which adds the system's text to the caller's; what
// escapes a callback ends in an error box instead. The main window's handle is just stored here,
// so whoever sets it must also clear it when the window goes.
HWND theMainWindow = nullptr;
}

std::string systemErrorText(DWORD code) {
    wchar_t buffer[1024] = {};
    // No arguments are passed, so placeholders such as %1 must be left in the text as they are.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                             static_cast<DWORD>(std::size(buffer)), nullptr);
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' ' || buffer[n - 1] == L'\t'))
        --n;
    if (n == 0) return "System error " + std::to_string(code) + ".";
    return narrow(std::wstring(buffer, n));
}

void throwLastError(const std::string& what) {
    // The code is read first, because the calls that build the message may overwrite it.
    const DWORD code = GetLastError();
    throw std::runtime_error(what + ". " + systemErrorText(code));
}

void reportCallbackFailure(const std::exception* failure) noexcept {
    try {
        platform::showStandardError(failure ? failure->what() : "Unknown failure");
    } catch (...) {
        // Nothing is left that could show it; the next event goes on.
    }
}

HWND mainWindowHandle() { return theMainWindow; }
void setMainWindowHandle(HWND window) { theMainWindow = window; }

HINSTANCE moduleInstance() { return GetModuleHandleW(nullptr); }

HWND utilityWindow() {
    // Made on the first call and owned by the thread that makes it. If the lambda throws, the
    // static stays uninitialised and the next call tries again; the class may then be registered
    // already, which is why that error is accepted.
    static HWND window = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = moduleInstance();
        wc.lpszClassName = L"VelmoraUtilityWindow";
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throwLastError("Cannot register the utility window class");
        const HWND w = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       moduleInstance(), nullptr);
        if (!w) throwLastError("Cannot create the utility window");
        return w;
    }();
    return window;
}

HICON loadProgramIcon(int width, int height) {
    // Loaded without LR_SHARED, so each call makes a new icon that the caller has to destroy.
    return static_cast<HICON>(LoadImageW(moduleInstance(), MAKEINTRESOURCEW(VELMORA_IDI_PROGRAM), IMAGE_ICON, width,
                                         height, LR_DEFAULTCOLOR));
}

}  // namespace win32
