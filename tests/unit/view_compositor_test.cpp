#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "view/Compositor.h"
#include "view_test_pixels.h"

namespace {

using view::ViewState;
using viewtest::patterned;

class CompositorTest : public viewtest::PixelTest {
protected:
    view::ViewCompositor compositor;

    // Composes into a back buffer that held something other than white.
    platform::Bitmap compose(const platform::Bitmap& picture, const ViewState& v, int w, int h) {
        platform::Bitmap back = viewtest::filled(w, h, 0x123456);
        compositor.composeBase(back, picture, v);
        return back;
    }
};

TEST_F(CompositorTest, PictureAtZoomOneWithWhiteAroundIt) {
    const platform::Bitmap picture = patterned(40, 30);
    ViewState v;
    v.offsetX = 10;
    v.offsetY = 20;
    const platform::Bitmap back = compose(picture, v, 100, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 50 && y >= 20 && y < 50;
            ASSERT_EQ(back.at(x, y), inside ? picture.at(x - 10, y - 20) : platform::kWhite) << x << ", " << y;
        }
}

TEST_F(CompositorTest, ZoomTwoMakesEachPixelATwoByTwoBlock) {
    const platform::Bitmap picture = patterned(40, 30);
    ViewState v;
    v.zoom = 2;
    v.offsetX = -3;  // picture column 3 at paint-box x 0
    v.offsetY = 1;   // picture row 0 at paint-box y 2
    const platform::Bitmap back = compose(picture, v, 50, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = y >= 2 && y < 62;
            ASSERT_EQ(back.at(x, y), inside ? picture.at(x / 2 + 3, (y - 2) / 2) : platform::kWhite) << x << ", " << y;
        }
}

TEST_F(CompositorTest, ShrunkPictureKeepsADarkOnePixelLineVisible) {
    constexpr uint32_t light = 0xF0F0F0, dark = 0x303030;
    for (bool vertical : {true, false}) {
        platform::Bitmap picture = viewtest::filled(200, 150, light);
        for (int i = 0; i < (vertical ? 150 : 200); ++i)
            (vertical ? picture.at(101, i) : picture.at(i, 77)) = dark;
        ViewState v;
        v.zoom = view::zoomLowerBound();
        const platform::Rect r = view::pictureRect(v, 200, 150);
        ASSERT_EQ(r, (platform::Rect{0, 0, 80, 60}));
        const platform::Bitmap back = compose(picture, v, 100, 70);
        std::set<int> darkLines;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x) {
                const uint32_t p = back.at(x, y);
                if (x >= 80 || y >= 60) {
                    ASSERT_EQ(p, platform::kWhite);
                } else if (p == dark) {
                    darkLines.insert(vertical ? x : y);
                } else {
                    ASSERT_EQ(p, light) << x << ", " << y;
                }
            }
        ASSERT_EQ(darkLines.size(), 1u);
        const int line = *darkLines.begin();
        for (int i = 0; i < (vertical ? 60 : 80); ++i)
            EXPECT_EQ(vertical ? back.at(line, i) : back.at(i, line), dark) << "the line is broken at " << i;
    }
}

TEST_F(CompositorTest, ReusedCompositorMatchesAFreshOneAfterEveryViewChange) {
    const platform::Bitmap picture = patterned(64, 48);
    ViewState a;
    a.zoom = 2;
    a.offsetX = -5.25L;
    ViewState b;
    b.zoom = view::zoomLowerBound();
    b.offsetY = 7;
    ViewState c;
    c.offsetX = 0.5L;  // zoom 1, half-pixel offset: the rectangle is one pixel wider than the picture
    ViewState d;
    d.zoom = view::zoomUpperBound();
    d.offsetX = -20.3L;
    d.offsetY = -9.9L;
    for (const ViewState& v : {a, b, c, d, a, a, c}) {
        const platform::Bitmap reused = compose(picture, v, 90, 60);
        view::ViewCompositor fresh;
        platform::Bitmap expected = viewtest::filled(90, 60, 0);
        fresh.composeBase(expected, picture, v);
        EXPECT_TRUE(viewtest::samePixels(reused, expected)) << double(v.zoom);
    }
    // The back buffer's size is part of what the maps depend on.
    const platform::Bitmap smaller = compose(picture, a, 40, 30);
    view::ViewCompositor fresh;
    platform::Bitmap expected(40, 30);
    fresh.composeBase(expected, picture, a);
    EXPECT_TRUE(viewtest::samePixels(smaller, expected));
}

