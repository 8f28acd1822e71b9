#pragma once
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace platform {

// The monitors in the order the system lists them, bounds in virtual-screen
// coordinates.
std::vector<Rect> monitors();
// Their work areas (without the taskbar and docked bars), in the same order.
std::vector<Rect> monitorWorkAreas();

// Copies the screen rectangle source (virtual-screen coordinates) from the
// desktop window's device context into target, which already has
// source's size, at (0, 0), without scaling.
void copyScreen(const Rect& source, Bitmap& target);

}  // namespace platform
