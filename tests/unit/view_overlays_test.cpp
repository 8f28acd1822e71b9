/*
 * Checks where overlay labels, value texts and the help box are placed, which pixels a point's
 * cross inverts, and that measured text extents match the font in use. The geometry tests compare
 * plain numbers and need no bitmap. The cross test compares a drawn copy with its untouched
 * source, and the extents test compares one reused object with direct measurements.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Text.h"
#include "view/Overlays.h"
#include "view/TextExtents.h"
#include "view_test_pixels.h"

namespace {

using platform::Point;
using platform::Size;

TEST(OverlayGeometry, FloorDivRoundsDown) {
    struct Case {
        int n, d, q;
    };
    // C++ division truncates towards zero, so -7 / 2 would give -3 where -4 is wanted; exact
    // quotients such as -8 / 2 are unaffected.
    for (const Case& c : std::vector<Case>{{7, 2, 3}, {-7, 2, -4}, {-8, 2, -4}, {7, -2, -4}, {0, 2, 0}, {-1, 2, -1}})
        EXPECT_EQ(view::floorDiv(c.n, c.d), c.q) << c.n << " div " << c.d;
}

TEST(OverlayGeometry, LabelRectanglesBesideTheEnds) {
    struct Case {
        bool xAxis, towardsLowerCoordinates;  // above for X, left for Y
        Size text;
        platform::Rect rect;
    };
    // A label lies 5 pixels from the end and is centred across it by half its size, rounded down.
    // For a 7 by 16 text, x runs from 100 - 3 to 100 + 3, and above the end the top is 200 - 5 -
    // 16 = 179.
    const Point end{100, 200};
    const std::vector<Case> cases = {
        {true, false, {7, 16}, {97, 205, 103, 221}},  // below; odd width: right - left = w - 1
        {true, true, {7, 16}, {97, 179, 103, 195}},   // above
        {true, false, {8, 16}, {96, 205, 104, 221}},
        {false, true, {20, 15}, {75, 193, 95, 207}},  // left; odd height: bottom - top = h - 1
        {false, false, {20, 15}, {105, 193, 125, 207}},
        {false, false, {20, 16}, {105, 192, 125, 208}},
    };
    for (const Case& c : cases) {
        const platform::Rect r = c.xAxis ? view::xAxisLabelRect(end, c.text, c.towardsLowerCoordinates)
                                : view::yAxisLabelRect(end, c.text, c.towardsLowerCoordinates);
        EXPECT_EQ(r, c.rect) << c.xAxis << c.towardsLowerCoordinates << " " << c.text.width << "x" << c.text.height;
    }
}

TEST(OverlayGeometry, LabelSidesFollowTheAxesMidpoints) {
    struct Case {
        RealPoint x0, x1, y0, y1;
        bool xAbove, yLeft;
    };
    // In the first case X's midpoint is (950, 900) and Y's is (100, 500): X is lower, so its
    // labels go below, and Y is further left, so its labels go left.
    const std::vector<Case> cases = {
        // The usual chart: X along the bottom, Y along the left edge.
        {{100, 900}, {1800, 900}, {100, 900}, {100, 100}, false, true},
        // X along the top, Y along the right edge.
        {{100, 100}, {1800, 100}, {1800, 100}, {1800, 900}, true, false},
        // Equal midpoints: below and right.
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}, false, false},
    };
    for (const Case& c : cases) {
        CalibrationAxis x(true), y(false);
        x.point[0].coordinates = c.x0;
        x.point[1].coordinates = c.x1;
        y.point[0].coordinates = c.y0;
        y.point[1].coordinates = c.y1;
        const view::LabelSides sides = view::labelSides(x, y);
        EXPECT_EQ(sides.xAbove, c.xAbove);
        EXPECT_EQ(sides.yLeft, c.yLeft);
    }
}

TEST(OverlayGeometry, PointValueTextsAndHelpBox) {
    const view::PointValuePositions p = view::pointValuePositions({100, 200}, 16);
    EXPECT_EQ(p.first, (Point{115, 205}));
    EXPECT_EQ(p.second, (Point{115, 224}));  // 16 · 1.2 + 205 = 224.2

    // Each line takes its text height plus 5, and the box is as wide as the widest text plus 10 on
    // either side: 250 + 20 = 270.
    const view::HelpBoxLayout help = view::layoutHelpBox({{100, 16}, {250, 14}, {80, 16}});
    EXPECT_EQ(help.box, (platform::Rect{0, 0, 270, 10 + 21 + 19 + 21 + 5}));
    EXPECT_EQ(help.lineAt, (std::vector<Point>{{10, 10}, {10, 31}, {10, 50}}));
}

class OverlayPixelTest : public viewtest::PixelTest {};

TEST_F(OverlayPixelTest, CrossCentreKeepsItsColourAndEachArmSpansNineteenPixels) {
    const platform::Bitmap before = viewtest::patterned(40, 40);
    platform::Bitmap b = before.clone();
    view::drawPointCross(b, {20, 15});
    viewtest::PixelSet expected;
    for (int d = -9; d <= 9; ++d) {
        expected.insert({20 + d, 15});
        expected.insert({20, 15 + d});
    }
    // Both arms pass through the centre, which must come out unchanged, leaving 18 pixels from
    // each arm.
    expected.erase({20, 15});
    EXPECT_EQ(viewtest::invertedPixels(before, b), expected);
    // Inverting the same pixels twice restores them, so a second draw erases the cross.
    view::drawPointCross(b, {20, 15});
    EXPECT_TRUE(viewtest::samePixels(b, before));
}

}  // namespace

// Measured once, and measured again when the font changes: the same text in
// another font has another extent.
TEST(TextExtents, FollowTheFont) {
    view::TextExtents extents;
    platform::Font small = platform::defaultFont(), large = small;
    large.Height = small.Height * 3;
    // Going small, large, small, and then round again, would expose an extent kept from the other
    // font; the repeated "0.5" also asks twice within one font.
    for (int round = 0; round < 2; ++round)
        for (const platform::Font& f : {small, large, small})
            for (const std::string text : {"", "0.5", "Esc - exit", "0.5"})
                EXPECT_EQ(extents.of(f, text), platform::textExtent(f, text)) << text << " " << f.Height;
}