// What a step's pixels are made from when they were not kept: any
// rectangle of the frame, in the picture, across its edges or in the white
// around it, at every kind of zoom.
TEST_F(CompositorTest, ARectangleComposedIntoMemoryEqualsTheFrameThere) {
    const platform::Bitmap picture = patterned(64, 48);
    ViewState enlarged;
    enlarged.zoom = 2;
    enlarged.offsetX = -5.25L;
    enlarged.offsetY = 9;
    ViewState shrunk;
    shrunk.zoom = view::zoomLowerBound();
    shrunk.offsetX = 13;
    shrunk.offsetY = 7;
    ViewState straight;
    straight.offsetX = 20.5L;
    straight.offsetY = -6;
    const std::vector<platform::Rect> rects = {{0, 0, 90, 60},  {0, 0, 1, 60},   {25, 10, 60, 50},
                                               {80, 55, 90, 60}, {10, 30, 11, 31}, {0, 20, 90, 21}};
    for (const ViewState& v : {enlarged, shrunk, straight}) {
        const platform::Bitmap frame = compose(picture, v, 90, 60);
        for (const platform::Rect& r : rects) {
            std::vector<uint32_t> made(static_cast<size_t>((r.right - r.left) * (r.bottom - r.top)), 0x123456);
            view::ViewCompositor other;  // maps made for this on their own
            other.composeRectInto(made.data(), r, picture, v, 90, 60);
            size_t at = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x, ++at)
                    ASSERT_EQ(made[at], frame.at(x, y)) << double(v.zoom) << " at " << x << ", " << y;
        }
    }
    std::vector<uint32_t> none(4, 0);
    compositor.composeRectInto(none.data(), {1, 1, 3, 3}, platform::Bitmap(), straight, 90, 60);
    EXPECT_EQ(none, std::vector<uint32_t>(4, platform::kWhite)) << "no picture: all white";
}

// A frame large enough to be composed in bands by several threads gives
// what one scale of the whole picture gives: every band's rows, the seams
// between bands and the white around the picture.
TEST_F(CompositorTest, AFrameComposedInBandsEqualsOneWholeScale) {
    const platform::Bitmap picture = patterned(1900, 950);
    constexpr int w = 2111, h = 1003;  // enough pixels for helpers at every zoom; rows no multiple of a band
    for (const int zoomSteps : {0, 1, 4, -1, -5}) {
        ViewState v;
        for (int i = 0; i < std::abs(zoomSteps); ++i) view::zoomStep(v, zoomSteps > 0, 900, 400, w, h, 1900, 950);
        v.offsetX += 0.37L;
        const platform::Bitmap banded = compose(picture, v, w, h);
        platform::Bitmap expected = viewtest::filled(w, h, platform::kWhite);
        view::ScaleCache cache;
        view::scalePicture(expected, picture, v, cache);
        EXPECT_TRUE(viewtest::samePixels(banded, expected)) << "zoom steps " << zoomSteps;
    }
}

// One bit per column residue and one per row residue cleared: a pixel's
// colour tells its column and row modulo 12, and an AND of a few neighbours
// tells which of them were combined.
uint32_t residueColour(int x, int y) { return 0xFFFFFFu & ~((1u << (x % 12)) | (1u << (12 + y % 12))); }

platform::Bitmap residuePicture(int w, int h) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = residueColour(x, y);
    return b;
}

