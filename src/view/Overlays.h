#pragma once
// The geometry of what is drawn over the picture: value labels beside the
// axis ends, the cross of a point with its two value texts, the help box.
// The UI measures the texts and draws them; these work out where.
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace view {

// Integer division rounding down, also for negative numerators.
int floorDiv(int numerator, int denominator);

struct LabelSides {
    bool xAbove = false;  // X-axis labels above the ends, else below
    bool yLeft = false;   // Y-axis labels left of the ends, else right
};

// From the midpoints of the two axes' stored ends (image coordinates),
// whether or not the axes are defined: X labels go above when the Y axis's
// middle lies lower than the X axis's, Y labels go left when the Y axis's
// middle lies left of the X axis's.
LabelSides labelSides(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis);

// The rectangle of the label of an X-axis end at paint-box point end, for a
// text of extent text: centred horizontally, 5 pixels above or below.
platform::Rect xAxisLabelRect(platform::Point end, platform::Size text, bool above);
// Likewise for a Y-axis end: centred vertically, 5 pixels left or right.
platform::Rect yAxisLabelRect(platform::Point end, platform::Size text, bool left);

// The two inverting lines of a point's cross at s, each covering the 19
// pixels from s - 9 to s + 9.
struct Cross {
    platform::Point horizontalFrom, horizontalTo, verticalFrom, verticalTo;
};
Cross pointCross(platform::Point s);
void drawPointCross(platform::Bitmap& target, platform::Point s);

// Top-left corners of a point's two value texts, the first of height
// firstTextHeight.
struct PointValuePositions {
    platform::Point first, second;
};
PointValuePositions pointValuePositions(platform::Point s, int firstTextHeight);

// The help box for lines of the given extents: the rectangle (0, 0, W, H)
// and the top-left corner of each line.
struct HelpBoxLayout {
    platform::Rect box;
    std::vector<platform::Point> lineAt;
};
HelpBoxLayout layoutHelpBox(const std::vector<platform::Size>& lineExtents);

}  // namespace view
