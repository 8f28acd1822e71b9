#pragma once
// Where a window goes whose place was kept in a file, which may come from
// another desktop (a monitor since unplugged, another resolution) or from
// anyone's hand.
#include <vector>

#include "platform/Geometry.h"

namespace platform {

// Of a window's caption (its top kCaptionPartHeight rows), at least this much
// must lie on one work area for the user to reach it and drag the window.
inline constexpr int kCaptionPartWidth = 100;
inline constexpr int kCaptionPartHeight = 50;

// Portable. stored itself when its caption is reachable so; else its size,
// no larger than the work area, centred on the work area of the monitor
// that holds most of owner (the first work area when none does).
// workAreas: one per monitor, as monitorWorkAreas() gives them.
Rect reachablePlacement(const Rect& stored, const std::vector<Rect>& workAreas, const Rect& owner);

}  // namespace platform