TEST_F(CompositorTest, EachPaintBoxPixelShowsThePicturePixelItsMiddleReads) {
    constexpr int kPw = 61, kPh = 47;
    const platform::Bitmap picture = residuePicture(kPw, kPh);
    const Extended zooms[] = {1, 2, view::zoomUpperBound(), view::zoomLowerBound()};
    const std::pair<Extended, Extended> offsets[] = {
        {0, 0}, {3, -2}, {0.3L, 0.7L}, {-4.37L, 2.61L}, {0.5L, -0.5L}, {-1.25L, 1.75L}, {2.0L / 3, -5.0L / 7}};
    for (const Extended zoom : zooms)
        for (const auto& [ox, oy] : offsets) {
            ViewState v;
            v.zoom = zoom;
            v.offsetX = ox;
            v.offsetY = oy;
            const platform::Rect r = view::pictureRect(v, kPw, kPh);
            const int w = r.right + 3, h = r.bottom + 3;
            const platform::Bitmap back = compose(picture, v, w, h);
            for (int y = std::max(r.top, 0); y < r.bottom; ++y)
                for (int x = std::max(r.left, 0); x < r.right; ++x) {
                    const RealPoint p = view::screenToImage(v, x, y);
                    const int i = int(std::floor(p.x)), j = int(std::floor(p.y));
                    // A middle exactly on the picture's outer edge reads a
                    // point outside it.
                    if (i < 0 || j < 0 || i >= kPw || j >= kPh) continue;
                    const uint32_t shown = back.at(x, y), read = residueColour(i, j);
                    if (zoom >= 1)
                        ASSERT_EQ(shown, read) << double(zoom) << " offset " << double(ox) << ", " << double(oy)
                                               << ": pixel " << x << ", " << y << " reads " << i << ", " << j;
                    else
                        ASSERT_EQ(shown & ~read, 0u) << double(ox) << ", " << double(oy) << ": pixel " << x << ", "
                                                     << y << " does not combine " << i << ", " << j;
                }
        }
}

TEST_F(CompositorTest, RedFrameIsFiveDeepLeftAndTopSevenRightAndBottom) {
    platform::Bitmap back = viewtest::filled(40, 30, platform::kWhite);
    view::ViewCompositor::drawRedFrame(back);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool frame = x < 5 || y < 5 || x >= 33 || y >= 23;
            ASSERT_EQ(back.at(x, y), frame ? platform::kRed : platform::kWhite) << x << ", " << y;
        }
    platform::Bitmap tiny = viewtest::filled(3, 2, platform::kWhite);
    view::ViewCompositor::drawRedFrame(tiny);
    EXPECT_TRUE(viewtest::samePixels(tiny, viewtest::filled(3, 2, platform::kRed)));
}

}  // namespace

// A pan moves the composition rather than composing it again: wherever the
// maps allow that, the moved buffer must equal a fresh composition, and the
// usual pan steps at zoom 1 and enlarged must be movable. (Shrunk, the
// rounding of the middles does not move with the offset, so those pans are
// mostly composed again; they must still come out exact.)
TEST_F(CompositorTest, PanMovesTheCompositionExactlyAsComposingItAgain) {
    const platform::Bitmap picture = patterned(150, 110);
    constexpr int w = 120, h = 90;
    struct Case {
        const char* name;
        int zoomSteps;  // about the window's middle, from zoom 1
        int leastMoved;
    };
    const Case cases[] = {{"zoom 1", 0, 5}, {"enlarged 1.2", 1, 5}, {"enlarged 1.2^9", 9, 5},
                          {"shrunk 1.2^-1", -1, 0}, {"shrunk 1.2^-5", -5, 0}};
    const std::pair<int, int> drags[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, -2}, {-7, 5}, {40, 0}, {0, -30}};
    for (const Case& c : cases) {
        ViewState v;
        for (int i = 0; i < std::abs(c.zoomSteps); ++i) view::zoomStep(v, c.zoomSteps > 0, w / 2, h / 2, w, h, 150, 110);
        platform::Bitmap back = compose(picture, v, w, h);
        int moved = 0;
        int anchorX = 60, anchorY = 45;
        for (const auto& [dx, dy] : drags) {
            view::panStep(v, anchorX, anchorY, anchorX + dx, anchorY + dy, w, h, 150, 110);
            if (const auto move = compositor.prepareMove(back, picture, v)) {
                compositor.composeMoved(back, picture, v, *move);
                ++moved;
            } else {
                compositor.composeBase(back, picture, v);
            }
            view::ViewCompositor fresh;
            platform::Bitmap expected = viewtest::filled(w, h, 0);
            fresh.composeBase(expected, picture, v);
            ASSERT_TRUE(viewtest::samePixels(back, expected)) << c.name << ", drag " << dx << ", " << dy;
        }
        EXPECT_GE(moved, c.leastMoved) << c.name;
    }
}
