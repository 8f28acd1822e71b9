#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Bitmap.h"

namespace {

size_t pixelCount(const platform::Bitmap& b) { return size_t(b.width()) * size_t(b.height()); }

// Small pictures live on the heap, large ones (a 4K capture) in memory of
// their own: either way a new zeroed bitmap is all zeros, even where the
// memory last held another picture's pixels.
TEST(BitmapTest, NewPixelsAreZeroWhateverTheMemoryHeldBefore) {
    for (const auto& [w, h] : {std::pair{7, 5}, {700, 1030}, {3840, 2160}}) {
        for (int round = 0; round < 2; ++round) {
            platform::Bitmap b(w, h);
            const uint32_t* p = b.pixels();
            EXPECT_TRUE(std::all_of(p, p + pixelCount(b), [](uint32_t v) { return v == 0; })) << w << " x " << h;
            std::fill(b.pixels(), b.pixels() + pixelCount(b), 0xFFFFFFFFu);
        }
    }
}

#ifdef __SANITIZE_ADDRESS__
// The sanitizer still sees a write just past a large picture's pixels.
TEST(BitmapDeathTest, WritePastALargePictureIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::Bitmap b(3840, 2160);
            volatile uint32_t* past = b.pixels() + pixelCount(b);
            *past = 1;
        },
        "");
}
#endif

}  // namespace
