#pragma once
#include <cstdint>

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

}  // namespace ui
