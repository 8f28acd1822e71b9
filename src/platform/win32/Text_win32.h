#pragma once
// Conversions at the edge of the win32 backend: the portable code speaks
// UTF-8, Windows speaks UTF-16.
#include <string>

namespace win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
std::wstring applicationTitleW();

}  // namespace win32
