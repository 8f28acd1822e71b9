#pragma once
// Placing the pointer from the keyboard: the arrow keys move it by whole
// image pixels at the current zoom.
#include "platform/Geometry.h"
#include "view/Viewport.h"

namespace view {

constexpr int kNudgeStep = 1;       // image pixels per arrow key
constexpr int kLargeNudgeStep = 10; // with Shift

// The paint-box pixel over the middle of the picture pixel stepsX, stepsY
// pixels away from the one under the pointer; at least one screen pixel away
// in each direction that moves, so that a zoom below 1 still moves it.
platform::Point nudgedPointer(const ViewState& view, platform::Point pointer, int stepsX, int stepsY);

}  // namespace view
