/*
 * Converts text between UTF-8 and UTF-16 through the Windows calls. The application's title takes
 * both ways: the path comes from Windows as UTF-16, goes to the portable code as UTF-8, and its
 * result is widened again.
 */
#include "platform/win32/Text_win32.h"

#include <windows.h>

#include "platform/AppTitle.h"

namespace win32 {

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // Without an output buffer the call only returns the length needed; with an explicit byte
    // count, that length includes no terminator.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring applicationTitleW() {
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    return widen(platform::titleFromExecutablePath(narrow(path)));
}

}  // namespace win32
