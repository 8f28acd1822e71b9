// win32 backend: ansiToUtf8, utf8ToAnsi (the system's ANSI code page).
#include <windows.h>

#include "platform/Strings.h"
#include "platform/win32/Text_win32.h"

namespace platform {

std::string ansiToUtf8(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return win32::narrow(wide);
}

std::string utf8ToAnsi(const std::string& utf8) {
    const std::wstring wide = win32::widen(utf8);
    if (wide.empty()) return {};
    // No flags and no default character: the system replaces what the code
    // page cannot hold as it always does (best fit, else '?').
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace platform
