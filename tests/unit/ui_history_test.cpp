// The undo history of crops: the pictures they replaced are kept within a
// byte budget, the oldest going first.
#include <gtest/gtest.h>

#include "ui/ChartHistory.h"

namespace {

// 40 crops of a 4K capture, each cutting one column: the history keeps the
// newest within the budget, every one of them undoes to the picture before
// it, and the oldest are gone.
TEST(ChartHistory, ThePicturesOfCropsStayWithinTheBudget) {
    io::ChartDocument chart;
    chart.picture = io::ChartPicture::fromCapture(platform::Bitmap(3840, 2160));
    ui::ChartHistory history;
    history.reset(chart);
    constexpr int kCrops = 40;
    for (int i = 1; i <= kCrops; ++i) {
        ui::ChartHistory::CropStart before = ui::ChartHistory::beginCrop(chart);
        chart.picture = io::ChartPicture::fromCapture(platform::Bitmap(3840 - i, 2160));
        history.finishCrop(std::move(before), chart, 1, 0);
        ASSERT_LE(history.pictureBytes(), ui::ChartHistory::kPictureBudget) << i;
    }
    const size_t kept = history.size();
    EXPECT_GE(kept, 16u);
    EXPECT_LT(kept, 20u);
    for (size_t undone = 1; undone <= kept; ++undone) {
        ASSERT_TRUE(history.undo(chart));
        EXPECT_EQ(chart.picture.width(), 3840 - kCrops + int(undone)) << undone;
    }
    EXPECT_FALSE(history.undo(chart)) << "the oldest steps are gone";
    EXPECT_EQ(chart.picture.height(), 2160);
    while (history.redo(chart)) {
    }
    EXPECT_EQ(chart.picture.width(), 3840 - kCrops) << "the picture shown is never dropped";
}

}  // namespace
