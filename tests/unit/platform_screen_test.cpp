/*
 * Copies a rectangle of a simulated screen into a bitmap and compares each pixel with the function
 * that painted it.
 */
#include <gtest/gtest.h>

#include "platform/Screen.h"
#include "platform/headless/HeadlessDesktop.h"

namespace {

TEST(ScreenTest, CopyOfScreenHoldsEveryPixelOfItsSource) {
    headless::resetDesktop();
    auto& desk = headless::desktop();
    // Neighbouring pixels differ in value, so a shifted copy shows. The 5000 keeps the sums
    // positive at the negative coordinates used below.
    desk.screenPixel = [](int x, int y) { return static_cast<uint32_t>((x + 5000) * 3 + (y + 5000) * 1001) & 0xFFFFFF; };
    // A monitor left of the primary one lies at negative coordinates.
    const platform::Rect source = platform::Rect::withSize(-1280, -24, 1280, 1024);
    const platform::Bitmap copy = platform::copyOfScreen(source);
    ASSERT_EQ(copy.width(), source.width());
    ASSERT_EQ(copy.height(), source.height());
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x)
            ASSERT_EQ(copy.at(x, y), desk.screenPixel(source.left + x, source.top + y)) << x << "," << y;
    EXPECT_EQ(desk.screenCopies, std::vector<platform::Rect>{source});
}

}  // namespace
