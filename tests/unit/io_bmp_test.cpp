/*
 * Checks the BMP decoder and encoder against files assembled by hand: buildBmp turns a fixture
 * into bytes, decodeBmp reads them, and the pixels and the re-encoded file are compared with what
 * went in. An unchanged picture has to give back the exact bytes it came from, while a changed one
 * is encoded anew in its own depth and palette. Further tests cover captures, unusual but valid
 * headers, files to be refused and the limit on decoded size.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "io/ChartPicture.h"
#include "unit/io_testing.h"

namespace {

using iotest::Bytes;

constexpr int kW = 3, kH = 2;  // odd width: every depth needs row padding

// raw is what goes into the file (palette indices or packed channels) and expected is what
// decodeBmp must make of it. Both run left to right from the top row, whatever row order the file
// uses.
struct BmpFixture {
    const char* name;
    uint16_t bpp;
    uint32_t compression;
    std::array<uint32_t, 3> masks;
    std::vector<uint32_t> palette;  // as stored, reserved byte included
    uint32_t colorsUsed;
    std::vector<uint32_t> raw;       // stored value of each pixel, top row first
    std::vector<uint32_t> expected;  // 0x00RRGGBB (32-bit BI_RGB keeps its fourth byte)
};

// Written independently of the codec, the way the BMP layout describes it.
std::vector<uint8_t> buildBmp(const BmpFixture& s, int w = kW, int h = kH) {
    // Rows are rounded up to whole 32-bit words: three 24-bit pixels are 72 bits, (72 + 31) / 32
    // gives 3 words, so a row takes 12 bytes and the last 3 are padding.
    const uint32_t stride = (uint32_t(w) * s.bpp + 31) / 32 * 4;
    const bool masks = s.compression == 3;
    // Pixel data starts behind 14 + 40 header bytes, 12 bytes of masks if compression is 3, and
    // four bytes per palette entry.
    const uint32_t offset = 54 + (masks ? 12 : 0) + 4 * uint32_t(s.palette.size());
    const uint32_t total = offset + stride * h;
    Bytes b;
    b.str("BM").u32(total).u32(0).u32(offset);
    b.u32(40).i32(w).i32(h).u16(1).u16(s.bpp).u32(s.compression).u32(stride * h);
    // With a palette the last field is nonzero, so the byte comparison also shows whether the
    // count of important colours survives.
    b.i32(2835).i32(3780).u32(s.colorsUsed).u32(s.palette.empty() ? 0 : 2);
    if (masks)
        for (uint32_t m : s.masks) b.u32(m);
    for (uint32_t e : s.palette) b.u32(e);
    // A positive height means that the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = s.raw[size_t(y) * w + x];
            switch (s.bpp) {
                case 1:
                case 4:
                // The leftmost pixel takes the highest bits: at 4 bpp x = 0 shifts by 4 and x = 1
                // by 0, at 1 bpp x = 0 shifts by 7. Pixels are ORed in, which is why the row has
                // to start zeroed.
                case 8: row[x * s.bpp / 8] |= uint8_t(v << (8 - s.bpp - (x * s.bpp) % 8)); break;
                case 16: row[2 * x] = v & 0xFF, row[2 * x + 1] = v >> 8; break;
                case 24: row[3 * x] = v & 0xFF, row[3 * x + 1] = (v >> 8) & 0xFF, row[3 * x + 2] = v >> 16; break;
                case 32:
                    for (int k = 0; k < 4; ++k) row[4 * x + k] = (v >> (8 * k)) & 0xFF;
                    break;
            }
        }
        b.raw(row);
    }
    return b.v;
}

std::vector<uint32_t> pixelsOf(const platform::Bitmap& bmp) {
    std::vector<uint32_t> out;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) out.push_back(bmp.at(x, y));
    return out;
}

std::vector<uint32_t> sixteenColours() {
    std::vector<uint32_t> p;
    for (uint32_t i = 0; i < 16; ++i) p.push_back(platform::rgb(uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i)));
    return p;
}

// Other tests pick entries 2, 4 and 6 by position, so new cases belong at the end; the static
// keeps the references they hold valid. In the 16-bit cases a channel is widened so that its
// maximum reaches 0xFF: 16 of 31 gives 0x84 and 32 of 63 gives 0x82. In the 1 bpp case the
// reserved palette byte 0x7F must survive in the file yet stay out of the pixels.
const std::vector<BmpFixture>& depthCases() {
    static const std::vector<BmpFixture> cases = {
        {"1 bpp", 1, 0, {}, {0x00000000, 0x7F102030}, 0, {1, 0, 1, 0, 0, 1},
         {0x102030, 0, 0x102030, 0, 0, 0x102030}},
        {"4 bpp, full palette", 4, 0, {}, sixteenColours(), 0, {0, 5, 15, 7, 8, 1},
         {sixteenColours()[0], sixteenColours()[5], sixteenColours()[15], sixteenColours()[7], sixteenColours()[8],
          sixteenColours()[1]}},
        {"8 bpp, 3 colours used", 8, 0, {}, {0x0000FF, 0x00FF00, 0xFF0000}, 3, {2, 1, 0, 0, 1, 2},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000}},
        {"16 bpp 5-5-5", 16, 0, {}, {}, 0, {0x7C00, 0x03E0, 0x001F, 0x4210, 0x0000, 0x7FFF},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0, 0xFFFFFF}},
        {"16 bpp 5-6-5 masks", 16, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, {0xF800, 0x07E0, 0x001F, 0x8410, 0, 0xFFFF},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848284, 0, 0xFFFFFF}},
        {"24 bpp", 24, 0, {}, {}, 0, {0x123456, 0xFFFFFF, 0x000001, 0x800000, 0x00FF00, 0xABCDEF},
         {0x123456, 0xFFFFFF, 0x000001, 0x800000, 0x00FF00, 0xABCDEF}},
        {"32 bpp, fourth byte kept", 32, 0, {}, {}, 0, {0xAB123456, 0x00FFFFFF, 0x01000000, 0, 0xFF00FF00, 0x7F0000FF},
         {0xAB123456, 0x00FFFFFF, 0x01000000, 0, 0xFF00FF00, 0x7F0000FF}},
        {"32 bpp masks", 32, 3, {0xFF0000, 0x00FF00, 0x0000FF}, {}, 0, {0x123456, 0xFFFFFF, 1, 0, 0x00FF00, 0xFF0000},
         {0x123456, 0xFFFFFF, 1, 0, 0x00FF00, 0xFF0000}},
        {"24 bpp with a palette of its own", 24, 0, {}, {0x112233, 0x445566}, 2, {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}},
    };
    return cases;
}

class BmpDepthTest : public ::testing::TestWithParam<BmpFixture> {
protected:
    void SetUp() override { headless::resetDesktop(); }
};

// Encoding runs twice: on the picture as decoded, and again after replacePixels has dropped
// sourceBmp, when the same bytes have to be rebuilt from the format and the pixels.
TEST_P(BmpDepthTest, DecodesAndWritesBackByteForByte) {
    const BmpFixture& fixture = GetParam();
    const std::vector<uint8_t> bytes = buildBmp(fixture);

    io::ChartPicture picture = io::decodeBmp(bytes.data(), bytes.size());
    ASSERT_EQ(picture.width(), kW);
    ASSERT_EQ(picture.height(), kH);
    EXPECT_EQ(pixelsOf(picture.bitmap), fixture.expected);
    EXPECT_EQ(picture.format.bitsPerPixel, fixture.bpp);
    EXPECT_EQ(picture.format.xPelsPerMeter, 2835);
    EXPECT_EQ(picture.format.yPelsPerMeter, 3780);
    EXPECT_EQ(io::encodeBmp(picture), bytes);

    // Changed pixels (a crop) are encoded in the picture's own format: the
    // same pixels give the same file.
    picture.replacePixels(picture.bitmap.clone());
    EXPECT_TRUE(picture.sourceBmp.empty());
    EXPECT_EQ(io::encodeBmp(picture), bytes);
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepthTest, ::testing::ValuesIn(depthCases()),
                         [](const auto& info) {
                             std::string n;
                             // Google Test accepts only letters, digits and underscores in these
                             // names and needs them unique: "16 bpp 5-5-5" becomes "16_bpp_5_5_5".
                             // The cast keeps a negative char out of isalnum, where it would be
                             // undefined.
                             for (char c : std::string(info.param.name)) n += std::isalnum(uint8_t(c)) ? c : '_';
                             return n;
                         });

using BmpTest = iotest::IoTest;

TEST_F(BmpTest, CaptureEncodesAs32BitWithoutMasksOrPalette) {
    platform::Bitmap screen(3, 2);
    const std::vector<uint32_t> px = {0xAA010203, 0x00040506, 0x00070809, 0x000A0B0C, 0xFF0D0E0F, 0x00101112};
    for (int i = 0; i < 6; ++i) screen.at(i % 3, i / 3) = px[i];
    const io::ChartPicture picture = io::ChartPicture::fromCapture(std::move(screen));

    Bytes expected;
    expected.str("BM").u32(54 + 24).u32(0).u32(54);
    expected.u32(40).i32(3).i32(2).u16(1).u16(32).u32(0).u32(24).i32(0).i32(0).u32(0).u32(0);
    for (int i : {3, 4, 5, 0, 1, 2}) expected.u32(px[i]);  // bottom row first, pixels as they are
    EXPECT_EQ(io::encodeBmp(picture), expected.v);
    EXPECT_EQ(io::encodedBmpSize(picture), 78u);
}

TEST_F(BmpTest, ThirtyTwoBitFilesOfOtherWritersStayByteForByte) {
    const BmpFixture& fixture = depthCases()[6];  // 32 bpp, uncompressed
    std::vector<uint8_t> own = buildBmp(fixture);
    // An empty sourceBmp means that the original bytes need not be kept, since encoding afresh
    // gives them back.
    EXPECT_TRUE(io::decodeBmp(own.data(), own.size()).sourceBmp.empty());  // its encoding is the encoder's own

    std::vector<uint8_t> noSizes = own;  // writers that leave the size fields 0
    // Bytes 2 to 5 hold the file size and 34 to 37 the image size. The encoder fills both in, so
    // files with zeros there can be reproduced only from their kept bytes.
    std::fill(noSizes.begin() + 2, noSizes.begin() + 6, 0);
    std::fill(noSizes.begin() + 34, noSizes.begin() + 38, 0);
    std::vector<uint8_t> trailing = own;  // and ones that leave bytes behind the rows
    trailing.insert(trailing.end(), {9, 9});
    for (const auto& bytes : {noSizes, trailing}) {
        const io::ChartPicture picture = io::decodeBmp(bytes.data(), bytes.size());
        EXPECT_EQ(pixelsOf(picture.bitmap), fixture.expected);
        EXPECT_EQ(io::encodeBmp(picture), bytes);
    }
}

TEST_F(BmpTest, EmptyPictureHasEmptyEncoding) {
    EXPECT_TRUE(io::encodeBmp(io::ChartPicture{}).empty());
    // No bytes at all count as an empty picture, whereas a file of two bytes is refused as
    // malformed.
    EXPECT_TRUE(io::decodeBmp(nullptr, 0).empty());
    io::ChartPicture cropped = io::ChartPicture::fromCapture(platform::Bitmap(2, 2));
    cropped.replacePixels(platform::Bitmap());
    EXPECT_TRUE(io::encodeBmp(cropped).empty());
}

TEST_F(BmpTest, TopDownRowsAndLongHeadersAreRead) {
    // 124-byte header, masks inside it, rows top-down, 32 bpp 5-6-5 style masks.
    Bytes b;
    const uint32_t offset = 14 + 124;
    b.str("BM").u32(offset + 2 * 4 * 2).u32(0).u32(offset);
    b.u32(124).i32(2).i32(-2).u16(1).u16(32).u32(3).u32(16).i32(0).i32(0).u32(0).u32(0);
    b.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);  // red, green, blue, alpha
    // 40 bytes of fields and 16 of masks are written so far, so 68 zeros complete the 124-byte
    // header.
    b.zeros(124 - 56);
    b.u32(0x80112233).u32(0x80445566).u32(0x80778899).u32(0x80AABBCC);
    io::ChartPicture picture = io::decodeBmp(b.v.data(), b.v.size());
    // The pixels come out in file order because the height is -2. The 0x80 bytes vanish because
    // masks are given; 32-bit pixels without masks keep their fourth byte.
    EXPECT_EQ(pixelsOf(picture.bitmap), (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}));
    EXPECT_EQ(io::encodeBmp(picture), b.v);  // unchanged: as read

    // Changed, it takes the 40-byte header and bottom-up rows.
    picture.replacePixels(picture.bitmap.clone());
    const std::vector<uint8_t> rewritten = io::encodeBmp(picture);
    // 54 header bytes, three masks (alpha is not written) and four pixels of four bytes make 82.
    ASSERT_EQ(rewritten.size(), 54u + 12 + 16);
    EXPECT_EQ(rewritten[14], 40);
    EXPECT_EQ(pixelsOf(io::decodeBmp(rewritten.data(), rewritten.size()).bitmap), pixelsOf(picture.bitmap));
}

TEST_F(BmpTest, ChangedPalettePictureTakesNearestPaletteColours) {
    const BmpFixture fixture = depthCases()[2];  // 8 bpp: blue, green, red
    const std::vector<uint8_t> bytes = buildBmp(fixture);
    io::ChartPicture picture = io::decodeBmp(bytes.data(), bytes.size());
    platform::Bitmap crop(3, 1);
    crop.at(0, 0) = 0xFF0000;  // red: index 2
    crop.at(1, 0) = 0xEE1010;  // nearly red
    crop.at(2, 0) = 0x0000F0;  // nearly blue: index 0
    picture.replacePixels(std::move(crop));
    const std::vector<uint8_t> out = io::encodeBmp(picture);
    const size_t pixels = 54 + 12;
    ASSERT_EQ(out.size(), pixels + 4);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + pixels, out.end()), (std::vector<uint8_t>{2, 2, 0, 0}));
    EXPECT_EQ(out[28], 8);  // still 8 bits per pixel
}

TEST_F(BmpTest, MalformedBitmapsAreRefused) {
    const BmpFixture& eight = depthCases()[2];
    const std::vector<uint8_t> good = buildBmp(eight);
    // Overwrites bytes in a copy of the good file without changing its length, so a refusal comes
    // from the patched field.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + at);
        return v;
    };
    auto le = [](uint32_t x) { return std::vector<uint8_t>{uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)}; };
    BmpFixture tooManyColours = eight;
    tooManyColours.palette.assign(257, 0);
    tooManyColours.colorsUsed = 257;
    BmpFixture gapMask = depthCases()[4];
    gapMask.masks = {0xF000 | 0x0100, 0x07E0, 0x001F};
    BmpFixture overlap = depthCases()[4];
    // Red 0xF800 and green 0x0FE0 share the bit 0x0800.
    overlap.masks = {0xF800, 0x0FE0, 0x001F};

    // Several cases rest on the layout of the good file. Its palette fills bytes 54 to 65, so
    // pixel data at 54 would lie inside it. Its last 8 bytes are the two rows, and index 3 is one
    // past a palette of three. Dropping the final byte loses only row padding, and that is refused
    // too.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"not BM", patched(0, {'B', 'A'})},
        {"planes 2", patched(26, {2, 0})},
        {"colour table above 1024 bytes", buildBmp(tooManyColours)},
        {"7 bits per pixel", patched(28, {7, 0})},
        {"run-length compression", patched(30, le(1))},
        {"masks on 8 bits per pixel", patched(30, le(3))},
        {"core header", patched(14, le(12))},
        {"width 0", patched(18, le(0))},
        {"negative width", patched(18, le(uint32_t(-3)))},
        {"height 0", patched(22, le(0))},
        {"rows beyond the end", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"huge picture in a small file", patched(18, le(100000))},
        {"pixel data offset beyond the end", patched(10, le(100000))},
        {"pixel data inside the colour table", patched(10, le(54))},
        {"index beyond the palette", patched(good.size() - 8, {3})},
        {"mask with a gap", buildBmp(gapMask)},
        {"overlapping masks", buildBmp(overlap)},
        {"shorter than the headers", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"two bytes", {'B', 'M'}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        try {
            io::decodeBmp(bytes.data(), bytes.size());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid");
        }
    }
}

TEST_F(BmpTest, DecodedPicturesAreBoundedInBytesNotPixels) {
    // Only the headers are looked at; size is what the file declares.
    auto layoutOf = [](int32_t w, int32_t h, uint16_t bpp) {
        const uint64_t stride = (uint64_t(w) * bpp + 31) / 32 * 4;
        const uint32_t offset = 54 + (bpp <= 8 ? 4u << bpp : 0u);
        Bytes b;
        b.str("BM").u32(0).u32(0).u32(offset);
        b.u32(40).i32(w).i32(h).u16(1).u16(bpp).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
        b.zeros(offset - 54);
        return io::parseBmpLayout(b.v.data(), b.v.size(), offset + stride * uint64_t(h < 0 ? -h : h));
    };
    struct Case {
        const char* what;
        int32_t w, h;
        uint16_t bpp;
        bool accepted;
    };
    // A decoded pixel takes four bytes whatever the depth in the file: 8192 x 8192 x 4 is 256 MiB
    // and passes, one row more does not. A file of 1-bit rows can therefore be small and still be
    // refused.
    for (const Case& c : {Case{"8K capture", 7680, 4320, 32, true}, Case{"8192 x 8192", 8192, 8192, 32, true},
                          Case{"8192 x 8192 top-down", 8192, -8192, 32, true},
                          Case{"one row more", 8192, 8193, 32, false},
                          Case{"32 MiB of 1-bit rows: 1 GiB decoded", 32768, 8192, 1, false},
                          Case{"the same at 8 bits", 16384, 16384, 8, false}}) {
        SCOPED_TRACE(c.what);
        if (c.accepted) {
            EXPECT_EQ(layoutOf(c.w, c.h, c.bpp).width, c.w);
        } else {
            try {
                layoutOf(c.w, c.h, c.bpp);
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Bitmap image is not valid");
            }
        }
    }
}

}  // namespace
