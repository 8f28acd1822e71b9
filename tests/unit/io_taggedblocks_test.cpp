// The tagged blocks after the picture: the writer frames each kind the
// document has, and the reader takes known blocks in any order, passes
// blocks of other tags and stops at bytes that are no block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/ChartFile.h"
#include "io/PointsBlock.h"
#include "io/TaggedBlocks.h"
#include "unit/io_testing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The chart has no points of its own, so encoding it gives the bytes that come before any tagged
// block. The tests below append their blocks to those bytes.
io::ChartDocument smallChart() {
    io::ChartDocument chart;
    chart.labelFont = iotest::tahoma12();
    platform::Bitmap b(2, 2);
    b.at(1, 1) = 0x123456;
    chart.picture = io::ChartPicture::fromCapture(std::move(b));
    return chart;
}

// One point in each of two series, so a reader that takes the block reports two points in all.
model::PointsTable twoSeries() {
    model::PointsTable t;
    t.add({1.5L, 2.25L});
    t.newSeries();
    t.add({0.5L, 7});
    return t;
}

Bytes block(const char* tag, uint16_t version, const Bytes& body) {
    Bytes bytes;
    io::VectorSink sink(bytes);
    io::ByteWriter out(sink);
    io::writeTaggedBlock(out, tag, version, body);
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(TaggedBlocks, TheWriterFramesEachKindTheDocumentHasAfterThePlainFile) {
    io::ChartDocument chart = smallChart();
    const Bytes plain = io::encodeChart(chart);
    chart.points = twoSeries();
    const Bytes body = io::encodePointsBody(chart.points);
    // Eight tag letters, then the version as two bytes, low byte first. The four length bytes
    // inserted below count the body alone, without this 14-byte frame. They are copied from
    // memory, so the expected order is that of the machine running the test.
    Bytes frame = {'V', 'L', 'M', 'P', 'O', 'I', 'N', 'T', 1, 0};
    const uint32_t length = static_cast<uint32_t>(body.size());
    frame.insert(frame.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
    EXPECT_EQ(io::encodeChart(chart), joined({plain, frame, body}));
}

TEST(TaggedBlocks, KnownBlocksAreReadInAnyOrderAndOthersPassed) {
    const Bytes plain = io::encodeChart(smallChart());
    const Bytes points = io::encodePointsBlock(twoSeries());
    const Bytes other = block("VLMOTHER", 3, {1, 2, 3, 4, 5});
    const Bytes empty = block("VLMEMPTY", 1, {});
    Bytes pointsV2 = points;
    // Index 8 is the low byte of the version, straight after the tag. The tag is still the known
    // one, so the case expects the warning and no points rather than a block passed in silence.
    pointsV2[8] = 2;
    Bytes otherCut = other;
    // The length field still says 5 while only 4 body bytes follow. Points read before such a
    // block must stay, and no warning is due.
    otherCut.resize(otherCut.size() - 1);  // its length runs past the end
    const struct {
        const char* name;
        Bytes after;
        bool points;
        // Set only where the warning is expected; lost points alone do not imply it, as the last
        // case shows.
        bool damaged;
    } cases[] = {
        {"another kind alone", other, false, false},
        {"another kind, then the points", joined({other, empty, points}), true, false},
        {"the points, then another kind", joined({points, other}), true, false},
        {"another kind cut at the end", joined({points, otherCut}), true, false},
        {"a tag cut at the end", joined({points, {'V', 'L', 'M', 'O'}}), true, false},
        {"a damaged block, then another kind", joined({pointsV2, other}), false, true},
        {"bytes that are no block end the blocks", joined({{'B', 'M', 0, 0, 0, 0, 0, 0}, points}), false, false},
    };
    for (const auto& c : cases) {
        const Bytes file = joined({plain, c.after});
        const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
        EXPECT_EQ(loaded.document.points.points().size(), c.points ? 2u : 0u) << c.name;
        EXPECT_EQ(loaded.warning, c.damaged ? io::kDamagedPointsWarning : "") << c.name;
        // Whatever follows the picture, the picture itself must still load.
        EXPECT_EQ(loaded.document.picture.width(), 2) << c.name;
    }
}

}  // namespace
