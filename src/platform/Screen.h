#pragma once
#include <optional>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace platform {

// The monitors in the order the system lists them, bounds in virtual-screen
// coordinates.
std::vector<Rect> monitors();
// The same monitors' work areas: their bounds less the taskbar and the
// other bars docked at their edges.
std::vector<Rect> workAreas();
// The work area of the monitor that holds the point, else of the one
// nearest to it; the point's own position when there is no monitor (portable).
Rect workAreaAt(Point screen);
// r moved the least to lie inside area, and cut to its size where larger
// (portable).
Rect keptInside(const Rect& r, const Rect& area);

// Copies the screen rectangle source (virtual-screen coordinates) from the
// desktop window's device context into target, which already has
// source's size, at (0, 0), without scaling.
void copyScreen(const Rect& source, Bitmap& target);

}  // namespace platform
