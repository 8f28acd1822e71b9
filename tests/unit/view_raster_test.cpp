/*
 * Checks the pixel routines that draw inverted lines, dashed rectangles, fills and outlines, and
 * the scaling of a picture into a target. The drawing tests work on a clone of a patterned bitmap
 * and compare the set of pixels that changed with an expected set, so both a missed pixel and a
 * stray one fail. Inversion has to undo itself when repeated, which several tests use to get the
 * first bitmap back. Scaling is checked first on small pictures with results worked out by hand,
 * then for each usable row kernel against a slow reference written from the definition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "view/PictureScaler.h"
#include "view/Raster.h"
#include "view_test_pixels.h"

namespace {

using platform::Point;
using viewtest::invertedPixels;
using viewtest::patterned;
using viewtest::PixelSet;

class RasterTest : public viewtest::PixelTest {};

// Both ends are included, unlike the right and bottom of a Rect, so a row of a rectangle from 2 to
// 6 is row(y, 2, 5).
PixelSet row(int y, int x0, int x1) {
    PixelSet s;
    for (int x = x0; x <= x1; ++x) s.insert({x, y});
    return s;
}
PixelSet column(int x, int y0, int y1) {
    PixelSet s;
    for (int y = y0; y <= y1; ++y) s.insert({x, y});
    return s;
}

// A line owns its start but not its end, so the same two points in reverse order cover different
// pixels: x 2 to 6 one way and 3 to 7 the other. A line from a point to itself covers nothing.
TEST_F(RasterTest, InvertingLineCoversTheStartAndStopsShortOfTheEnd) {
    struct Case {
        Point a, b;
        PixelSet covered;
    };
    // The line takes one pixel per step along its longer axis and rounds the other coordinate, a
    // half going towards the end: from (0, 0) to (4, 2), y is 0.5 at x 1 and becomes 1. The bitmap
    // is 12 by 10, which sets the clipped ends at x 11 and y 9.
    const std::vector<Case> cases = {
        {{2, 3}, {7, 3}, row(3, 2, 6)},
        {{7, 3}, {2, 3}, row(3, 3, 7)},
        {{4, 1}, {4, 5}, column(4, 1, 4)},
        {{4, 5}, {4, 1}, column(4, 2, 5)},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{9, 1}, {7, 7}, {{9, 1}, {9, 2}, {8, 3}, {8, 4}, {8, 5}, {7, 6}}},
        {{5, 5}, {5, 5}, {}},
        {{-3, 2}, {3, 2}, row(2, 0, 2)},  // clipped on the left
        {{10, 8}, {14, 8}, row(8, 10, 11)},
        // Far outside: exact arithmetic, only the visible part walked.
        {{INT_MIN, 5}, {INT_MAX, 5}, row(5, 0, 11)},
        {{-2000000000, -2000000000}, {2000000000, 2000000000},
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {{5, -2000000000}, {6, 2000000000}, column(6, 0, 9)},  // x is 5.5 at y 0, rounded forward
    };
    for (const Case& c : cases) {
        const platform::Bitmap before = patterned(12, 10);
        platform::Bitmap b = before.clone();
        view::invertLine(b, c.a, c.b);
        EXPECT_EQ(invertedPixels(before, b), c.covered)
            << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")";
    }
}

TEST_F(RasterTest, InvertingLineTwiceRestoresAndCrossingPixelKeepsItsColour) {
    const platform::Bitmap before = patterned(30, 20);
    platform::Bitmap b = before.clone();
    std::mt19937 random(7);
    // The range reaches beyond the 30 by 20 bitmap on all sides, so clipped lines have to restore
    // their pixels too.
    std::uniform_int_distribution<int> coordinate(-20, 45);
    for (int i = 0; i < 200; ++i) {
        const Point p{coordinate(random), coordinate(random)}, q{coordinate(random), coordinate(random)};
        view::invertLine(b, p, q);
        view::invertLine(b, p, q);
    }
    EXPECT_TRUE(viewtest::samePixels(b, before));

    // The excluded ends, x 30 and y 20, lie just past the bitmap, so these two lines cover the
    // whole of row 5 and column 6.
    view::invertLine(b, {0, 5}, {30, 5});
    view::invertLine(b, {6, 0}, {6, 20});
    PixelSet expected = row(5, 0, 29);
    for (const auto& p : column(6, 0, 19)) expected.insert(p);
    // Both lines invert this pixel, and the second inversion brings back its colour.
    expected.erase({6, 5});
    EXPECT_EQ(invertedPixels(before, b), expected);
}

TEST_F(RasterTest, DashedRectangleRunsFourOnTwoOffAroundTheOutline) {
    const platform::Bitmap before = patterned(20, 12);
    // Corners in all four orders give the same outline of x 2..16, y 1..8.
    const Point a{2, 1}, b{17, 9};
    platform::Bitmap first = before.clone();
    view::invertDashedRect(first, a, b);
    // The dashes must start at the same place whichever corner comes first; otherwise a rectangle
    // drawn from the opposite corner would not erase the earlier one.
    for (auto [p, q] : {std::pair{b, a}, std::pair{Point{2, 9}, Point{17, 1}}, std::pair{Point{17, 1}, Point{2, 9}}}) {
        platform::Bitmap other = before.clone();
        view::invertDashedRect(other, p, q);
        EXPECT_TRUE(viewtest::samePixels(other, first));
    }
    const PixelSet inverted = invertedPixels(before, first);
    for (auto [x, y] : inverted) EXPECT_TRUE(x == 2 || x == 16 || y == 1 || y == 8) << x << ", " << y;
    // 42 outline pixels: seven whole periods of six, four inverted in each.
    EXPECT_EQ(inverted.size(), 28u);
    // The pattern starts with a dash at the top left corner: on at x 2 to 5, off at 6 and 7, on
    // again from 8. The third dash has just three pixels in this row, since the row ends at x 16.
    PixelSet top;
    for (auto p : inverted)
        if (p.second == 1) top.insert(p);
    PixelSet expectedTop = row(1, 2, 5);
    for (auto s : {row(1, 8, 11), row(1, 14, 16)}) expectedTop.insert(s.begin(), s.end());
    EXPECT_EQ(top, expectedTop);

    view::invertDashedRect(first, b, a);
    EXPECT_TRUE(viewtest::samePixels(first, before));
}

// With one column or row, opposite edges are the same pixels, and inverting them once for each
// edge would cancel out. The outline is therefore a single run: y 1 to 8 gives four on, two off,
// two on. A rectangle of no width inverts nothing, whatever its height.
TEST_F(RasterTest, DashedRectangleOfOnePixelWidthOrHeightInvertsEachPixelOnce) {
    struct Case {
        Point a, b;
        PixelSet covered;
    };
    PixelSet column5 = column(5, 1, 4);
    column5.insert({5, 7});
    column5.insert({5, 8});
    PixelSet row4 = row(4, 1, 4);
    for (auto p : row(4, 7, 10)) row4.insert(p);
    const std::vector<Case> cases = {
        {{5, 1}, {6, 9}, column5},
        {{11, 5}, {1, 4}, row4},
        {{3, 3}, {3, 9}, {}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        const platform::Bitmap before = patterned(12, 10);
        platform::Bitmap b = before.clone();
        view::invertDashedRect(b, c.a, c.b);
        EXPECT_EQ(invertedPixels(before, b), c.covered);
    }
}

// The outline is about six billion pixels long, more than 32 bits can count, and only part of its
// bottom edge is visible. The test leaves open where in the pattern x 0 falls, and asks just for a
// period of six with four pixels on.
TEST_F(RasterTest, DashedRectangleFarOutsideKeepsItsPatternWhereVisible) {
    const platform::Bitmap before = patterned(12, 10);
    platform::Bitmap b = before.clone();
    view::invertDashedRect(b, {-1000000000, -1000000000}, {1000000000, 3});  // bottom edge is row 2
    const PixelSet inverted = invertedPixels(before, b);
    for (auto [x, y] : inverted) EXPECT_EQ(y, 2);
    for (int x = 0; x + 6 < 12; ++x) EXPECT_EQ(inverted.count({x, 2}), inverted.count({x + 6, 2})) << x;
    int onInFirstSix = 0;
    for (int x = 0; x < 6; ++x) onInFirstSix += int(inverted.count({x, 2}));
    EXPECT_EQ(onInFirstSix, 4);
    view::invertDashedRect(b, {1000000000, 3}, {-1000000000, -1000000000});
    EXPECT_TRUE(viewtest::samePixels(b, before));
}

TEST_F(RasterTest, FillAndOutlineCoverLeftToRightMinusOne) {
    const platform::Bitmap before = patterned(10, 8);
    // Collects the pixels that differ from the starting bitmap and also requires each to be red,
    // so a wrong colour fails as well as a wrong place.
    auto changed = [&before](const platform::Bitmap& b) {
        PixelSet s;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.at(x, y) != before.at(x, y)) {
                    EXPECT_EQ(b.at(x, y), platform::kRed);
                    s.insert({x, y});
                }
        return s;
    };
    platform::Bitmap b = before.clone();
    // Covers x 2 to 5 and y 2 to 4, which leaves the two inner pixels (3, 3) and (4, 3) untouched.
    view::outlineRect(b, {2, 2, 6, 5}, platform::kRed);
    PixelSet ring = row(2, 2, 5);
    for (auto s : {row(4, 2, 5), column(2, 2, 4), column(5, 2, 4)}) ring.insert(s.begin(), s.end());
    EXPECT_EQ(changed(b), ring);

    b = before.clone();
    view::fillRect(b, {-5, -5, 3, 2}, platform::kRed);
    PixelSet block = row(0, 0, 2);
    for (auto p : row(1, 0, 2)) block.insert(p);
    EXPECT_EQ(changed(b), block);

    // Rectangles without width or height draw nothing. The last one has an area but lies far to
    // the left, and its height, INT_MAX - INT_MIN, does not fit in an int.
    b = before.clone();
    view::fillRect(b, {5, 5, 5, 9}, platform::kRed);
    view::outlineRect(b, {5, 5, 9, 5}, platform::kRed);
    view::fillRect(b, {INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX}, platform::kRed);
    EXPECT_EQ(changed(b), PixelSet{});
}

// Offsets count in picture pixels and are added before the zoom is applied: -6/7 at zoom 7/3 moves
// the picture two target pixels to the left.
view::ViewState viewOf(Extended zoom, Extended offsetX, Extended offsetY) {
    view::ViewState v;
    v.zoom = zoom;
    v.offsetX = offsetX;
    v.offsetY = offsetY;
    return v;
}

TEST_F(RasterTest, ShrinkCombinesEverySourcePixelOfADestinationPixelByAnd) {
    const platform::Bitmap source = patterned(5, 4);
    platform::Bitmap target(3, 2);
    view::ScaleCache cache;
    // Zoom 0.4 with the picture 0.04 pixels in: the middles of the 5 columns
    // lie at 0.24, 0.64, 1.04, 1.44 and 1.84, so [0, 2) and [2, 5); the 4 rows
    // likewise [0, 2) and [2, 4).
    view::scalePicture(target, source, viewOf(0.4L, 0.1L, 0.1L), cache);
    // Starts with all bits set, which changes nothing in an AND, so the result holds just the bits
    // that all the block's pixels share.
    auto block = [&source](int x0, int x1, int y0, int y1) {
        uint32_t v = 0xFFFFFFFF;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) v &= source.at(x, y);
        return v;
    };
    EXPECT_EQ(target.at(0, 0), block(0, 2, 0, 2));
    EXPECT_EQ(target.at(1, 0), block(2, 5, 0, 2));
    EXPECT_EQ(target.at(0, 1), block(0, 2, 2, 4));
    EXPECT_EQ(target.at(1, 1), block(2, 5, 2, 4));
    EXPECT_EQ(target.at(2, 0), 0u);  // outside the destination: untouched
    EXPECT_EQ(target.at(2, 1), 0u);
}

// The target pixel's middle decides which source pixel it shows. At zoom 7/3, pixel 1 reads 1.5 *
// 3 / 7 = 0.64 and takes column 0, while pixel 2 reads 1.07 and takes column 1. At zoom 1e9 the
// rectangle is three billion pixels wide, beyond an int, although its edges at -1e9 and 2e9 still
// fit.
TEST_F(RasterTest, EnlargeTakesTheSourcePixelUnderEachMiddle) {
    const platform::Bitmap source = patterned(3, 1);
    const uint32_t s0 = source.at(0, 0), s1 = source.at(1, 0), s2 = source.at(2, 0);
    struct Case {
        view::ViewState view;
        int targetWidth;
        std::vector<uint32_t> row;
    };
    const std::vector<Case> cases = {
        {viewOf(7.0L / 3, 0, 0), 7, {s0, s0, s1, s1, s1, s2, s2}},  // floor((k + 0.5) * 3 / 7)
        {viewOf(7.0L / 3, -6.0L / 7, 0), 4, {s1, s1, s1, s2}},      // two pixels further left, clipped
        {viewOf(1e9L, -1, 0), 3, {s1, s1, s1}},                      // no overflow for an enormous rectangle
        // Zoom 1, half a pixel left: the rectangle rounds to [0, 2), and each
        // middle lies on a corner, which reads the pixel after it.
        {viewOf(1, -0.5L, 0), 3, {s1, s2, 0}},
    };
    for (const Case& c : cases) {
        // One row is enough, since the source has a single row; the rest of the enlarged height is
        // clipped away.
        platform::Bitmap target(c.targetWidth, 1);
        view::ScaleCache cache;
        view::scalePicture(target, source, c.view, cache);
        std::vector<uint32_t> got(target.pixels(), target.pixels() + c.targetWidth);
        EXPECT_EQ(got, c.row) << double(c.view.zoom) << " " << double(c.view.offsetX);
    }
}

}  // namespace

namespace {

// Straight from the definition, through the view's own conversions:
// enlarged, each pixel of the rectangle takes the source pixel its middle
// reads; shrunk, each source pixel is ANDed into the pixel that holds its
// middle, kept inside the rectangle.
platform::Bitmap referenceStretch(const platform::Bitmap& source, const view::ViewState& v, platform::Bitmap target) {
    const platform::Rect r = view::pictureRect(v, source.width(), source.height());
    // The rectangle may reach past the target on any side, so each access is checked first.
    auto inside = [&target](int x, int y) { return x >= 0 && y >= 0 && x < target.width() && y < target.height(); };
    if (v.zoom >= 1) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (!inside(x, y)) continue;
                const RealPoint p = view::screenToImage(v, x, y);
                // A middle on the picture's outer edge reads one past the last pixel: column 41 of
                // a picture 41 wide, which is brought back to 40.
                const int i = std::clamp(int(std::floor(p.x)), 0, source.width() - 1);
                const int j = std::clamp(int(std::floor(p.y)), 0, source.height() - 1);
                target.at(x, y) = source.at(i, j);
            }
        return target;
    }
    // All bits set is the neutral start for the ANDs below. Pixels outside the rectangle keep the
    // background they came with.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (inside(x, y)) target.at(x, y) = 0xFFFFFFFF;
    for (int j = 0; j < source.height(); ++j)
        for (int i = 0; i < source.width(); ++i) {
            const platform::Point d = view::imageToScreen(v, {i + 0.5L, j + 0.5L});
            // Rounding the rectangle can leave a middle just outside it. With a right edge of 80.4
            // rounded to 80, a middle at 80.2 falls in pixel 80 and is counted in 79, so no source
            // pixel inside the view is dropped.
            const int x = std::clamp(d.x, r.left, r.right - 1), y = std::clamp(d.y, r.top, r.bottom - 1);
            if (inside(x, y)) target.at(x, y) &= source.at(i, j);
        }
    return target;
}

TEST_F(RasterTest, EveryRowKernelMatchesTheDefinitionOfTheStretch) {
    struct Case {
        int sourceW, sourceH;
        view::ViewState view;
        int targetW, targetH;
    };
    const Extended z = view::zoomFactor();
    // The sizes make the rectangle end inside, at or beyond the target's edges. In the second case
    // 40 by 30 becomes 48 by 36, moved 7 left and 3 up, so it spans x -7 to 41 and y -3 to 33
    // around a 37 by 29 target.
    const std::vector<Case> cases = {
        {40, 30, viewOf(2, 0, 0), 83, 61},                         // target a little larger
        {40, 30, viewOf(z, -7 / z, -2.5L), 37, 29},                // zoom 1.2, clipped on all sides
        {37, 23, viewOf(z * z * z, 2.9L, 1.2L), 67, 45},           // odd sizes, enlarged
        {9, 7, viewOf(view::zoomUpperBound(), -1.3L, -0.9L), 41, 27},
        {64, 48, viewOf(view::zoomLowerBound(), 7.5L, 2.5L), 33, 23},
        {64, 48, viewOf(1 / z, -6, -4.8L), 30, 30},                // shrunk by 1.2, clipped
        {40, 30, viewOf(1, 2, 0), 45, 30},                         // unscaled, shifted
        {40, 30, viewOf(1, 0, 0), 40, 30},                         // unscaled, the whole target
        {41, 29, viewOf(1, 0.5L, -0.5L), 43, 31},                  // unscaled, every middle on a corner
        {5, 3, viewOf(view::zoomLowerBound(), 0.3L, -0.2L), 3, 2},  // edge pixels take the most
        {300, 12, viewOf(z, -3.3L, 0), 333, 14},                   // rows of many blocks of every width
    };
    std::vector<view::RowKernel> kernels{view::RowKernel::Scalar};
    // Relies on the enumerators rising from Scalar to Avx512: where Avx512 is the best kernel, all
    // three are tested.
    if (view::bestRowKernel() >= view::RowKernel::Ssse3) kernels.push_back(view::RowKernel::Ssse3);
    if (view::bestRowKernel() >= view::RowKernel::Avx512) kernels.push_back(view::RowKernel::Avx512);
    for (const Case& c : cases) {
        const platform::Bitmap source = patterned(c.sourceW, c.sourceH);
        // Reference and target start from the same background, which is neither white nor black,
        // so a kernel that writes beyond the rectangle shows up as a difference.
        const platform::Bitmap expected =
            referenceStretch(source, c.view, viewtest::filled(c.targetW, c.targetH, 0x5A5A5A));
        for (view::RowKernel kernel : kernels) {
            // A new cache for each kernel keeps maps made for another kernel or view from being
            // reused.
            view::ScaleCache cache;
            cache.useKernel(kernel);
            platform::Bitmap target = viewtest::filled(c.targetW, c.targetH, 0x5A5A5A);
            view::scalePicture(target, source, c.view, cache);
            for (int y = 0; y < c.targetH; ++y)
                for (int x = 0; x < c.targetW; ++x)
                    ASSERT_EQ(target.at(x, y), expected.at(x, y))
                        << "kernel " << int(kernel) << ", zoom " << double(c.view.zoom) << ", pixel " << x << ", " << y;
        }
    }
}

}  // namespace
