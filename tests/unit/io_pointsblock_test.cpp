// The points block after the picture: round trip, damage at every length,
// charts without points exactly as before, and tables long enough to be
// read in several blocks, from a file and from memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "io/ChartFile.h"
#include "io/PointsBlock.h"
#include "unit/io_testing.h"

namespace {

// Checks the points stored after a chart's picture. Tables are written with the chart, read back
// from memory or a file, and compared exactly. A damaged or cut block must still load the chart
// and its picture, with a default table and a warning, whereas a spoilt picture fails the load.
// The block decoder is also tested alone, for its three results: read, absent and damaged. The
// patches count on the block's layout, in which the fixed-size point records come last, so many
// offsets are taken from the end.
io::ChartDocument smallChart() {
    io::ChartDocument chart;
    chart.labelFont = iotest::tahoma12();
    platform::Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.at(x, y) = uint32_t(x * 40 + y * 9000);
    chart.picture = io::ChartPicture::fromCapture(std::move(b));
    return chart;
}

// Three points and three series, the last made after the points and so empty. 0.1L and the long
// fraction would change if rounded to double, and the names cover multi-byte text, quotes, a line
// break and no text at all.
model::PointsTable busyTable() {
    model::PointsTable t;
    t.add({1.5L, -2.25L});
    t.newSeries();
    t.rename(1, "Mess\xC3\xBCng, \"A\"\n2");
    t.add({1e-300L, 123456.789012345678L});
    t.add({0.1L, 3});
    t.newSeries();
    t.rename(0, "");
    return t;
}

void expectSameTable(const model::PointsTable& a, const model::PointsTable& b) {
    EXPECT_EQ(a.series(), b.series());
    EXPECT_EQ(a.currentSeries(), b.currentSeries());
    // Ends this helper before a shorter b is indexed; the calling test goes on.
    ASSERT_EQ(a.points().size(), b.points().size());
    for (size_t i = 0; i < a.points().size(); ++i) {
        EXPECT_EQ(a.points()[i].at.x, b.points()[i].at.x) << i;
        EXPECT_EQ(a.points()[i].at.y, b.points()[i].at.y) << i;
        EXPECT_EQ(a.points()[i].series, b.points()[i].series) << i;
    }
}

TEST(PointsBlock, ChartRoundTripKeepsSeriesCurrentAndExactPositions) {
    io::ChartDocument chart = smallChart();
    chart.points = busyTable();
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, "");
    expectSameTable(loaded.document.points, chart.points);
    // Writing the loaded chart again also covers the fields that expectSameTable does not look at.
    EXPECT_EQ(io::encodeChart(loaded.document), file);
}

TEST(PointsBlock, AChartWithoutPointsIsWrittenExactlyAsBefore) {
    io::ChartDocument chart = smallChart();
    const std::vector<uint8_t> plain = io::encodeChart(chart);
    // The fields before the picture, the picture's size field and the BMP:
    // nothing follows.
    EXPECT_EQ(plain.size(), 317u + 120 + 4 + io::encodedBmpSize(chart.picture));
    chart.points.add({1, 1});
    chart.points.clear();  // points gone, the default series left: still no block
    EXPECT_EQ(io::encodeChart(chart), plain);
    chart.points.newSeries();
    EXPECT_GT(io::encodeChart(chart).size(), plain.size());
}

TEST(PointsBlock, ACutAtEveryOffsetLoadsTheChartWithoutPointsAndSaysSoOnce) {
    io::ChartDocument chart = smallChart();
    chart.points = busyTable();
    const std::vector<uint8_t> file = io::encodeChart(chart);
    // Without points the file ends at the picture, so its size is where the block starts. A file
    // cut just there looks complete and gives no warning; one byte more is a damaged block.
    const size_t blockStart = io::encodeChart(smallChart()).size();
    for (size_t n = blockStart; n < file.size(); ++n) {
        const io::LoadedChart loaded = io::readChartBytes(file.data(), n);
        EXPECT_TRUE(loaded.document.points.isDefault()) << n;
        EXPECT_EQ(loaded.document.picture.width(), 3) << n;
        EXPECT_EQ(loaded.warning, n == blockStart ? "" : io::kDamagedPointsWarning) << n;
    }
}

