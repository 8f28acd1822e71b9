/*
 * Checks the arithmetic of the view, which maps between paint-box pixels and picture coordinates
 * by one rule: screen = (picture + offset) * zoom. The tests go from the conversions and their
 * rounding to the functions that change a ViewState in place: clamping, zoom steps, panning and
 * auto-scroll. Those functions clamp the offsets as they finish, so the expected values follow
 * from the rule together with the clamp's limits. The last test covers the wheel accumulator,
 * which keeps a remainder between calls. Coordinates are Extended, and many results are compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "view/Viewport.h"

namespace {

using view::AutoScrollStep;
using view::ViewState;

// At zoom 1 the clamp therefore allows offsets of half the window either way, 960 and 540.
constexpr int kW = 1920, kH = 1080;  // full-screen window over a same-sized picture

TEST(ViewportConversion, PixelMiddlesAtZoomOneAndScaledWithOffset) {
    // A new state has zoom 1 and no offset, so the two kinds of conversion differ only by the half
    // pixel to the middle.
    ViewState v;
    const RealPoint p = view::screenToImage(v, 123, -45);
    EXPECT_EQ(p.x, 123.5L);
    EXPECT_EQ(p.y, -44.5L);
    EXPECT_EQ(view::imageToScreen(v, {123.5L, -44.5L}), (platform::Point{123, -45}));
    EXPECT_EQ(view::screenCornerToImage(v, 123, -45).x, 123);
    EXPECT_EQ(view::imageToScreenCorner(v, {123, -45}), (platform::Point{123, -45}));

    v.zoom = 2;
    v.offsetX = 10;
    // (0 + 10) * 2 = 20. The way back from 21 is 21 / 2 - 10 = 0.5 for the corner and 21.5 / 2 -
    // 10 = 0.75 for the middle.
    EXPECT_EQ(view::imageToScreenCorner(v, {0, 0}).x, 20);
    EXPECT_EQ(view::screenCornerToImage(v, 21, 0).x, 0.5L);
    // Paint-box pixel 21 is the right half of picture pixel 0; its middle:
    EXPECT_EQ(view::screenToImage(v, 21, 0).x, 0.75L);
    // (0.75 + 10) * 2 = 21.5, less the half pixel to the middle, gives 21.
    EXPECT_EQ(view::imageToScreen(v, {0.75L, 0}).x, 21);
}

// At each zoom and offset: a paint-box pixel reads the middle of the picture
// span it covers, imageToScreen takes that point back to the pixel, and a
// zoom step in either direction keeps it under the pointer.
TEST(ViewportConversion, PointerReadsThePixelMiddleAtEveryZoom) {
    const Extended zooms[] = {1, 2, view::zoomUpperBound(), view::zoomLowerBound()};
    const std::pair<Extended, Extended> offsets[] = {{0, 0}, {-37, 12}, {0.5L, -0.5L}, {-3.71L, 25.13L}, {1.0L / 3, -2.0L / 7}};
    const std::pair<int, int> pixels[] = {{0, 0}, {1, 1}, {7, 3}, {500, 400}, {1919, 1079}, {-3, -250}, {100000, 77777}};
    constexpr int kBigWindow = 2000000, kBigPicture = 100000000;  // the clamp stays out of the way
    for (const Extended zoom : zooms)
        for (const auto& [ox, oy] : offsets) {
            ViewState v;
            v.zoom = zoom;
            v.offsetX = ox;
            v.offsetY = oy;
            for (const auto& [x, y] : pixels) {
                const std::string where = "zoom " + std::to_string(double(zoom)) + ", offset " +
                                          std::to_string(double(ox)) + ", pixel " + std::to_string(x);
                const RealPoint p = view::screenToImage(v, x, y);
                // The corners of this pixel and of its lower right neighbour bound the span the
                // pixel covers; half their sum must be what screenToImage gives.
                const RealPoint from = view::screenCornerToImage(v, x, y), to = view::screenCornerToImage(v, x + 1, y + 1);
                // Scales with the size of the coordinates, since rounding errors do; the 1 keeps
                // the tolerance from vanishing near zero.
                const Extended eps = 1e-15L * (std::fabs(p.x) + std::fabs(p.y) + 1);
                EXPECT_NEAR(double(p.x), double((from.x + to.x) / 2), double(eps)) << where;
                EXPECT_NEAR(double(p.y), double((from.y + to.y) / 2), double(eps)) << where;
                EXPECT_EQ(view::imageToScreen(v, p), (platform::Point{x, y})) << where;
                for (bool in : {true, false}) {
                    // zoomStep changes the state it is given, so each direction starts from its
                    // own copy. At a bound the step still returns true with the zoom unchanged.
                    ViewState stepped = v;
                    ASSERT_TRUE(view::zoomStep(stepped, in, x, y, kBigWindow, kBigWindow, kBigPicture, kBigPicture));
                    const RealPoint after = view::screenToImage(stepped, x, y);
                    EXPECT_NEAR(double(after.x), double(p.x), double(eps * 4)) << where << (in ? " in" : " out");
                    EXPECT_NEAR(double(after.y), double(p.y), double(eps * 4)) << where << (in ? " in" : " out");
                    EXPECT_EQ(view::imageToScreen(stepped, p), (platform::Point{x, y})) << where;
                }
            }
        }
}

TEST(ViewportConversion, RoundsHalvesToEvenWhateverTheRoundingMode) {
    struct Case {
        Extended in;
        int out;
    };
    // Ties go to the even neighbour: 2.5 to 2, 3.5 to 4, -1.5 to -2. The last value lies beyond
    // INT_MIN but is a tie whose even neighbour is INT_MIN itself, so it is still valid.
    const std::vector<Case> cases = {{2.5L, 2},   {3.5L, 4},        {-0.5L, 0},          {-1.5L, -2},
                                     {-2.5L, -2}, {0.5L, 0},        {2.4999999L, 2},     {2.5000001L, 3},
                                     {-2.7L, -3}, {-0.49999L, 0},   {2147483647.0L, 2147483647},
                                     {-2147483648.5L, -2147483648}};
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // Changes the mode for all later arithmetic in this thread, so it has to be put back after
        // the loop, or the following tests would compute with another rounding.
        std::fesetround(mode);
        for (const Case& c : cases) EXPECT_EQ(view::roundHalfEven(c.in), c.out) << double(c.in) << " mode " << mode;
    }
    std::fesetround(FE_TONEAREST);

    // Both conversions to the paint box round the same way: the corner one
    // the products, imageToScreen the products less half a pixel.
    ViewState v;
    v.offsetX = 2;
    EXPECT_EQ(view::imageToScreenCorner(v, {0.5L, -0.5L}), (platform::Point{2, 0}));
    EXPECT_EQ(view::imageToScreenCorner(v, {1.5L, -1.5L}), (platform::Point{4, -2}));
    EXPECT_EQ(view::imageToScreen(v, {1, 0}), (platform::Point{2, 0}));
    EXPECT_EQ(view::imageToScreen(v, {2, -1}), (platform::Point{4, -2}));
}

TEST(ViewportConversion, UnrepresentablePixelIsAnErrorNotAWrap) {
    // The value itself is below 2^31 and passes the int range only by rounding, so the range has
    // to be judged on the rounded result.
    EXPECT_THROW(view::roundHalfEven(2147483647.5L), EMathError);  // rounds to 2^31
    EXPECT_THROW(view::roundHalfEven(-3e9L), EMathError);
    EXPECT_THROW(view::roundHalfEven(std::numeric_limits<Extended>::quiet_NaN()), EMathError);
    EXPECT_THROW(view::roundHalfEven(std::numeric_limits<Extended>::infinity()), EMathError);
}

TEST(ViewportClamp, KeepsTheWindowCentreOnThePicture) {
    struct Case {
        int windowWidth, windowHeight;
        Extended zoom;
        Extended minX, maxX, minY, maxY;
    };
    // The largest offset puts the picture's left edge at the window's centre, the smallest its
    // right edge: hx / zoom and hx / zoom - width. At zoom 2 that is 960 / 2 = 480 and 480 - 1920
    // = -1440.
    const std::vector<Case> cases = {
        {kW, kH, 1, -960, 960, -540, 540},
        {kW, kH, 2, -1440, 480, -810, 270},
        {1921, 1081, 1, -960, 960, -540, 540},  // hx = 1921 div 2 = 960
    };
    for (const Case& c : cases) {
        ViewState v;
        v.zoom = c.zoom;
        v.offsetX = 1e6L;
        v.offsetY = 1e6L;
        view::clampOffsets(v, c.windowWidth, c.windowHeight, kW, kH);
        EXPECT_EQ(v.offsetX, c.maxX);
        EXPECT_EQ(v.offsetY, c.maxY);
        v.offsetX = -1e6L;
        v.offsetY = -1e6L;
        view::clampOffsets(v, c.windowWidth, c.windowHeight, kW, kH);
        EXPECT_EQ(v.offsetX, c.minX);
        EXPECT_EQ(v.offsetY, c.minY);
        // One inside either limit: offsets within the range must come through unchanged.
        v.offsetX = c.minX + 1;
        v.offsetY = c.maxY - 1;
        view::clampOffsets(v, c.windowWidth, c.windowHeight, kW, kH);
        EXPECT_EQ(v.offsetX, c.minX + 1);
        EXPECT_EQ(v.offsetY, c.maxY - 1);
    }
}

TEST(ViewportZoom, BoundsArePowersOfOnePointTwo) {
    EXPECT_NEAR(double(view::zoomLowerBound()), 0.401878, 1e-6);
    EXPECT_NEAR(double(view::zoomUpperBound()), 15.407022, 1e-6);
    // Within rounding of the exact powers.
    EXPECT_NEAR(double(view::zoomLowerBound() / std::pow(1.2L, -5) - 1), 0, 1e-17);
    // The tolerance is finer than the spacing of doubles near 1, so the quotient must be taken in
    // Extended; only the small difference is converted.
    EXPECT_NEAR(double(view::zoomUpperBound() / std::pow(1.2L, 15) - 1), 0, 1e-17);
}

TEST(ViewportZoom, StepsFromOneLandExactlyOnTheBoundsAndStillReanchorThere) {
    struct Case {
        bool in;
        int stepsToBound;
        Extended bound;
    };
    for (const Case& c : {Case{false, 5, view::zoomLowerBound()}, Case{true, 15, view::zoomUpperBound()}}) {
        ViewState v;
        // Runs one step short of the bound, to show that it is not reached early.
        for (int i = 1; i < c.stepsToBound; ++i) {
            ASSERT_TRUE(view::zoomStep(v, c.in, 960, 540, kW, kH, kW, kH));
            EXPECT_NE(v.zoom, c.bound) << "step " << i;
        }
        ASSERT_TRUE(view::zoomStep(v, c.in, 960, 540, kW, kH, kW, kH));
        // Compared exactly: the rounding of repeated steps must not leave the zoom a hair beside
        // the bound.
        EXPECT_EQ(v.zoom, c.bound);

        // One more step: zoom stays, the point under the new cursor position
        // stays under it, and the result is clamped.
        const RealPoint under = view::screenToImage(v, 700, 400);
        ASSERT_TRUE(view::zoomStep(v, c.in, 700, 400, kW, kH, kW, kH));
        EXPECT_EQ(v.zoom, c.bound);
        ViewState expected = v;
        // Solves the conversion for the offset: the pixel's middle divided by the zoom, less the
        // picture point that must stay there.
        expected.offsetX = 700.5L / c.bound - under.x;
        expected.offsetY = 400.5L / c.bound - under.y;
        view::clampOffsets(expected, kW, kH, kW, kH);
        EXPECT_EQ(v.offsetX, expected.offsetX);
        EXPECT_EQ(v.offsetY, expected.offsetY);
    }
}

TEST(ViewportZoom, ZoomInKeepsThePointUnderTheCursor) {
    ViewState v;
    ASSERT_TRUE(view::zoomStep(v, true, 100, 50, kW, kH, kW, kH));
    EXPECT_EQ(v.zoom, 1.2L);
    // The point under the middle of the cursor's pixel: (100.5, 50.5).
    EXPECT_EQ(v.offsetX, 100.5L / 1.2L - 100.5L);
    EXPECT_EQ(v.offsetY, 50.5L / 1.2L - 50.5L);
    // 100.5 / 1.2 = 83.75, and 83.75 - 100.5 = -16.75, far from the clamp's limits.
    EXPECT_NEAR(double(v.offsetX), -16.75, 1e-4);
    EXPECT_EQ(view::imageToScreen(v, {100.5L, 50.5L}), (platform::Point{100, 50}));
}

TEST(ViewportZoom, EmptyPictureChangesNothing) {
    ViewState v;
    // An offset that shows whether the clamp ran: for a picture of width 0 its range at zoom 1
    // would shrink to the single value 960.
    v.offsetX = 3;
    for (bool in : {true, false}) {
        EXPECT_FALSE(view::zoomStep(v, in, 100, 50, kW, kH, 0, 0));
        EXPECT_EQ(v.zoom, 1);
        EXPECT_EQ(v.offsetX, 3);
        EXPECT_EQ(v.offsetY, 0);
    }
}

TEST(ViewportPan, FollowsTheMouseAndComesBackAtOnceAfterTheClamp) {
    ViewState v;
    v.zoom = 2;
    int ax = 500, ay = 500;
    // The anchor is passed by reference and moves to the current mouse position, so each call sees
    // only the way since the last one.
    view::panStep(v, ax, ay, 540, 480, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetX, 20);  // 40 paint-box pixels at zoom 2
    EXPECT_EQ(v.offsetY, -10);
    EXPECT_EQ(ax, 540);
    EXPECT_EQ(ay, 480);

    // 2460 pixels at zoom 2 would add 1230 to the offset; the clamp stops it at 480.
    view::panStep(v, ax, ay, 3000, 480, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetX, 480);  // clamped; the anchor still moved
    EXPECT_EQ(ax, 3000);
    // The 10 pixels back take effect at once, 480 - 5 = 475. Had the anchor stayed at 540, the
    // overshoot would have to be undone first.
    view::panStep(v, ax, ay, 2990, 480, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetX, 475);
}

// The margin is a twentieth of the window: 96 pixels at left and right, 54 at top and bottom. A
// step is a third of the distance beyond it, cut to a whole number, and negative at the right and
// bottom. The horizontal step comes before the vertical one.
TEST(ViewportAutoScroll, StepsInOrderRightLeftBottomTop) {
    struct Case {
        int x, y;
        std::vector<std::pair<bool, int>> steps;  // vertical, pixels
    };
    const std::vector<Case> cases = {
        {1900, 540, {{false, -25}}},          // (1900 - 1824) div 3
        {1826, 540, {{false, 0}}},            // beyond the margin by 2: a step that moves nothing
        {1824, 540, {}},                      // on the margin
        {0, 540, {{false, 32}}},              // (96 - 0) div 3
        {960, 540, {}},
        {0, 0, {{false, 32}, {true, 18}}},    // left, then top (54 div 3)
        {1919, 1079, {{false, -31}, {true, -17}}},  // right, then bottom ((1079 - 1026) div 3)
        {-300, 2000, {{false, 132}, {true, -324}}},  // the cursor may be outside the window
    };
    for (const Case& c : cases) {
        std::vector<std::pair<bool, int>> got;
        for (const AutoScrollStep& s : view::autoScrollSteps(kW, kH, c.x, c.y)) got.emplace_back(s.vertical, s.pixels);
        EXPECT_EQ(got, c.steps) << c.x << ", " << c.y;
    }
}

TEST(ViewportAutoScroll, AppliedStepMovesWholePixelsAndClamps) {
    ViewState v;
    v.zoom = 2;
    // -25 pixels at zoom 2 are -12.5 in the offset, so the picture's corner moves by exactly 25
    // pixels on screen.
    view::applyAutoScrollStep(v, {false, -25}, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetX, -12.5L);
    EXPECT_EQ(view::imageToScreenCorner(v, {0, 0}).x, -25);
    view::applyAutoScrollStep(v, {true, 32}, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetY, 16);
    // Already at the upper limit for zoom 2, so the step to the right is clamped away.
    v.offsetX = 480;
    view::applyAutoScrollStep(v, {false, 32}, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetX, 480);
    // A zero step still clamps an offset that was out of range.
    v.offsetY = 5000;
    view::applyAutoScrollStep(v, {true, 0}, kW, kH, kW, kH);
    EXPECT_EQ(v.offsetY, 270);
}

TEST(ViewportWheel, EachFullNotchIsOneEventAndPartsAddUp) {
    struct Case {
        std::vector<int> deltas, events;
    };
    // The remainder keeps its sign and goes into the next call. 100, 100, 40 adds up to 100, then
    // 200, which gives one event and leaves 80, then 120, which gives another. In 90, -120, -90
    // the sum falls to -30 and then to -120, so only the last call reports an event.
    const std::vector<Case> cases = {
        {{120}, {1}},
        {{-120}, {-1}},
        {{360}, {3}},
        {{60, 60}, {0, 1}},
        {{100, 100, 40}, {0, 1, 1}},
        {{-40, -40, -40, -40}, {0, 0, -1, 0}},
        {{90, -120, -90}, {0, 0, -1}},
        {{119, 1, 119}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // One accumulator per case, kept for all its deltas, since the remainder lives in it.
        view::WheelAccumulator wheel;
        std::vector<int> got;
        for (int d : c.deltas) got.push_back(wheel.add(d));
        EXPECT_EQ(got, c.events);
    }
}

}  // namespace
