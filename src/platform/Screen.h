#pragma once
#include <optional>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace platform {

// The monitors in the order the system lists them, bounds in virtual-screen
// coordinates.
std::vector<Rect> monitors();
// Their work areas (without the taskbar and docked bars), in the same order.
std::vector<Rect> monitorWorkAreas();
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

// Portable. A new bitmap of source's size holding the screen there, for a
// source within the virtual screen (a monitor's bounds). Its memory is not
// cleared first, since the copy writes every pixel: clearing a 3840 x 2160
// picture costs about 12 ms under Wine.
Bitmap copyOfScreen(const Rect& source);

}  // namespace platform
