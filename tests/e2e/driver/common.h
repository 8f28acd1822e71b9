// Small helpers every part of the driver uses: deadlines, polling, text
// conversion and argument parsing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace e2e {

DWORD deadlineAfter(double seconds);
bool passed(DWORD deadline);

// Polls pred until it holds (0) or the time is up (1).
template <class Pred>
int waitUntil(double seconds, Pred pred) {
    const DWORD deadline = deadlineAfter(seconds);
    for (;;) {
        if (pred()) return 0;
        if (passed(deadline)) return 1;
        Sleep(30);
    }
}

std::string utf8(const std::wstring& w);
bool parseInt(const wchar_t* text, long& out);
bool parseColour(const wchar_t* text, uint32_t& out);  // RRGGBB

}  // namespace e2e
