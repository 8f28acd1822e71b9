#pragma once
// Following a curve from one click: the stroke colour is taken at the
// click, and the stroke is followed both ways from there, stepping along its
// tangent and re-centring on it at each step, across crossings with other
// colours and across gaps (dashes, markers or labels drawn over it), until
// it ends, reaches the plot's frame or the picture's edge, or comes back
// onto itself. Each end says why it is there, so that a caller can tell the
// user and continue the trace from a further click.
#include <cstdint>
#include <string>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/WorkHooks.h"

namespace trace {

struct TraceSettings {
    double step = 2.0;  // image pixels between the centre points followed
    // The longest run without the stroke's colour bridged while the curve's
    // own gaps are not known; once gaps have been bridged, a gap up to
    // kGapGrowth times the longest of them is bridged too (a dash pattern).
    double maxGap = 16.0;
    size_t maxPoints = 100000;  // of one trace, both ways together
};
inline constexpr double kGapGrowth = 1.5;

// Why one end of a trace is where it is.
enum class TraceStop : uint8_t {
    strokeEnds,    // the stroke ends or is lost there (nothing of its colour ahead)
    frame,         // the plot's frame or an axis line
    pictureEdge,   // the edge of the picture
    otherLine,     // a straight line of another colour (a grid line) runs on from there
    closed,        // the curve came round to its start
    metItself,     // the path ran onto a part of itself
    pointLimit,    // TraceSettings::maxPoints reached
};

struct TraceEnd {
    TraceStop reason = TraceStop::strokeEnds;
    RealPoint where;  // the last centre point on that side, image coordinates
};

struct TracedCurve {
    // Centre points in path order, sub-pixel, image coordinates. A curve
    // continued from further clicks holds several pieces, one after another
    // in X order: pieceStarts tells where each begins (the first at 0).
    std::vector<RealPoint> path;
    std::vector<size_t> pieceStarts;
    bool closed = false;      // the path came back to where it started (a circle)
    bool cancelled = false;   // stopped by the caller: path is empty
    uint32_t colour = 0;      // the stroke colour taken at the click
    uint32_t background = 0;  // and the background it lay on
    // The two ends of the path, path.front() first. Of a continued curve,
    // the outer ends of its first and last pieces.
    TraceEnd ends[2];
};

// Nothing (an empty path) when there is no stroke at the click. A click
// near a curve takes the nearest stroke that is not a frame or grid line;
// such a line is traced only when the click is on it.
TracedCurve traceCurve(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks = {},
                       const TraceSettings& settings = {});

// Continues `previous` from a further click on the same curve (Shift +
// click where it stopped): the stroke at the click, of the previous
// trace's colour, traced as above and joined to it as one more piece, the
// pieces in X order, without the part the previous trace already holds.
// The result is `previous` unchanged, but for `cancelled`, when nothing of
// its colour is at the click or the new piece adds nothing.
TracedCurve continueTrace(const platform::Bitmap& picture, const TracedCurve& previous, RealPoint click,
                          const WorkHooks& hooks = {}, const TraceSettings& settings = {});

// Whether one end of the trace stopped short of where a curve may end: not
// at the frame, the picture's edge or round to itself.
bool stoppedEarly(const TraceEnd& end);

// What a help line can say about an end that stopped early, e.g. "The
// trace stopped at (412, 208): the curve could not be followed further."
// (the pixel the end lies in); empty for an end that did not.
std::string describeStop(const TraceEnd& end);

// One point every `step` of arc length along each piece of the path (both
// ends included; the last interval may be shorter), in X order when the
// curve is a function of X, else in path order. A closed path also returns
// to its first point.
std::vector<RealPoint> resampleCurve(const TracedCurve& curve, double step);

}  // namespace trace
