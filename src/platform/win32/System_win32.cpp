// win32 backend: copyBitmapToClipboard, writeMachineRegistryString,
// shellOpen, systemFolder.
#include <windows.h>
#include <shellapi.h>

#include <stdexcept>

#include "platform/System.h"
#include "platform/win32/Com_win32.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Puts a picture on the clipboard, writes machine-wide registry strings, opens files through the
// shell and finds the system folder. For the picture, the pixels first go into a separate screen
// bitmap; a ClipboardSession then keeps the clipboard open, and its destructor closes it on every
// way out, exceptions included. Failures surface differently: copying throws, the registry write
// returns false, systemFolder returns an empty string, and shellOpen does not report whether the
// launch worked.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};

// A screen-compatible bitmap holding a copy of the pixels: what CF_BITMAP
// readers expect, independent of our DIB section's lifetime.
win32::UniqueBitmap screenBitmapOf(const Bitmap& bitmap) {
    win32::WindowDC screen(nullptr);
    if (!screen) win32::throwLastError("Cannot get the screen's device context");
    win32::UniqueBitmap copy(CreateCompatibleBitmap(screen.get(), bitmap.width(), bitmap.height()));
    if (!copy) win32::throwLastError("Cannot make a copy of the picture for the clipboard");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bitmap.width();
    // The negative height says that the first row in memory is the top one; a positive height
    // would turn the picture upside down.
    info.bmiHeader.biHeight = -bitmap.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Converts the 32-bit pixels to the screen bitmap's own format. The result is the number of
    // rows copied, so 0 means failure.
    if (SetDIBits(screen.get(), copy.get(), 0, static_cast<UINT>(bitmap.height()), bitmap.pixels(), &info,
                  DIB_RGB_COLORS) == 0)
        win32::throwLastError("Cannot make a copy of the picture for the clipboard");
    return copy;
}

}  // namespace

void copyBitmapToClipboard(const Bitmap& bitmap) {
    win32::UniqueBitmap copy;
    // Done before the clipboard is opened, so that a failure here leaves its old contents in
    // place.
    if (!bitmap.empty()) copy = screenBitmapOf(bitmap);
    ClipboardSession clipboard(win32::utilityWindow());
    if (!clipboard.open()) throw std::runtime_error("Cannot open clipboard");
    if (!EmptyClipboard()) win32::throwLastError("Cannot empty the clipboard");
    // An empty bitmap therefore just clears the clipboard.
    if (!copy) return;
    if (!SetClipboardData(CF_BITMAP, copy.get())) win32::throwLastError("Cannot put the picture on the clipboard");
    copy.release();  // the clipboard owns it now
}

// Writing under HKEY_LOCAL_MACHINE normally takes administrator rights, so a refusal is an
// ordinary outcome. The key is created if it is missing, and an empty name addresses its default
// value.
bool writeMachineRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, win32::widen(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    win32::UniqueKey owned(opened);
    const std::wstring wideName = win32::widen(name);
    const std::wstring wideValue = win32::widen(value);
    const DWORD bytes = static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(owned.get(), wideName.empty() ? nullptr : wideName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wideValue.c_str()), bytes) == ERROR_SUCCESS;
}

void shellOpen(const std::string& file, const std::string& parameters, bool hidden) {
    win32::ComScope com;  // for the shell's verbs
    const std::wstring wideParameters = win32::widen(parameters);
    ShellExecuteW(nullptr, L"open", win32::widen(file).c_str(), wideParameters.empty() ? nullptr : wideParameters.c_str(),
                  L"", hidden ? SW_HIDE : SW_SHOWNORMAL);
}

std::string systemFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    // On success n leaves out the terminator. If the buffer is too small, n is the size needed
    // instead, so a value above MAX_PATH means there is no path to read.
    if (n == 0 || n > MAX_PATH) return {};
    std::wstring folder(buffer, n);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return win32::narrow(folder);
}

}  // namespace platform
