#pragma once
// Text encodings. UTF-8 is the program's own; UTF-16 travels in WM_COPYDATA
// and the font block; the system's ANSI code page holds axis symbols, units
// and 8-bit file texts.
#include <optional>
#include <string>

namespace platform {

// Portable and exact; ill-formed input becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

// Backend: the system's conversions, characters the code page cannot hold
// replaced as the system replaces them.
std::string ansiToUtf8(const std::string& ansi);
std::string utf8ToAnsi(const std::string& utf8);
// Backend: the text in the ANSI code page when the code page holds each of
// its characters as itself (no best fit, no default character), else none.
std::optional<std::string> utf8ToAnsiExactly(const std::string& utf8);

}  // namespace platform
