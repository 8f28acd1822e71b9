// The undo history of crops: what they cut off is kept as strips within a
// byte budget, the oldest going first, and gives the picture back exactly.
#include <gtest/gtest.h>

#include "ui/ChartHistory.h"

namespace {

// The strips of one crop: what lies outside kept, and the points move by
// the kept corner, as the crop command does it.
void crop(ui::ChartHistory& history, io::ChartDocument& chart, const platform::Rect& kept) {
    ui::ChartHistory::CropStart before = ui::ChartHistory::beginCrop(chart);
    ui::CropStrips strips({chart.picture.width(), chart.picture.height()}, kept);
    strips.cut(chart.picture);
    chart.points.shift(-kept.left, -kept.top);
    history.finishCrop(std::move(before), chart, std::move(strips));
}

// 40 crops of a 4K capture, each cutting one column: the history keeps the
// newest within the budget (sixteen and a half strips of a column here),
// every one of them undoes to the picture before it, and the oldest are gone.
TEST(ChartHistory, TheStripsOfCropsStayWithinTheBudget) {
    constexpr size_t kColumnStrip = size_t(4) * 2160;
    constexpr size_t kBudget = kColumnStrip * 33 / 2;
    io::ChartDocument chart;
    chart.picture = io::ChartPicture::fromCapture(platform::Bitmap(3840, 2160));
    ui::ChartHistory history(kBudget);
    history.reset(chart);
    constexpr int kCrops = 40;
    for (int i = 1; i <= kCrops; ++i) {
        crop(history, chart, {1, 0, chart.picture.width(), 2160});
        ASSERT_EQ(chart.picture.width(), 3840 - i);
        ASSERT_LE(history.pictureBytes(), kBudget) << i;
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
    EXPECT_EQ(history.pictureBytes(), 0u) << "an undone crop holds nothing";
    while (history.redo(chart)) {
    }
    EXPECT_EQ(chart.picture.width(), 3840 - kCrops) << "the picture shown is never dropped";
}

// Every pixel differs from its neighbours, so a strip put back one pixel
// off, or the wrong one, shows.
platform::Bitmap numberedPixels(int width, int height) {
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.at(x, y) = (uint32_t(y * width + x) * 2654435761u) & 0xFFFFFF;
    return b;
}

struct ChartState {
    int width, height;
    std::vector<uint32_t> pixels;
    std::vector<std::pair<double, double>> points;
    bool operator==(const ChartState&) const = default;

    static ChartState of(const io::ChartDocument& chart) {
        const platform::Bitmap& b = chart.picture.bitmap;
        ChartState s{b.width(), b.height(), {b.pixels(), b.pixels() + size_t(b.width()) * b.height()}, {}};
        for (const model::TablePoint& p : chart.points.points()) s.points.emplace_back(double(p.at.x), double(p.at.y));
        return s;
    }
};

// Crops on all sides, at the edges and with points present, under a budget
// that lets the oldest crop go: undo and redo walk through the same
// pictures and points, pixel for pixel.
TEST(ChartHistory, ACropUndoneAndRedoneGivesBackThePictureAndThePointsExactly) {
    io::ChartDocument chart;
    chart.picture = io::ChartPicture::fromCapture(numberedPixels(64, 48));
    // The first crop cuts 1,092 pixels, the second 1,380, the third 278:
    // the first goes when the second comes, the last two fit.
    ui::ChartHistory history(4 * (1380 + 278 + 25));
    history.reset(chart);
    history.recordPoints(chart, chart.points.add({10.5, 20.25}));
    crop(history, chart, {5, 4, 60, 40});
    std::vector<ChartState> states{ChartState::of(chart)};  // the oldest that stays
    history.recordPoints(chart, chart.points.add({40.75, 3.5}));
    states.push_back(ChartState::of(chart));
    crop(history, chart, {0, 0, 30, 20});  // the right and the bottom only
    states.push_back(ChartState::of(chart));
    history.recordPoints(chart, chart.points.add({1, 1}));
    states.push_back(ChartState::of(chart));
    crop(history, chart, {2, 3, 25, 17});
    states.push_back(ChartState::of(chart));
    ASSERT_EQ(chart.picture.width(), 23);

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.undo(chart));
        ASSERT_EQ(ChartState::of(chart), states[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(history.undo(chart)) << "the first crop went with the budget";
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.redo(chart));
        ASSERT_EQ(ChartState::of(chart), states[i]) << "redo to " << i;
    }
}

}  // namespace
