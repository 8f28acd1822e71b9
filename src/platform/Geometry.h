#pragma once
#include <climits>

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

    // Placement speaks of a corner and a size. The numbers may come from a
    // file: an edge or a size beyond an int stops at the int's end instead
    // of wrapping.
    static constexpr Rect withSize(int left, int top, int width, int height) {
        return {left, top, clampedInt(static_cast<long long>(left) + width),
                clampedInt(static_cast<long long>(top) + height)};
    }
    constexpr int width() const { return clampedInt(static_cast<long long>(right) - left); }
    constexpr int height() const { return clampedInt(static_cast<long long>(bottom) - top); }
    static constexpr int clampedInt(long long v) {
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
