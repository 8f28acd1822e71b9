/*
 * Checks how a list of changed rectangles becomes the rectangles that are presented.
 * mergeForPresent joins two of them when their bounding rectangle adds no more pixels than one
 * extra blit is reckoned to cost. A table pins that threshold with exact numbers. Random damage,
 * made disjoint by addDisjoint, then checks coverage, overlap and the total of added pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "view/OverlayList.h"
#include "view/PresentRects.h"

namespace {

using platform::Rect;

// Rectangles are compared in a fixed order, top then left first, so the table doesn't depend on
// the order in which the merge returns them.
std::vector<Rect> sorted(std::vector<Rect> rects) {
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    return rects;
}

// The gap cases sit on both sides of the limit: 100 columns by 10 rows is 1000 extra pixels and
// merges at cost 1000, while 11 rows make 1100 and don't.
TEST(PresentRects, NeighboursMergeWhereOneBlitCostsNoMore) {
    struct Case {
        const char* what;
        std::vector<Rect> parts;
        long long blitCost;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 1000, {}},
        {"empty parts go", {{5, 5, 5, 9}, {3, 4, 8, 4}}, 1000, {}},
        {"one part", {{1, 2, 30, 40}}, 1000, {{1, 2, 30, 40}}},
        {"halves of one rectangle", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 0, {{0, 0, 20, 10}}},
        {"a gap of what one blit costs", {{0, 0, 100, 10}, {0, 20, 100, 30}}, 1000, {{0, 0, 100, 30}}},
        {"a gap of a row more", {{0, 0, 100, 10}, {0, 21, 100, 31}}, 1000, {{0, 0, 100, 10}, {0, 21, 100, 31}}},
        {"far apart", {{0, 0, 10, 10}, {1000, 800, 1010, 810}}, 4096, {{0, 0, 10, 10}, {1000, 800, 1010, 810}}},
        // Worth it only once the first two are one: in either order.
        {"a merge makes the next", {{0, 0, 10, 10}, {12, 0, 22, 10}, {0, 12, 22, 20}}, 100, {{0, 0, 22, 20}}},
        {"the same, last first", {{0, 12, 22, 20}, {0, 0, 10, 10}, {12, 0, 22, 10}}, 100, {{0, 0, 22, 20}}},
        // What a pointer move with "Live view" changed at 1920 x 1080: the
        // old and new cross, its gaps and the value texts beside it.
        {"a pointer move",
         {{631, 360, 650, 361}, {640, 351, 641, 360}, {640, 361, 641, 370}, {637, 359, 640, 360},
          {641, 359, 745, 360}, {637, 370, 745, 387}, {637, 361, 640, 370}, {641, 361, 745, 370},
          {650, 360, 745, 361}, {637, 387, 745, 406}, {634, 362, 637, 363}, {643, 353, 644, 359},
          {640, 406, 748, 408}, {745, 387, 748, 406}, {745, 380, 748, 387}},
         view::kBlitCostPixels,
         {{631, 351, 748, 408}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorted(view::mergeForPresent(c.parts, c.blitCost)), sorted(c.expected)) << c.what;
}

// Random disjoint damage on a small frame: every damaged pixel is presented
// once, and only pixels that merges took in besides, at most one blit's cost
// for each merge.
TEST(PresentRects, CoversEveryPartOnceAndAddsAtMostABlitPerMerge) {
    constexpr int kSide = 64;
    std::mt19937 random(20270103);
    // Gives 0 to n - 1. With the fixed seed each run draws the same rounds, so a reported round
    // number can be reproduced.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Rect> parts;
        for (int n = 1 + pick(12); n > 0; --n) {
            const int x = pick(kSide), y = pick(kSide);
            // x and y are at most 63, so cutting at the frame's edge still leaves at least one
            // pixel. About half the parts are only one or two rows high.
            view::addDisjoint(parts, {x, y, std::min(kSide, x + 1 + pick(20)), std::min(kSide, y + 1 + pick(pick(2) ? 2 : 20))});
        }
        // Cost 0, 40 or 80; at 0 a merge may take in no undamaged pixel.
        const long long blitCost = pick(3) * 40;
        const std::vector<Rect> blits = view::mergeForPresent(parts, blitCost);

        int covering[kSide][kSide] = {};
        long long presented = 0;
        for (const Rect& b : blits) {
            presented += view::area(b);
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) ++covering[y][x];
        }
        long long damaged = 0;
        for (const Rect& p : parts) {
            damaged += view::area(p);
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x)
                    ASSERT_EQ(covering[y][x], 1) << "round " << round << ": pixel " << x << "," << y;
        }
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) ASSERT_LE(covering[y][x], 1) << "round " << round << ": overlap";
        // Joining n parts takes at most n - 1 merges: three parts at cost 40 may add 80 pixels.
        EXPECT_LE(presented, damaged + (long long)(parts.size() - 1) * blitCost) << "round " << round;
    }
}

}  // namespace
