#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "view/Compositor.h"
#include "view/Magnifier.h"
#include "view_test_pixels.h"

namespace {

using viewtest::patternColour;

TEST(Magnifier, EnlargesEightTimesOrTwiceTheZoom) {
    EXPECT_EQ(view::loupeMagnification(1), 8);
    EXPECT_EQ(view::loupeMagnification(view::zoomLowerBound()), 8);
    EXPECT_EQ(view::loupeMagnification(2), 8);
    EXPECT_EQ(view::loupeMagnification(4), 8);
    EXPECT_EQ(view::loupeMagnification(view::zoomUpperBound()), 2 * view::zoomUpperBound());
}

TEST(Magnifier, SitsRightBelowThePointerAndFlipsAtTheEdges) {
    struct Case {
        const char* name;
        platform::Point pointer;
        platform::Point origin;
    } cases[] = {
        {"middle", {500, 400}, {524, 424}},
        {"right edge", {1800, 400}, {1800 - 24 - 160, 424}},
        {"bottom edge", {500, 1000}, {524, 1000 - 24 - 160}},
        {"bottom right corner", {1919, 1079}, {1919 - 184, 1079 - 184}},
        {"top left corner", {0, 0}, {24, 24}},
        {"just fits right", {1920 - 184, 0}, {1920 - 160, 24}},
        {"one pixel too far right", {1920 - 183, 0}, {1920 - 183 - 184, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Point origin = view::loupeOrigin(c.pointer, 1920, 1080);
        EXPECT_EQ(origin, c.origin);
        // Never over the pointer, never outside the view.
        EXPECT_FALSE(c.pointer.x >= origin.x && c.pointer.x < origin.x + view::kLoupeSize &&
                     c.pointer.y >= origin.y && c.pointer.y < origin.y + view::kLoupeSize);
        EXPECT_GE(origin.x, 0);
        EXPECT_LE(origin.x + view::kLoupeSize, 1920);
        EXPECT_GE(origin.y, 0);
        EXPECT_LE(origin.y + view::kLoupeSize, 1080);
    }
    // A view too small for the loupe on either side keeps it inside.
    EXPECT_EQ(view::loupeOrigin({100, 100}, 200, 200), (platform::Point{40, 40}));
}

class MagnifierPixels : public viewtest::PixelTest {};

// The loupe's pixels are the picture's, enlarged without smoothing around the
// exact image point, with the crosshair on the pixel that holds that point.
TEST_F(MagnifierPixels, EnlargedPictureAndCrosshairAtTheSubPixelPoint) {
    const platform::Bitmap picture = viewtest::patterned(300, 200);
    for (const Extended magnification : {8.0L, 2 * view::zoomUpperBound()}) {
        for (const RealPoint point : {RealPoint{150.5L, 100.5L}, RealPoint{150.3L, 99.85L}, RealPoint{0.2L, 199.9L}}) {
            SCOPED_TRACE(double(magnification));
            SCOPED_TRACE(double(point.x));
            const view::ViewState state = view::loupeViewState(point, magnification);
            platform::Bitmap loupe(view::kLoupeSize, view::kLoupeSize);
            view::ViewCompositor compositor;
            compositor.composeBase(loupe, picture, state);
            // Before the marks: each loupe pixel shows the picture pixel under its middle.
            for (int v = 0; v < view::kLoupeSize; v += 7)
                for (int u = 0; u < view::kLoupeSize; u += 5) {
                    const Extended ix = std::floor((u + 0.5L) / magnification - state.offsetX);
                    const Extended iy = std::floor((v + 0.5L) / magnification - state.offsetY);
                    // Near a block edge the compositor's rounding of the picture's
                    // corners may take either side, by up to a loupe pixel.
                    const Extended fx = (u + 0.5L) / magnification - state.offsetX - ix;
                    const Extended fy = (v + 0.5L) / magnification - state.offsetY - iy;
                    const Extended band = 1.5L / magnification;
                    if (fx < band || fx > 1 - band || fy < band || fy > 1 - band) continue;
                    const uint32_t expected = ix < 0 || iy < 0 || ix >= 300 || iy >= 200
                                                  ? platform::kWhite
                                                  : patternColour(int(ix), int(iy));
                    ASSERT_EQ(loupe.at(u, v), expected) << u << ", " << v;
                }
            view::drawLoupeMarks(loupe, state, point);
            // The point itself sits in the middle of the centre pixel, where the crosshair crosses.
            const int centre = view::kLoupeSize / 2;
            EXPECT_EQ(loupe.at(centre, 4), platform::kBlack);
            EXPECT_EQ(loupe.at(6, centre), platform::kWhite);
            EXPECT_EQ(loupe.at(centre, centre + 6), platform::kWhite);
            EXPECT_NE(loupe.at(centre, centre + 1), loupe.at(centre, centre + 6)) << "the gap keeps the point visible";
            // A mark a third of an image pixel to the right lands where its position falls.
            platform::Bitmap marked(view::kLoupeSize, view::kLoupeSize);
            compositor.composeBase(marked, picture, state);
            const RealPoint right{point.x + 1.0L / 3, point.y};
            view::drawLoupeMarks(marked, state, right);
            const int column = int(std::floor((right.x + state.offsetX) * magnification));
            EXPECT_EQ(column, centre + int(std::floor(0.5L + magnification / 3)));
            EXPECT_EQ(marked.at(column, 4), platform::kBlack);
        }
    }
}

// The loupe's own loop gives exactly the view compositor's pixels: at the
// magnifications the loupe uses, around points in the middle, at the
// picture's edges and corners (where its rounded rectangle ends) and beyond
// them, and for a tiny picture.
TEST_F(MagnifierPixels, ComposedLikeTheView) {
    const platform::Bitmap picture = viewtest::patterned(300, 200);
    const platform::Bitmap tiny = viewtest::patterned(3, 2);
    for (const Extended magnification : {8.0L, 8 * 1.2L, 2 * view::zoomUpperBound(), 1.0L}) {
        for (const RealPoint point : {RealPoint{150.5L, 100.5L}, RealPoint{150.3L, 99.85L}, RealPoint{0.2L, 199.9L},
                                      RealPoint{299.97L, 0.01L}, RealPoint{-5.5L, 210.25L}, RealPoint{1.0L / 3, 2.0L / 3}}) {
            SCOPED_TRACE(double(magnification));
            SCOPED_TRACE(double(point.x));
            const view::ViewState state = view::loupeViewState(point, magnification);
            for (const platform::Bitmap* source : {&picture, &tiny}) {
                platform::Bitmap expected(view::kLoupeSize, view::kLoupeSize);
                platform::Bitmap loupe(view::kLoupeSize, view::kLoupeSize);
                view::ViewCompositor().composeBase(expected, *source, state);
                view::composeLoupe(loupe, *source, state);
                ASSERT_TRUE(std::equal(loupe.pixels(), loupe.pixels() + view::kLoupeSize * view::kLoupeSize,
                                       expected.pixels()));
            }
        }
    }
}

TEST_F(MagnifierPixels, FaintGridOnBlockEdgesAndFrame) {
    const platform::Bitmap picture = viewtest::filled(50, 50, platform::kWhite);
    const view::ViewState state = view::loupeViewState({25.5L, 25.5L}, 8);
    platform::Bitmap loupe(view::kLoupeSize, view::kLoupeSize);
    view::ViewCompositor compositor;
    compositor.composeBase(loupe, picture, state);
    view::drawLoupeMarks(loupe, state, {25.5L, 25.5L});
    // Pixel 25's block spans loupe columns 76 to 83: its edges are at 76 and 84.
    const uint32_t grid = loupe.at(76, 40);
    EXPECT_NE(grid, platform::kWhite);
    EXPECT_EQ(grid, platform::rgb(224, 224, 224));
    EXPECT_EQ(loupe.at(84, 40), grid);
    EXPECT_EQ(loupe.at(77, 41), platform::kWhite);
    EXPECT_EQ(loupe.at(0, 40), platform::kBlack);
    EXPECT_EQ(loupe.at(1, 40), platform::kWhite);
    EXPECT_EQ(loupe.at(159, 159), platform::kBlack);
}

TEST_F(MagnifierPixels, CopiedIntoTheFrameClipped) {
    platform::Bitmap frame = viewtest::filled(200, 100, platform::kBlack);
    const platform::Bitmap loupe = viewtest::patterned(view::kLoupeSize, view::kLoupeSize);
    view::copyLoupe(frame, loupe, {120, -30});
    EXPECT_EQ(frame.at(120, 0), patternColour(0, 30));
    EXPECT_EQ(frame.at(199, 99), patternColour(79, 129));
    EXPECT_EQ(frame.at(119, 0), platform::kBlack);
}

}  // namespace
