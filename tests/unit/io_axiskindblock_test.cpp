// The axis kinds' block: byte for byte as documented, and nothing but a
// whole, valid block is taken.
#include <gtest/gtest.h>

#include <vector>

#include "io/AxisKindBlock.h"

namespace {

using model::AxisKinds;
using model::TimeUnit;

// X is the date axis and Y a plain number axis. In the block this becomes 1, 3, 0 for X and 0, 0,
// 0 for Y: kind, unit and clock flag for each axis in turn.
const AxisKinds kDateX{{true, {TimeUnit::minute, false}}, {}};

// Frames a body as 8 signature bytes, a 2-byte version and a 4-byte length, both low byte first.
// The length is taken from the body as given, so a body that is too short or too long still has a
// matching header. Six body bytes give 6, 0, 0, 0 and a block of 20 bytes.
std::vector<uint8_t> block(std::vector<uint8_t> body, uint16_t version = 1) {
    std::vector<uint8_t> bytes = {'V', 'L', 'M', 'A', 'X', 'K', 'N', 'D', uint8_t(version), uint8_t(version >> 8)};
    const uint32_t length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(length >> (8 * i)));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

}  // namespace

TEST(AxisKindBlock, RoundTripsByteForByte) {
    const AxisKinds cases[] = {
        kDateX,
        {{}, {true, {TimeUnit::year, false}}},
        {{true, {TimeUnit::second, true}}, {true, {TimeUnit::month, false}}},
    };
    for (const AxisKinds& kinds : cases) {
        const std::vector<uint8_t> bytes = io::encodeAxisKindBlock(kinds);
        AxisKinds read;
        ASSERT_EQ(io::decodeAxisKindBlock(bytes.data(), bytes.size(), read), io::AxisKindBlockStatus::read);
        EXPECT_EQ(read, kinds);
        EXPECT_EQ(io::encodeAxisKindBlock(read), bytes);
    }
    EXPECT_EQ(io::encodeAxisKindBlock(kDateX), block({1, 3, 0, 0, 0, 0}));
    // A number axis's display is not kept.
    EXPECT_EQ(io::encodeAxisKindBlock({{false, {TimeUnit::second, true}}, kDateX.x}), block({0, 0, 0, 1, 3, 0}));
}

TEST(AxisKindBlock, OtherBytesAreAbsentAndABadBlockIsDamaged) {
    // Twenty bytes long. Its first 12 end halfway through the length field, and dropping the last
    // byte leaves five of the six body bytes, so the two cuts below hit header and body
    // separately.
    const std::vector<uint8_t> good = block({1, 3, 0, 0, 0, 0});
    struct Case {
        std::vector<uint8_t> bytes;
        io::AxisKindBlockStatus status;
    };
    const Case cases[] = {
        {{}, io::AxisKindBlockStatus::absent},
        {{'V', 'L', 'M', 'P', 'O', 'I', 'N', 'T', 1, 0}, io::AxisKindBlockStatus::absent},
        {{'V', 'L', 'M', 'A'}, io::AxisKindBlockStatus::damaged},  // cut in the signature
        {std::vector<uint8_t>(good.begin(), good.begin() + 12), io::AxisKindBlockStatus::damaged},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), io::AxisKindBlockStatus::damaged},
        {block({1, 3, 0, 0, 0, 0}, 2), io::AxisKindBlockStatus::damaged},
        {block({1, 3, 0, 0, 0}), io::AxisKindBlockStatus::damaged},
        {block({1, 3, 0, 0, 0, 0, 0}), io::AxisKindBlockStatus::damaged},
        {block({2, 3, 0, 0, 0, 0}), io::AxisKindBlockStatus::damaged},  // no such kind
        {block({1, 5, 0, 0, 0, 0}), io::AxisKindBlockStatus::damaged},  // no such unit
        {block({1, 3, 2, 0, 0, 0}), io::AxisKindBlockStatus::damaged},
        {block({1, 2, 1, 0, 0, 0}), io::AxisKindBlockStatus::damaged},  // a clock without a time
        {block({1, 3, 0, 0, 1, 0}), io::AxisKindBlockStatus::damaged},  // a number axis with a unit
        {block({1, 3, 0, 0, 0, 0}), io::AxisKindBlockStatus::read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        // Starts away from the default, so a decoder that clears or partly fills the result before
        // refusing a block is caught by the comparison with before.
        AxisKinds kinds{{}, {true, {TimeUnit::day, false}}};
        const AxisKinds before = kinds;
        EXPECT_EQ(io::decodeAxisKindBlock(c.bytes.data(), c.bytes.size(), kinds), c.status);
        if (c.status != io::AxisKindBlockStatus::read) {
            EXPECT_EQ(kinds, before);
        }
    }
}

// The blocks after this one stay readable: a block is read or skipped
// whole, whatever its version or contents.
TEST(AxisKindBlock, LeavesTheReaderAfterTheBlockReadOrNot) {
    // One valid block, one with impossible contents and one of version 2 with an 8-byte body. Only
    // the stored length tells the reader where the last one ends; stepping over a fixed six bytes
    // would leave two behind.
    for (const std::vector<uint8_t>& first :
         {block({1, 3, 0, 0, 0, 0}), block({9, 9, 9, 9, 9, 9}), block({1, 2, 3, 4, 5, 6, 7, 8}, 2)}) {
        std::vector<uint8_t> bytes = first;
        // A marker behind the block: one byte left over, with this value, shows that the reader
        // stopped exactly at the block's end.
        bytes.push_back(0xA5);
        io::MemorySource source(bytes.data(), bytes.size());
        io::ByteReader in(source);
        AxisKinds kinds;
        io::readAxisKindBlock(in, kinds);
        ASSERT_EQ(in.remaining(), 1u);
        EXPECT_EQ(in.u8(), 0xA5);
    }
}
