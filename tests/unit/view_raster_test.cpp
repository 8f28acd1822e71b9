#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "view/Raster.h"
#include "view_test_pixels.h"

namespace {

using platform::Point;
using viewtest::invertedPixels;
using viewtest::patterned;
using viewtest::PixelSet;

class RasterTest : public viewtest::PixelTest {};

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

TEST_F(RasterTest, InvertingLineCoversTheStartAndStopsShortOfTheEnd) {
    struct Case {
        Point a, b;
        PixelSet covered;
    };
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
    std::uniform_int_distribution<int> coordinate(-20, 45);
    for (int i = 0; i < 200; ++i) {
        const Point p{coordinate(random), coordinate(random)}, q{coordinate(random), coordinate(random)};
        view::invertLine(b, p, q);
        view::invertLine(b, p, q);
    }
    EXPECT_TRUE(viewtest::samePixels(b, before));

    view::invertLine(b, {0, 5}, {30, 5});
    view::invertLine(b, {6, 0}, {6, 20});
    PixelSet expected = row(5, 0, 29);
    for (const auto& p : column(6, 0, 19)) expected.insert(p);
    expected.erase({6, 5});
    EXPECT_EQ(invertedPixels(before, b), expected);
}

TEST_F(RasterTest, DashedRectangleRunsFourOnTwoOffAroundTheOutline) {
    const platform::Bitmap before = patterned(20, 12);
    // Corners in all four orders give the same outline of x 2..16, y 1..8.
    const Point a{2, 1}, b{17, 9};
    platform::Bitmap first = before.clone();
    view::invertDashedRect(first, a, b);
    for (auto [p, q] : {std::pair{b, a}, std::pair{Point{2, 9}, Point{17, 1}}, std::pair{Point{17, 1}, Point{2, 9}}}) {
        platform::Bitmap other = before.clone();
        view::invertDashedRect(other, p, q);
        EXPECT_TRUE(viewtest::samePixels(other, first));
    }
    const PixelSet inverted = invertedPixels(before, first);
    for (auto [x, y] : inverted) EXPECT_TRUE(x == 2 || x == 16 || y == 1 || y == 8) << x << ", " << y;
    // 42 outline pixels: seven whole periods of six, four inverted in each.
    EXPECT_EQ(inverted.size(), 28u);
    PixelSet top;
    for (auto p : inverted)
        if (p.second == 1) top.insert(p);
    PixelSet expectedTop = row(1, 2, 5);
    for (auto s : {row(1, 8, 11), row(1, 14, 16)}) expectedTop.insert(s.begin(), s.end());
    EXPECT_EQ(top, expectedTop);

    view::invertDashedRect(first, b, a);
    EXPECT_TRUE(viewtest::samePixels(first, before));
}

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
    view::outlineRect(b, {2, 2, 6, 5}, platform::kRed);
    PixelSet ring = row(2, 2, 5);
    for (auto s : {row(4, 2, 5), column(2, 2, 4), column(5, 2, 4)}) ring.insert(s.begin(), s.end());
    EXPECT_EQ(changed(b), ring);

    b = before.clone();
    view::fillRect(b, {-5, -5, 3, 2}, platform::kRed);
    PixelSet block = row(0, 0, 2);
    for (auto p : row(1, 0, 2)) block.insert(p);
    EXPECT_EQ(changed(b), block);

    b = before.clone();
    view::fillRect(b, {5, 5, 5, 9}, platform::kRed);
    view::outlineRect(b, {5, 5, 9, 5}, platform::kRed);
    view::fillRect(b, {INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX}, platform::kRed);
    EXPECT_EQ(changed(b), PixelSet{});
}

