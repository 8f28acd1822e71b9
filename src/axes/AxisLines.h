#pragma once
// The long straight lines of a (straightened) chart and the charts they
// frame. A line is found along rows (horizontal) or, on the transposed map,
// along columns (vertical); its position is the ink-weighted middle across
// it, in map coordinates (integers on pixel corners).
#include <vector>

#include "axes/InkMap.h"
#include "platform/Geometry.h"

namespace axes {

inline constexpr int kLineInk = 96;       // darkness a line pixel has at least
inline constexpr int kMinLineLength = 60; // pixels

struct AxisLine {
    bool horizontal = true;
    double position = 0;  // y of a horizontal line, x of a vertical one: its centre line
    double thickness = 0; // pixels
    int from = 0, to = 0; // extent along it: first pixel, one past the last
    int length() const { return to - from; }
};

// Lines of at least minLength along rows (horizontal = true) of the map;
// for vertical lines pass the transposed map and horizontal = false (the
// result is then in the untransposed map's coordinates).
std::vector<AxisLine> findLines(const InkMap& map, bool horizontal, int minLength = kMinLineLength);

// A chart: the region a horizontal and a vertical line meeting at a corner
// or crossing span, merged with every such region it overlaps.
struct ChartRegion {
    platform::Rect bounds;  // map pixels
    long long area() const { return (long long)bounds.width() * bounds.height(); }
};

std::vector<ChartRegion> findCharts(const std::vector<AxisLine>& horizontal, const std::vector<AxisLine>& vertical);

// The chart under the point, else the largest; null when there is none.
const ChartRegion* chooseChart(const std::vector<ChartRegion>& charts, double x, double y);

}  // namespace axes
