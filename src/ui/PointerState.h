#pragma once
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "view/Viewport.h"

namespace ui {

// What a left press, a drag and a release of the pointer do next; one byte,
// with fixed numbers.
enum class PointerState : uint8_t {
    idle = 0,
    markXAxis = 1,  // the next press starts drawing the X axis
    markYAxis = 2,
    drawXAxis = 3,  // the X axis follows the drag until the release
    drawYAxis = 4,
    cropStart = 5,  // the next press starts the crop rectangle
    cropDrag = 6,
    skipClick = 7,  // a chart file dialog has just closed: the next press or release only ends this state
};

// The pointer over the paint box, and what its buttons do next.
struct PointerTracking {
    PointerState state = PointerState::idle;
    platform::Point cursor;  // the last position, paint-box pixels; written only by moves
    bool inside = false;     // over the paint box since the last move
    // The arrow keys' moves of the system pointer since the mouse last
    // moved it: where the first key found it, then each key's target
    // (paint-box pixels).
    std::vector<platform::Point> nudges;
    bool moved = false;         // since the last press of any button
    bool panning = false;       // the right button is held
    platform::Point panAnchor;  // the position of the last pan step
    platform::Rect cropRect;    // image pixels; left/top where the press was, never normalised
    view::WheelAccumulator wheel;
};

}  // namespace ui
