#pragma once
// Text encodings. UTF-8 is the program's own; UTF-16 travels in WM_COPYDATA
// and the font block; the system's ANSI code page holds axis symbols, units
// and 8-bit file texts.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Portable and exact; ill-formed input becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

// UTF-16 as bytes, two a code unit: little-endian as Windows keeps it
// (WM_COPYDATA, the font block), big-endian only where a byte-order mark
// says so.
std::vector<uint8_t> utf16Bytes(std::u16string_view utf16, std::endian order = std::endian::little);
// The code units of size / 2 byte pairs; an odd last byte is left out.
std::u16string utf16FromBytes(const uint8_t* bytes, size_t size, std::endian order = std::endian::little);

// Backend: the system's conversions, characters the code page cannot hold
// replaced as the system replaces them.
std::string ansiToUtf8(const std::string& ansi);
std::string utf8ToAnsi(const std::string& utf8);
// Backend: the text in the ANSI code page when the code page holds each of
// its characters as itself (no best fit, no default character), else none.
std::optional<std::string> utf8ToAnsiExactly(const std::string& utf8);

}  // namespace platform
