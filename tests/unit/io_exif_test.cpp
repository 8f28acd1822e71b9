// A JPEG's Exif orientation and the picture turned by it.
#include <gtest/gtest.h>

#include "io/ExifOrientation.h"
#include "unit/io_testing.h"

namespace {

// SOI, an APP0, then an APP1 "Exif" block whose IFD0 holds the orientation
// after another entry, then the start of the scan.
std::vector<uint8_t> jpegWithOrientation(uint16_t orientation, bool bigEndian) {
    std::vector<uint8_t> tiff;
    auto u16 = [&](uint16_t v) {
        tiff.push_back(uint8_t(bigEndian ? v >> 8 : v));
        tiff.push_back(uint8_t(bigEndian ? v : v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(uint16_t(bigEndian ? v >> 16 : v));
        u16(uint16_t(bigEndian ? v : v >> 16));
    };
    const char* order = bigEndian ? "MM" : "II";
    tiff.push_back(uint8_t(order[0]));
    tiff.push_back(uint8_t(order[1]));
    u16(42);
    // Offset of IFD0 from the start of the TIFF header: 2 bytes of order, 2 for the 42 and these 4
    // make 8, so the directory follows at once.
    u32(8);
    u16(2);
    u16(0x010F), u16(2), u32(4), u32(0x41414141);  // Make, an ASCII value of 4 bytes
    // A SHORT fills only the first two of the four value bytes, in the file's byte order; the zero
    // pads the entry to 12 bytes.
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u32(0);
    // The segment length counts its own two bytes and the six of "Exif" with its zeros, but not
    // the FF E1 marker: 2 + 6 + 38 = 46.
    const size_t length = 2 + 6 + tiff.size();
    iotest::Bytes jpeg;
    jpeg.u8(0xFF).u8(0xD8).u8(0xFF).u8(0xE0).u8(0).u8(16).str("JFIF").zeros(10);
    jpeg.u8(0xFF).u8(0xE1).u8(uint8_t(length >> 8)).u8(uint8_t(length)).str("Exif").zeros(2);
    for (uint8_t b : tiff) jpeg.u8(b);
    jpeg.u8(0xFF).u8(0xDA).u8(0).u8(2);
    return jpeg.v;
}

TEST(ExifOrientation, ReadFromEitherByteOrder) {
    for (uint16_t o = 1; o <= 8; ++o) {
        const auto le = jpegWithOrientation(o, false), be = jpegWithOrientation(o, true);
        EXPECT_EQ(io::jpegExifOrientation(le.data(), le.size()), o);
        EXPECT_EQ(io::jpegExifOrientation(be.data(), be.size()), o);
    }
}

TEST(ExifOrientation, AnythingUnreadableIsAsStored) {
    const auto good = jpegWithOrientation(6, false);
    // 9 lies just past the valid range of 1 to 8 and must fall back to 1.
    std::vector<uint8_t> badValue = jpegWithOrientation(9, false);
    EXPECT_EQ(io::jpegExifOrientation(badValue.data(), badValue.size()), 1);
    // The last four bytes are the scan marker and its length, so in this file of 72 bytes the cuts
    // run from 0 to 67, and the longest still lacks one byte of the Exif block.
    for (size_t cut = 0; cut < good.size() - 4; ++cut)  // anywhere before the Exif block's end
        EXPECT_EQ(io::jpegExifOrientation(good.data(), cut), 1) << cut;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(io::jpegExifOrientation(png.data(), png.size()), 1);
    std::vector<uint8_t> lengthTooLong = good;
    lengthTooLong[5] = 0xFF;  // the APP0 claims more than the file holds
    EXPECT_EQ(io::jpegExifOrientation(lengthTooLong.data(), lengthTooLong.size()), 1);
}

TEST(ExifOrientation, PictureTurnedAsTheCameraMeantIt) {
    platform::Bitmap stored(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) stored.at(x, y) = uint32_t(10 * y + x + 1);
    // Where the stored top-left (1) and top-right (3) pixels end up.
    const struct {
        // Orientations 5 to 8 swap the sides. For 6, a quarter turn clockwise, the old top row
        // runs down the right column: 1 at (1, 0) and 3 at (1, 2).
        int orientation, width, height;
        platform::Point topLeft, topRight;
    } cases[] = {
        {1, 3, 2, {0, 0}, {2, 0}}, {2, 3, 2, {2, 0}, {0, 0}}, {3, 3, 2, {2, 1}, {0, 1}}, {4, 3, 2, {0, 1}, {2, 1}},
        {5, 2, 3, {0, 0}, {0, 2}}, {6, 2, 3, {1, 0}, {1, 2}}, {7, 2, 3, {1, 2}, {1, 0}}, {8, 2, 3, {0, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        const platform::Bitmap shown = io::orientedPicture(stored, c.orientation);
        // The sizes are asserted because with wrong ones the corner lookups below could fall
        // outside the picture.
        ASSERT_EQ(shown.width(), c.width) << c.orientation;
        ASSERT_EQ(shown.height(), c.height) << c.orientation;
        EXPECT_EQ(shown.at(c.topLeft.x, c.topLeft.y), 1u) << c.orientation;
        EXPECT_EQ(shown.at(c.topRight.x, c.topRight.y), 3u) << c.orientation;
        uint64_t sum = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) sum += shown.at(x, y);
        EXPECT_EQ(sum, 1u + 2 + 3 + 11 + 12 + 13) << "every pixel once, orientation " << c.orientation;
    }
}

}  // namespace
