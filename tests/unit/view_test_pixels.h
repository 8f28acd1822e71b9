#pragma once
// Pixel fixtures shared by the view tests.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/headless/HeadlessDesktop.h"

namespace viewtest {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// Every pixel a different colour, so that a copy from the wrong place or an
// inversion of the wrong pixel shows.
inline uint32_t patternColour(int x, int y) { return (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) & 0xFFFFFF; }

inline platform::Bitmap patterned(int w, int h) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = patternColour(x, y);
    return b;
}

inline platform::Bitmap filled(int w, int h, uint32_t colour) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = colour;
    return b;
}

inline bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// The pixels of after that are the inverse of before; fails the test for a
// pixel changed in any other way.
inline PixelSet invertedPixels(const platform::Bitmap& before, const platform::Bitmap& after) {
    PixelSet inverted;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (after.at(x, y) == (before.at(x, y) ^ 0xFFFFFFu))
                inverted.insert({x, y});
            else
                EXPECT_EQ(after.at(x, y), before.at(x, y)) << "pixel " << x << ", " << y;
        }
    return inverted;
}

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override { headless::resetDesktop(); }
};

}  // namespace viewtest
