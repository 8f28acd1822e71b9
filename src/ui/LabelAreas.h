#pragma once
// Where the axes' value labels were last drawn on the view: where a click
// edits a value and the pointer shows the text cursor. A label the last
// redraw left out keeps the place it was last drawn at.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace ui {

enum class Axis : uint8_t { x, y };

// The labels one overlay pass drew on the view, per axis and end.
struct DrawnLabels {
    std::array<std::array<std::optional<platform::Rect>, 2>, 2> at;  // [axis][end]
    std::vector<platform::Rect> pointValues;  // the texts of the marked and the live point
};

class LabelAreas {
public:
    const platform::Rect& area(Axis axis, uint8_t end) const { return areas_[index(axis)][end == 0 ? 0 : 1]; }
    void setArea(Axis axis, uint8_t end, const platform::Rect& r) { areas_[index(axis)][end == 0 ? 0 : 1] = r; }
    void takeDrawn(const DrawnLabels& drawn) {
        for (size_t a = 0; a < 2; ++a)
            for (size_t end = 0; end < 2; ++end)
                if (drawn.at[a][end]) areas_[a][end] = *drawn.at[a][end];
    }
    // Edges included.
    bool contains(Axis axis, uint8_t end, int x, int y) const {
        const platform::Rect& r = area(axis, end);
        return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
    }
    bool containsAny(int x, int y) const {
        for (Axis a : {Axis::x, Axis::y})
            for (uint8_t end = 0; end < 2; ++end)
                if (contains(a, end, x, y)) return true;
        return false;
    }

private:
    static size_t index(Axis axis) { return axis == Axis::x ? 0 : 1; }
    std::array<std::array<platform::Rect, 2>, 2> areas_{};
};

}  // namespace ui
