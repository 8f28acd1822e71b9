// win32 backend: ansiToUtf8, utf8ToAnsi, utf8ToAnsiExactly (the system's
// ANSI code page).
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

std::optional<std::string> utf8ToAnsiExactly(const std::string& utf8) {
    // A UTF-8 code page holds everything, and takes neither the flag nor the
    // question about the default character.
    if (GetACP() == CP_UTF8) return utf8ToAnsi(utf8);
    const std::wstring wide = win32::widen(utf8);
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, nullptr, &usedDefault) != n ||
        usedDefault)
        return std::nullopt;
    return out;
}

}  // namespace platform
