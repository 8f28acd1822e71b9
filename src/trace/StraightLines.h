#pragma once
// The long horizontal and vertical lines of a picture: a plot's frame and
// axes, its grid, a legend's box. A tracer must neither follow them nor be
// taken onto them; a marker search keeps to the area they enclose.
//
// A line is a run of pixels that stand out from the background (or two
// faint ones side by side across it), at least minLength() long (gaps of
// up to kMaxGap pixels bridged, so that a dotted grid line counts),
// together with the runs on the neighbouring rows (or columns) that
// overlap it: its extent and thickness.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/WorkHooks.h"

namespace trace {

struct StraightLine {
    bool horizontal = true;
    // Along the line: first..last pixel index (inclusive); across it: the
    // first..last row (or column) it covers.
    int from = 0, to = 0, across0 = 0, across1 = 0;
    uint32_t colour = 0;  // the average of its strongest row (or column)
    // Far from the background, grey and solid, as frames and axes are drawn
    // (black, dark grey); a light or dotted grid line and a coloured curve
    // are not.
    bool strong = false;

    double length() const { return to - from + 1; }
};

class StraightLines {
public:
    StraightLines() = default;

    // The lines of one pass over the pixels, in two sets: `lines` from
    // minLength() of the picture's extent on (frames, axes, grids) and
    // `shorter` from `shortest` pixels on (a legend's box needs less).
    // Polls the hooks every few rows; `cancelled` tells whether it was asked
    // to stop (then both are empty).
    struct Found;
    static Found find(const platform::Bitmap& picture, uint32_t background, const WorkHooks& hooks, bool& cancelled,
                      int shortest);

    static StraightLines from(std::vector<StraightLine> lines) {
        StraightLines l;
        l.lines_ = std::move(lines);
        return l;
    }

    const std::vector<StraightLine>& lines() const { return lines_; }

    static constexpr int kMaxGap = 3;
    static constexpr float kMinContrast = 48.f;   // from the background, 8-bit RGB units
    // A thin line blurred over two rows (resampled, saved as JPEG) stands
    // out about half as far in each: such pixels side by side across a
    // line count for it.
    static constexpr float kFaintContrast = kMinContrast / 2;
    static constexpr float kStrongContrast = 200.f;
    static constexpr int kMaxFrameSaturation = 60;  // largest less smallest channel
    static constexpr double kFrameDensity = 0.9;    // share of its pixels that stand out
    static int minLength(int extent);  // of a line across a picture `extent` pixels long
    // Whether a line of this colour, standing out by `contrast` from the
    // background, with this share of its pixels inked, is a frame's.
    static bool strongLine(uint32_t colour, float contrast, double density);

private:
    std::vector<StraightLine> lines_;
};

struct StraightLines::Found {
    StraightLines lines, shorter;
};

// The plot area around a point: the rectangle between the nearest strong
// lines on its left, right, above and below that reach past the point
// (a frame or a pair of axes; a side without one is the picture's edge).
// Only the longest strong lines of each direction, and those at least
// kFrameShare as long, are a frame: a legend's box inside it is not.
inline constexpr double kFrameShare = 0.5;
struct PlotArea {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // image coordinates
    bool contains(RealPoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
PlotArea plotAreaAround(const StraightLines& lines, RealPoint p, int width, int height);

}  // namespace trace

namespace trace {

// The same lines seen from one point, without a pass over the picture: for
// a tracer, which needs only the lines it meets.
class LinesNear {
public:
    LinesNear(const platform::Bitmap& picture, uint32_t background) : picture_(picture), background_(background) {}

    // The line through pixel (x, y) along its row (horizontal) or column, if
    // the pixel lies on one; the line's thickness is not measured (across0
    // and across1 are the pixel's own row or column).
    std::optional<StraightLine> through(int x, int y, bool horizontal) const;
    // Either way.
    std::optional<StraightLine> through(int x, int y) const;

    // plotAreaAround for the lines that cross the row and the column of p:
    // the frame lines among them are those at least kFrameShare as long as
    // the longest strong line crossing there.
    PlotArea plotAreaAround(RealPoint p) const;

private:
    static constexpr int kMaxBlurredWidth = 2;  // rows (columns) a blurred thin line spreads over
    static constexpr float kBlurredShare = 0.67f;
    std::optional<StraightLine> through(int x, int y, bool horizontal, double& density) const;
    bool stands(uint32_t c) const;
    const platform::Bitmap& picture_;
    uint32_t background_;
};

}  // namespace trace