TEST_F(RasterTest, ShrinkCombinesEverySourcePixelOfADestinationPixelByAnd) {
    const platform::Bitmap source = patterned(5, 4);
    platform::Bitmap target(3, 2);
    view::ScaleCache cache;
    // 5 columns into 2: [0, 2) and [2, 5); 4 rows into 2: [0, 2) and [2, 4).
    view::scalePicture(target, source, {0, 0, 2, 2}, cache);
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

TEST_F(RasterTest, EnlargeTakesTheSourcePixelOfTheExactColumnMap) {
    const platform::Bitmap source = patterned(3, 1);
    const uint32_t s0 = source.at(0, 0), s1 = source.at(1, 0), s2 = source.at(2, 0);
    struct Case {
        TRect dest;
        int targetWidth;
        std::vector<uint32_t> row;
    };
    const std::vector<Case> cases = {
        {{0, 0, 7, 1}, 7, {s0, s0, s0, s1, s1, s2, s2}},  // floor(k * 3 / 7)
        {{-2, 0, 5, 1}, 4, {s0, s1, s1, s2}},              // the same map, clipped on the left
        {{INT_MIN, 0, INT_MAX, 1}, 3, {s1, s1, s1}},        // no overflow for an enormous rectangle
    };
    for (const Case& c : cases) {
        platform::Bitmap target(c.targetWidth, 1);
        view::ScaleCache cache;
        view::scalePicture(target, source, c.dest, cache);
        std::vector<uint32_t> got(target.pixels(), target.pixels() + c.targetWidth);
        EXPECT_EQ(got, c.row) << c.dest.Left;
    }
}

}  // namespace

namespace {

// Straight from the definition: destination pixel d of an axis from origin
// over extent pixels takes the source range [floor(i·S/D), floor((i+1)·S/D))
// with i = d - origin, at least one pixel, combined by AND.
uint32_t referencePixel(const platform::Bitmap& source, const TRect& dest, int x, int y) {
    auto range = [](long long i, long long s, long long d, long long& lo, long long& hi) {
        lo = i * s / d;
        hi = std::max(lo + 1, (i + 1) * s / d);
    };
    long long x0, x1, y0, y1;
    range(x - dest.Left, source.width(), dest.Right - dest.Left, x0, x1);
    range(y - dest.Top, source.height(), dest.Bottom - dest.Top, y0, y1);
    uint32_t v = 0xFFFFFFFF;
    for (long long sy = y0; sy < y1; ++sy)
        for (long long sx = x0; sx < x1; ++sx) v &= source.at(int(sx), int(sy));
    return v;
}

TEST_F(RasterTest, EveryRowKernelMatchesTheDefinitionOfTheStretch) {
    struct Case {
        int sourceW, sourceH;
        TRect dest;
        int targetW, targetH;
    };
    const std::vector<Case> cases = {
        {40, 30, {0, 0, 80, 60}, 83, 61},      // zoom 2, target a little larger
        {40, 30, {-7, -3, 41, 33}, 37, 29},    // zoom 1.2, clipped on all sides
        {37, 23, {5, 2, 66, 43}, 67, 45},      // odd sizes, enlarged
        {9, 7, {-300, -200, 139, 108}, 41, 27},  // zoom ~15
        {64, 48, {3, 1, 29, 20}, 33, 23},      // shrunk to 1.2^-5
        {64, 48, {-5, -4, 48, 36}, 30, 30},    // shrunk by 1.2, clipped
        {40, 30, {2, 0, 42, 30}, 45, 30},      // unscaled, shifted
        {40, 30, {0, 0, 41, 29}, 41, 29},      // one axis enlarged, the other shrunk
        {5, 3, {0, 0, 3, 9}, 3, 9},
    };
    const std::vector<view::RowKernel> kernels =
        view::bestRowKernel() == view::RowKernel::Ssse3
            ? std::vector<view::RowKernel>{view::RowKernel::Scalar, view::RowKernel::Ssse3}
            : std::vector<view::RowKernel>{view::RowKernel::Scalar};
    for (const Case& c : cases) {
        const platform::Bitmap source = patterned(c.sourceW, c.sourceH);
        for (view::RowKernel kernel : kernels) {
            view::ScaleCache cache;
            cache.useKernel(kernel);
            platform::Bitmap target = viewtest::filled(c.targetW, c.targetH, 0x5A5A5A);
            view::scalePicture(target, source, c.dest, cache);
            for (int y = 0; y < c.targetH; ++y)
                for (int x = 0; x < c.targetW; ++x) {
                    const bool inside = x >= c.dest.Left && x < c.dest.Right && y >= c.dest.Top && y < c.dest.Bottom;
                    ASSERT_EQ(target.at(x, y), inside ? referencePixel(source, c.dest, x, y) : 0x5A5A5Au)
                        << "kernel " << int(kernel) << ", rect " << c.dest.Left << " " << c.dest.Top << ", pixel "
                        << x << ", " << y;
                }
        }
    }
}

}  // namespace
