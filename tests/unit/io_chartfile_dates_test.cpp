// A chart with a date and time axis in the chart file: its values stored as
// spreadsheet day numbers where every reader finds them, its kind in the
// block after the picture (after the points), and a file that marks a
// logarithmic axis as a date axis read as numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/AxisKindBlock.h"
#include "io/ChartFile.h"
#include "io/PointsBlock.h"
#include "model/Calendar.h"
#include "unit/io_testing.h"

namespace {

using model::TimeUnit;

constexpr size_t kXEnd0Value = 32, kXEnd1Value = 48 + 32;  // in the X axis record, at the file's start

// X from 2020-01-01 to 2024-01-01 (day numbers 43831 and 45292), shown in
// days; Y plain numbers; two points.
io::ChartDocument datedChart() {
    io::ChartDocument chart;
    chart.labelFont = iotest::tahoma12();
    chart.picture = io::ChartPicture::fromCapture(platform::Bitmap(4, 3));
    CalibrationAxis& x = chart.xAxis;
    x.point[0] = {{0, 2}, model::secondsAt({2020, 1, 1}), true};
    x.point[1] = {{3, 2}, model::secondsAt({2024, 1, 1}), true};
    x.axisDefined = true;
    CalibrationAxis& y = chart.yAxis;
    y.point[0] = {{0, 2}, 0, true};
    y.point[1] = {{0, 0}, 50, true};
    y.axisDefined = true;
    chart.axisKinds.x = {true, {TimeUnit::day, false}};
    chart.points.add({1, 1});
    chart.points.add({2, 1.5L});
    return chart;
}

Extended extendedAt(const std::vector<uint8_t>& bytes, size_t at) {
    Extended v = 0;
    std::memcpy(&v, &bytes[at], io::kExtendedSize);
    return v;
}

}  // namespace

TEST(ChartFileDates, ADateAxisComesBackAndSavesByteForByte) {
    const io::ChartDocument chart = datedChart();
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, "");
    const io::ChartDocument& back = loaded.document;
    EXPECT_EQ(back.axisKinds, chart.axisKinds);
    EXPECT_EQ(back.xAxis.point[0].value, chart.xAxis.point[0].value);
    EXPECT_EQ(back.xAxis.point[1].value, chart.xAxis.point[1].value);
    EXPECT_EQ(back.yAxis.point[1].value, 50);
    EXPECT_EQ(back.points.points().size(), 2u);
    EXPECT_EQ(io::encodeChart(back), file);

    // The kinds close the file, after the points.
    const std::vector<uint8_t> kinds = io::encodeAxisKindBlock(chart.axisKinds);
    const std::vector<uint8_t> points = io::encodePointsBlock(chart.points);
    ASSERT_GT(file.size(), kinds.size() + points.size());
    EXPECT_TRUE(std::equal(kinds.begin(), kinds.end(), file.end() - kinds.size()));
    EXPECT_TRUE(std::equal(points.begin(), points.end(), file.end() - kinds.size() - points.size()));

    // Without points the kinds follow the picture straight away.
    io::ChartDocument noPoints = datedChart();
    noPoints.points = {};
    const std::vector<uint8_t> bare = io::encodeChart(noPoints);
    const io::LoadedChart bareBack = io::readChartBytes(bare.data(), bare.size());
    EXPECT_EQ(bareBack.document.axisKinds, chart.axisKinds);
    EXPECT_EQ(io::encodeChart(bareBack.document), bare);
}

TEST(ChartFileDates, AnOlderReaderFindsDayNumbersInTheValueFields) {
    const std::vector<uint8_t> file = io::encodeChart(datedChart());
    EXPECT_EQ(extendedAt(file, kXEnd0Value), 43831);
    EXPECT_EQ(extendedAt(file, kXEnd1Value), 45292);
    // What a reader of the plain format takes: the fixed fields, the
    // picture, and nothing of the blocks after it.
    io::MemorySource source(file.data(), file.size());
    io::ByteReader in(source);
    CalibrationAxis x(true);
    io::readAxis(x, in);
    EXPECT_EQ(x.point[0].value, 43831);
    EXPECT_EQ(x.point[1].value, 45292);
    EXPECT_FALSE(x.logarithmic);
}

TEST(ChartFileDates, WithoutADateAxisNothingIsAdded) {
    io::ChartDocument chart = datedChart();
    chart.axisKinds = {};
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const std::vector<uint8_t> points = io::encodePointsBlock(chart.points);
    EXPECT_TRUE(std::equal(points.begin(), points.end(), file.end() - points.size()));
    // The values stay the numbers they are.
    EXPECT_EQ(extendedAt(file, kXEnd0Value), chart.xAxis.point[0].value);
    EXPECT_TRUE(io::readChartBytes(file.data(), file.size()).document.axisKinds.isDefault());
}

TEST(ChartFileDates, ADateKindOnALogarithmicAxisOrADamagedBlockLeavesNumbers) {
    // A file whose X axis is logarithmic and marked as a date axis: the
    // writer never makes one; the scale wins, the values stay as stored.
    io::ChartDocument chart = datedChart();
    std::vector<uint8_t> file = io::encodeChart(chart);
    file[96] = 1;  // the X axis's logarithmic flag
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_FALSE(loaded.document.axisKinds.x.dateTime);
    EXPECT_TRUE(loaded.document.xAxis.logarithmic);
    EXPECT_EQ(loaded.document.xAxis.point[0].value, 43831);
    EXPECT_EQ(loaded.warning, "");

    // A cut kinds block: both axes show numbers, and the user is told.
    std::vector<uint8_t> cut = io::encodeChart(chart);
    cut.pop_back();
    const io::LoadedChart damaged = io::readChartBytes(cut.data(), cut.size());
    EXPECT_TRUE(damaged.document.axisKinds.isDefault());
    EXPECT_EQ(damaged.document.xAxis.point[0].value, 43831);
    EXPECT_EQ(damaged.document.points.points().size(), 2u);
    EXPECT_EQ(damaged.warning, io::kDamagedAxisKindWarning);
}
