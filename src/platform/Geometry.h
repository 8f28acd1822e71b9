#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle by its edges. Drawing and placement take right and bottom as
// the first column and row outside it (width = right - left); the hit test
// of an axis end's value label counts them in. Windows and monitors lie in
// virtual-screen pixels: the primary monitor's top-left corner is (0, 0),
// others may be negative. The label bounds of a chart file are stored as
// these four 32-bit values.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Placement speaks of a corner and a size.
    static constexpr Rect withSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