TEST(PointsBlock, CountsAndIndicesThatDoNotFitAreDamage) {
    const std::vector<uint8_t> good = io::encodePointsBlock(busyTable());
    // Eight bytes, a 2-byte version at 8 and a 4-byte body length at 10 come before the body. It
    // starts with the series count, then for each series the name's length, the name and a colour
    // byte; the first name is empty, so its colour is at body + 8.
    const size_t body = 14;
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // A point record is 24 bytes: x and y of 10 each, then the 4-byte series index that ends the
    // block. Before the records stand the current series and the point count, 4 bytes each.
    const size_t lastSeriesIndex = good.size() - 4;
    const size_t currentAt = good.size() - 3 * 24 - 4 - 4;  // before the point count and three points
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        io::PointsBlockStatus expected;
    };
    // Series index 3 is the first that does not exist among three. The NaN overwrites the last
    // point's y: exponent bits all set, with a mantissa of 0xC000000000000000.
    const Case cases[] = {
        {"whole", good, io::PointsBlockStatus::read},
        {"followed by more bytes", [&] { auto b = good; b.push_back(7); return b; }(), io::PointsBlockStatus::read},
        {"other data after the picture", {'B', 'M', 0, 0}, io::PointsBlockStatus::absent},
        {"version 2", patched(8, {2, 0}), io::PointsBlockStatus::damaged},
        {"length beyond the end", patched(10, {0xFF, 0xFF, 0, 0}), io::PointsBlockStatus::damaged},
        {"length short of the body", patched(10, {uint8_t(good.size() - body - 1), 0, 0, 0}),
         io::PointsBlockStatus::damaged},
        {"no series", patched(body, {0, 0, 0, 0}), io::PointsBlockStatus::damaged},
        {"huge series count", patched(body, {0xFF, 0xFF, 0xFF, 0x7F}), io::PointsBlockStatus::damaged},
        {"huge name length", patched(body + 4, {0xFF, 0xFF, 0xFF, 0xFF}), io::PointsBlockStatus::damaged},
        {"colour 8", patched(body + 4 + 4, {8}), io::PointsBlockStatus::damaged},
        {"current series beyond", patched(currentAt, {3, 0, 0, 0}), io::PointsBlockStatus::damaged},
        {"point series beyond", patched(lastSeriesIndex, {3, 0, 0, 0}), io::PointsBlockStatus::damaged},
        {"NaN position", patched(lastSeriesIndex - 10, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}),
         io::PointsBlockStatus::damaged},
    };
    for (const Case& c : cases) {
        model::PointsTable table;
        EXPECT_EQ(io::decodePointsBlock(c.bytes.data(), c.bytes.size(), table), c.expected) << c.name;
        if (c.expected != io::PointsBlockStatus::read) {
            EXPECT_TRUE(table.isDefault()) << c.name;
        }
    }
}

// A point is bound as an axis end is: within 2^24 pixels of the 3 x 2
// picture. One beyond is left out, the others are kept, and the warning is
// given once.
TEST(PointsBlock, PointsFarOutsideThePictureAreLeftOutWithTheWarning) {
    const Extended margin = 16777216;
    io::ChartDocument chart = smallChart();
    chart.points.add({1, 1});
    chart.points.add({std::ldexp(Extended(1), 40), 1});
    chart.points.add({-margin, 2 + margin});  // the edge: kept
    chart.points.add({1, -margin - 1});
    // Here x is on the edge and kept to its limit, so y alone excludes the point; 2^13300 fits the
    // extended type but is far past a double's range.
    chart.points.add({3 + margin, std::ldexp(Extended(1), 13300)});
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, io::kDamagedPointsWarning);
    ASSERT_EQ(loaded.document.points.points().size(), 2u);
    EXPECT_EQ(loaded.document.points.points()[0].at.x, 1);
    EXPECT_EQ(loaded.document.points.points()[1].at.x, -margin);
    EXPECT_EQ(loaded.document.points.series(), chart.points.series());
}

