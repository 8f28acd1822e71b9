/*
 * Checks that a nudge moves the pointer by whole picture pixels at zoom 1 and above, and by at
 * least one screen pixel when the picture is shrunk.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/Nudge.h"

namespace {

// The picture pixel under a paint-box pixel's middle.
int pixelUnder(Extended zoom, Extended offset, int screen) { return int(std::floor((screen + 0.5L) / zoom - offset)); }

TEST(Nudge, OneOrTenImagePixelsAtEveryZoom) {
    for (const Extended zoom : {1.0L, 1.2L, 2.0L, 1.2L * 1.2L * 1.2L, view::zoomUpperBound()}) {
        for (const Extended offset : {0.0L, -13.37L, 250.25L}) {
            const view::ViewState state{zoom, offset, offset};
            for (const int steps : {1, -1, 10, -10}) {
                SCOPED_TRACE(double(zoom));
                SCOPED_TRACE(double(offset));
                SCOPED_TRACE(steps);
                const platform::Point from{700, 400};
                const platform::Point to = view::nudgedPointer(state, from, steps, 0);
                // Picture pixels are compared because a step can span several screen pixels: at
                // zoom 2 and offset 0, x 700 lies on pixel 350, so one step may land on 702 or
                // 703.
                EXPECT_EQ(pixelUnder(zoom, offset, to.x), pixelUnder(zoom, offset, from.x) + steps);
                EXPECT_EQ(to.y, from.y);
                const platform::Point down = view::nudgedPointer(state, from, 0, steps);
                EXPECT_EQ(pixelUnder(zoom, offset, down.y), pixelUnder(zoom, offset, from.y) + steps);
                EXPECT_EQ(down.x, from.x);
            }
        }
    }
}

TEST(Nudge, AtLeastOneScreenPixelWhenShrunk) {
    const view::ViewState state{view::zoomLowerBound(), 0, 0};  // about 0.4
    const platform::Point from{500, 300};
    EXPECT_EQ(view::nudgedPointer(state, from, 1, 0), (platform::Point{501, 300}));
    EXPECT_EQ(view::nudgedPointer(state, from, -1, 1), (platform::Point{499, 301}));
    const platform::Point far = view::nudgedPointer(state, from, 10, 0);
    // Ten picture pixels at about 0.4 come to 4 screen pixels, so 504 is expected, with one either
    // way for rounding.
    EXPECT_GE(far.x, 503);
    EXPECT_LE(far.x, 505);
}

}  // namespace
