#pragma once
// Following a curve from one click: the stroke colour is taken at the
// click, and the stroke is followed both ways from there, stepping along its
// tangent and re-centring on it at each step, across crossings with other
// colours and across gaps (dashes, markers drawn over it), until it ends,
// leaves the picture, or comes back onto itself.
#include <cstdint>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/WorkHooks.h"

namespace trace {

struct TraceSettings {
    double step = 2.0;      // image pixels between the centre points followed
    double maxGap = 8.0;    // longest run without the stroke's colour that is bridged
};

struct TracedCurve {
    std::vector<RealPoint> path;  // centre points in path order, sub-pixel, image coordinates
    bool closed = false;          // the path came back to where it started (a circle)
    bool cancelled = false;       // stopped by the caller: path is empty
    uint32_t colour = 0;          // the stroke colour taken at the click
};

// Nothing (an empty path) when there is no stroke at the click.
TracedCurve traceCurve(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks = {},
                       const TraceSettings& settings = {});

// One point every `step` of arc length along the path (both ends included;
// the last interval may be shorter), in X order when the curve is a function
// of X, else in path order. A closed path also returns to its first point.
std::vector<RealPoint> resampleCurve(const TracedCurve& curve, double step);

}  // namespace trace
