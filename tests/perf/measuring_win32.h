#pragma once
// What the Windows measuring programs (tests/perf, tests/wine/*_timing)
// share: a clock, the median of rounds, and running the thread's messages
// until a window is ready.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace measuring {

inline double seconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

inline double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

inline void runUntilIdle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

template <class Done>
void runUntil(Done done, double timeoutSeconds) {
    const double end = seconds() + timeoutSeconds;
    while (!done()) {
        if (seconds() > end) throw std::runtime_error("timed out waiting for the window");
        runUntilIdle();
        Sleep(10);
    }
}

}  // namespace measuring