// Three blocks of records and a few more, each block read on its own.
TEST(PointsBlock, ALongTableIsReadWholeFromAFileAndFromMemoryAndAnyBadRecordIsDamage) {
    constexpr size_t kCount = 3 * 2048 + 5;
    io::ChartDocument chart = smallChart();
    chart.points.newSeries();
    chart.points.newSeries();
    model::PointList points;
    // The series cycle through all three and the positions stay near the picture, x up to about
    // 2049, so no point is left out as too far.
    for (size_t i = 0; i < kCount; ++i)
        points.push_back({{Extended(i) / 3, -Extended(i) * 1e-7L}, static_cast<uint32_t>(i % 3), false});
    chart.points.assign(chart.points.series(), 1, points);
    const std::vector<uint8_t> good = io::encodeChart(chart);
    const iotest::TempFolder folder;
    const std::string path = folder.file("long.chart");

    auto load = [&](const std::vector<uint8_t>& bytes) {
        iotest::writeBytes(path, bytes);
        return std::pair{io::readChartFile(path), io::readChartBytes(bytes.data(), bytes.size())};
    };
    for (const io::LoadedChart& loaded : {load(good).first, load(good).second}) {
        EXPECT_EQ(loaded.warning, "");
        expectSameTable(loaded.document.points, chart.points);
        for (const model::TablePoint& p : loaded.document.points.points()) ASSERT_FALSE(p.selected);
    }
    // One record spoilt in the first piece, a middle one and the last.
    const size_t recordsAt = good.size() - kCount * 24;
    // Within a record x is at 0, y at 10 and the series at 20. The last patch sets exponent 1 with
    // the top mantissa bit clear, which a valid 80-bit number with a nonzero exponent cannot have.
    const struct {
        size_t record;
        size_t offset;  // in the record
        std::vector<uint8_t> bytes;
    } spoilt[] = {{0, 20, {3, 0, 0, 0}},  // series beyond
                  {2048 + 17, 0, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}},  // NaN
                  {kCount - 1, 10, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}}};  // unnormal
    // Unlike a point too far outside the picture, one bad record costs the whole table.
    for (const auto& s : spoilt) {
        std::vector<uint8_t> bad = good;
        std::copy(s.bytes.begin(), s.bytes.end(), bad.begin() + static_cast<ptrdiff_t>(recordsAt + 24 * s.record + s.offset));
        const auto [fromFile, fromMemory] = load(bad);
        for (const io::LoadedChart* loaded : {&fromFile, &fromMemory}) {
            EXPECT_EQ(loaded->warning, io::kDamagedPointsWarning) << s.record;
            EXPECT_TRUE(loaded->document.points.isDefault()) << s.record;
        }
    }
    // A file cut among the records still loads without them, and a spoilt
    // picture fails the load as before, from the file and from memory.
    const std::vector<uint8_t> cut(good.begin(), good.end() - 24 * 2048);
    const auto [cutFile, cutMemory] = load(cut);
    for (const io::LoadedChart* loaded : {&cutFile, &cutMemory}) {
        EXPECT_EQ(loaded->warning, io::kDamagedPointsWarning);
        EXPECT_TRUE(loaded->document.points.isDefault());
    }
    std::vector<uint8_t> notBm = good;
    // Counts back over the block and the BMP to reach the picture's first byte, its 'B'.
    notBm[good.size() - io::encodePointsBlock(chart.points).size() - io::encodeBmp(chart.picture).size()] = 'X';
    iotest::writeBytes(path, notBm);
    for (const auto& read : {std::function<void()>([&] { io::readChartFile(path); }),
                             std::function<void()>([&] { io::readChartBytes(notBm.data(), notBm.size()); })}) {
        try {
            read();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).ends_with(io::kInvalidBitmapMessage)) << e.what();
        }
    }
}

TEST(ByteReader, SkipsPastFromAFileAndFromMemory) {
    std::vector<uint8_t> bytes(100000);
    // The term i / 256 shifts the pattern by one every 256 bytes, so a skip wrong by 256 reads a
    // different value.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    const iotest::TempFolder folder;
    const std::string path = folder.file("bytes");
    iotest::writeBytes(path, bytes);
    platform::File file = platform::File::openForReading(path);
    io::FileSource fromFile(file);
    io::MemorySource fromMemory(bytes.data(), bytes.size());
    for (io::ByteSource* source : {static_cast<io::ByteSource*>(&fromFile), static_cast<io::ByteSource*>(&fromMemory)}) {
        io::ByteReader in(*source);
        in.skip(3);
        EXPECT_EQ(in.u8(), bytes[3]);
        in.skip(80000);
        EXPECT_EQ(in.u8(), bytes[80004]);
        // After 3 + 1 + 80000 + 1 = 80005 bytes, 19995 are left. Asking for 19996 must throw and
        // use up nothing, as the next line checks.
        EXPECT_THROW(in.skip(100000 - 80005 + 1), platform::FileError);
        EXPECT_EQ(in.remaining(), 100000u - 80005);
    }
}

}  // namespace
