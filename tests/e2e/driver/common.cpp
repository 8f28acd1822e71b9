/*
 * Deadlines on the system's millisecond tick count, the conversion from UTF-16 to UTF-8, and
 * parsers that refuse a text with anything left over after the number.
 */
#include "common.h"

#include <cstdlib>
#include <cwchar>

namespace e2e {

DWORD deadlineAfter(double seconds) { return GetTickCount() + static_cast<DWORD>(seconds * 1000); }
// The signed difference keeps this right when the 32-bit tick count wraps to 0 before the
// deadline.
bool passed(DWORD deadline) { return static_cast<LONG>(GetTickCount() - deadline) > 0; }

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

bool parseInt(const wchar_t* text, long& out) {
    wchar_t* end = nullptr;
    // Base 0 also takes hex and octal: 0x10 is 16, 010 is 8.
    out = std::wcstol(text, &end, 0);
    return end != text && *end == 0;
}

bool parseColour(const wchar_t* text, uint32_t& out) {
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(text, &end, 16);
    if (end == text || *end != 0 || std::wcslen(text) != 6) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace e2e
