#pragma once
// Helpers of the backend tests: message pumping with a deadline, and a
// window event sink that records what arrives.
#include "platform/Window.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace backend_test {

// Dispatches messages until done() or the deadline; true when done.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
}

struct RecordingEvents : platform::WindowEvents {
    const platform::Bitmap* frame = nullptr;  // presented on every paint
    platform::NativeWindow* window = nullptr;
    bool allowClose = false;
    int closeRequests = 0;
    std::vector<std::vector<uint8_t>> copies;
    std::vector<platform::Point> moves;  // client coordinates

    void onPaint() override {
        if (window && frame) window->present(*frame);
    }
    void onMouseDown(platform::MouseButton, bool, int, int) override {}
    void onMouseMove(bool, int x, int y) override { moves.push_back({x, y}); }
    void onMouseLeave() override {}
    void onMouseUp(platform::MouseButton, bool, int, int) override {}
    void onDoubleClick() override {}
    void onMouseWheel(int) override {}
    void onKeyDown(int, bool, bool) override {}
    bool onCloseRequest() override {
        ++closeRequests;
        return allowClose;
    }
    void onCopyData(const uint8_t* data, uint32_t count) override { copies.emplace_back(data, data + count); }
};

inline void fill(platform::Bitmap& b, uint32_t colour) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.at(x, y) = colour;
}

// Every pixel has the colour (the pad byte is GDI's and not compared).
inline bool allPixels(const platform::Bitmap& b, uint32_t colour) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.at(x, y) & 0xFFFFFF) != colour) return false;
    return true;
}

}  // namespace backend_test
