#pragma once
// The tick marks along an axis line: short strokes across it on either
// side, each at its ink-weighted centre line (sub-pixel). Lines that cross
// or end on the axis (a frame's side, the other axis, grid lines) count as
// ticks too: a tick at a frame's corner hides in the frame.
#include <vector>

#include "axes/AxisLines.h"
#include "axes/InkMap.h"

namespace axes {

struct TickMark {
    double position = 0;  // along the axis, map coordinates
    int length = 0;       // pixels beyond the line (the longer side)
    bool onLine = false;  // a line across the axis
    bool precise = true;  // its rows agree on its centre line
    double ink = 0;       // summed over the rows its centre line is taken from
};

// The first row of ticks beyond the line on one side (-1: above, 1:
// below), `map` oriented as for findTicks: the row right beside a line
// with a sharp edge, else one further, beyond its blurred edge.
int tickStartRow(const InkMap& map, const AxisLine& line, int side);

// `map` is oriented so that `line` runs along its rows; `crossing` are the
// lines across it (their position is along the axis).
std::vector<TickMark> findTicks(const InkMap& map, const AxisLine& line, const std::vector<AxisLine>& crossing);

}  // namespace axes
