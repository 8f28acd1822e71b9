/*
 * Works out where the overlays go: the sides and rectangles of axis labels, the arms of a point's
 * cross, the places of its two value texts, and the help box. It is plain arithmetic on points and
 * measured text extents with no state kept between calls; only drawPointCross touches pixels.
 */
#include "view/Overlays.h"

#include <algorithm>

#include "view/Raster.h"
#include "view/Viewport.h"

namespace view {

// Rounds down where / rounds towards zero: -7 by 2 gives -4, not -3.
int floorDiv(int numerator, int denominator) {
    const int q = numerator / denominator;
    return (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) ? q - 1 : q;
}

LabelSides labelSides(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    auto middle = [](const CalibrationAxis& axis) {
        const RealPoint& a = axis.point[0].coordinates;
        const RealPoint& b = axis.point[1].coordinates;
        return RealPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const RealPoint mx = middle(xAxis), my = middle(yAxis);
    // Each label goes on the side away from the other axis's middle, y growing downwards. Equal
    // middles give false for both.
    return {my.y > mx.y, my.x < mx.x};
}

platform::Rect xAxisLabelRect(platform::Point end, platform::Size text, bool above) {
    const int half = floorDiv(text.width, 2);
    platform::Rect r{end.x - half, 0, end.x + half, 0};
    if (above) {
        // With end (100,50) and a text of 40 by 16, the label spans x 80 to 120 and y 29 to 45.
        r.top = end.y - text.height - 5;
        r.bottom = end.y - 5;
    } else {
        r.top = end.y + 5;
        r.bottom = end.y + text.height + 5;
    }
    return r;
}

platform::Rect yAxisLabelRect(platform::Point end, platform::Size text, bool left) {
    const int half = floorDiv(text.height, 2);
    platform::Rect r{0, end.y - half, 0, end.y + half};
    if (left) {
        r.left = end.x - text.width - 5;
        r.right = end.x - 5;
    } else {
        r.left = end.x + 5;
        r.right = end.x + text.width + 5;
    }
    return r;
}

Cross pointCross(platform::Point s) {
    // The far ends are one further out because invertLine leaves out its last pixel, so each arm
    // reaches 9 pixels.
    return {{s.x - 9, s.y}, {s.x + 10, s.y}, {s.x, s.y - 9}, {s.x, s.y + 10}};
}

void drawPointCross(platform::Bitmap& target, platform::Point s) {
    const Cross c = pointCross(s);
    invertLine(target, c.horizontalFrom, c.horizontalTo);
    invertLine(target, c.verticalFrom, c.verticalTo);
}

PointValuePositions pointValuePositions(platform::Point s, int firstTextHeight) {
    // A first text 16 high at s.y = 100 puts the second at 19.2 + 105, rounded to 124.
    const int secondY = roundHalfEven(firstTextHeight * 1.2L + s.y + 5);
    return {{s.x + 15, s.y + 5}, {s.x + 15, secondY}};
}

HelpBoxLayout layoutHelpBox(const std::vector<platform::Size>& lineExtents) {
    HelpBoxLayout layout;
    int width = 0, height = 10, y = 10;
    for (const platform::Size& line : lineExtents) {
        layout.lineAt.push_back({10, y});
        y += line.height + 5;
        height += line.height + 5;
        width = std::max(width, line.width + 20);
    }
    height += 5;
    layout.box = {0, 0, width, height};
    return layout;
}

}  // namespace view
