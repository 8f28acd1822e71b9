#include "view/Nudge.h"

#include <cmath>

namespace view {

namespace {

int atLeastOnePixel(int from, int to, int steps) {
    if (steps > 0 && to <= from) return from + 1;
    if (steps < 0 && to >= from) return from - 1;
    return steps == 0 ? from : to;
}

}  // namespace

platform::Point nudgedPointer(const ViewState& view, platform::Point pointer, int stepsX, int stepsY) {
    // Aim at the middle of the target pixel: at a zoom of 1 or more the screen
    // pixel that holds it lies inside that pixel's block.
    const RealPoint here = screenToImage(view, pointer.x, pointer.y);
    const RealPoint target{std::floor(here.x) + stepsX + 0.5L, std::floor(here.y) + stepsY + 0.5L};
    const platform::Point there = imageToScreen(view, target);
    return {atLeastOnePixel(pointer.x, there.x, stepsX), atLeastOnePixel(pointer.y, there.y, stepsY)};
}

}  // namespace view
