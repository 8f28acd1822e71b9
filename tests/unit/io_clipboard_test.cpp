// The clipboard's picture: every DIB form through our own BMP reader, and
// the next format tried when one cannot be read.
#include <gtest/gtest.h>

#include <cstring>

#include "io/BmpCodec.h"
#include "io/ClipboardPicture.h"
#include "platform/ClipboardImage.h"
#include "platform/ImageDecoder.h"
#include "platform/headless/HeadlessDesktop.h"

namespace {

using F = platform::ClipboardImageFormat;

// Checks how a clipboard picture becomes a bitmap. A test pattern is encoded as a BMP file; the
// bytes after its file header serve as the packed DIB, and the BMP reader's result for the whole
// file is the expected picture. Helpers turn that DIB top-down, give it a longer header or patch
// single fields to spoil it. The fixture tests put such DIBs on the headless desktop and compare
// both the picture returned and the formats read.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// A picture whose every pixel the format can hold: colours from its palette.
platform::Bitmap pictureFor(const io::BmpFormat& f, int w, int h) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t i = uint32_t(x * 7 + y * 3);
            b.at(x, y) = f.palette.empty() ? (i * 0x010305u) & 0xFFFFFF : f.palette[i % f.palette.size()] & 0xFFFFFF;
        }
    return b;
}

struct Dib {
    std::vector<uint8_t> bytes;  // packed: header, masks, colour table, rows
    platform::Bitmap expected;   // what the BMP reader makes of it as a file
};

// As the encoder writes it, less the file header: 40-byte header, bottom-up.
Dib packedDib(const io::BmpFormat& f, int w, int h) {
    std::vector<uint8_t> file;
    io::VectorSink sink(file);
    io::encodeBmpImage(pictureFor(f, w, h), f, sink);
    // The expected pixels come from decoding the file, not from the source picture, since 5- and
    // 6-bit channels cannot hold every 24-bit colour.
    return {std::vector<uint8_t>(file.begin() + 14, file.end()), io::decodeBmpImage(file.data(), file.size()).bitmap};
}

// Adds up what precedes the rows. An 8-bit DIB whose colour count is 0 has 256 entries, so its
// rows start at 40 + 4 * 256 = 1064. Masks add 12 bytes after a 40-byte header only; a longer one
// holds them itself.
size_t rowsAt(const std::vector<uint8_t>& dib) {
    const uint32_t headerSize = le32(dib, 0), compression = le32(dib, 16);
    const unsigned bpp = dib[14];
    uint32_t colours = le32(dib, 32);
    if (colours == 0 && bpp <= 8) colours = 1u << bpp;
    return headerSize + (headerSize == 40 && compression == io::kBiBitfields ? 12 : 0) + 4 * colours;
}

std::vector<uint8_t> topDown(const std::vector<uint8_t>& dib) {
    const int32_t w = int32_t(le32(dib, 4)), h = int32_t(le32(dib, 8));
    // Rows are padded to 4 bytes: 13 pixels of 24 bits are 312 bits, and (312 + 31) / 32 * 4 = 40
    // bytes.
    const size_t stride = (size_t(w) * dib[14] + 31) / 32 * 4, at = rowsAt(dib);
    std::vector<uint8_t> flipped = dib;
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(flipped.data() + at + r * stride, dib.data() + at + (h - 1 - r) * stride, stride);
    // A negative height marks the top row as first in memory; h must be positive on entry, or the
    // loop above moves nothing.
    put32(flipped, 8, uint32_t(-h));
    return flipped;
}

// The same in a 124-byte header; masks of BI_BITFIELDS move into it.
std::vector<uint8_t> v5(const std::vector<uint8_t>& dib) {
    const size_t headed = 40 + (le32(dib, 16) == io::kBiBitfields ? 12 : 0);
    std::vector<uint8_t> out(dib.begin(), dib.begin() + static_cast<ptrdiff_t>(headed));
    // The three masks already stand at offset 40, where the longer header has its own mask fields.
    // The rest is zero-filled, so that the colour table or the rows start at byte 124.
    out.resize(124, 0);
    out.insert(out.end(), dib.begin() + static_cast<ptrdiff_t>(headed), dib.end());
    put32(out, 0, 124);
    return out;
}

bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.at(x, y) & 0xFFFFFF) != (b.at(x, y) & 0xFFFFFF)) return false;
    return true;
}

io::BmpFormat paletteFormat(uint16_t bits) {
    io::BmpFormat f;
    f.bitsPerPixel = bits;
    // The odd multiplier keeps all entries distinct modulo 2^24, so a wrong index gives a wrong
    // colour: entry 0 is 0x102030, entry 1 is 0x4B3F37.
    for (uint32_t i = 0; i < (1u << bits); ++i) f.palette.push_back((i * 0x3B1F07u + 0x102030u) & 0xFFFFFF);
    return f;
}

io::BmpFormat maskFormat(uint16_t bits, std::array<uint32_t, 3> masks) {
    io::BmpFormat f;
    f.bitsPerPixel = bits;
    f.compression = io::kBiBitfields;
    f.masks = masks;
    return f;
}

TEST(ClipboardPicture, EveryDibFormDecodesAsItsBmpFileDoes) {
    const struct {
        const char* name;
        io::BmpFormat format;
    } formats[] = {
        {"1-bit palette", paletteFormat(1)},
        {"4-bit palette", paletteFormat(4)},
        {"8-bit palette", paletteFormat(8)},
        {"16-bit 565", maskFormat(16, {0xF800, 0x07E0, 0x001F})},
        {"16-bit 555", maskFormat(16, {0x7C00, 0x03E0, 0x001F})},
        {"24-bit", [] { io::BmpFormat f; f.bitsPerPixel = 24; return f; }()},
        {"32-bit masks", maskFormat(32, {0xFF0000, 0xFF00, 0xFF})},
        {"32-bit", io::BmpFormat{}},
    };
    for (const auto& f : formats) {
        // Width 13 leaves padding in the rows of each format below 32 bits, so a wrong stride
        // shows.
        const Dib plain = packedDib(f.format, 13, 7);
        const std::vector<uint8_t>& bytes = plain.bytes;
        for (const auto& [form, dib] : {std::pair{"bottom-up", bytes}, std::pair{"top-down", topDown(bytes)},
                                       std::pair{"V5", v5(bytes)}, std::pair{"V5 top-down", v5(topDown(bytes))}}) {
            platform::Bitmap decoded;
            ASSERT_NO_THROW(decoded = io::decodePackedDib(dib)) << f.name << " " << form;
            EXPECT_TRUE(samePixels(decoded, plain.expected)) << f.name << " " << form;
        }
    }
}

TEST(ClipboardPicture, AlphaIsComposedOverWhiteUnlessNobodyFilledItIn) {
    Dib dib = packedDib(io::BmpFormat{}, 2, 1);
    const size_t at = rowsAt(dib.bytes);
    put32(dib.bytes, at, 0x00102030);  // alpha 0 everywhere: opaque
    EXPECT_EQ(io::decodePackedDib(dib.bytes).at(0, 0), 0x102030u);
    put32(dib.bytes, at + 4, 0x80FF0000);  // half-transparent red: now the other is clear
    const platform::Bitmap b = io::decodePackedDib(dib.bytes);
    // One nonzero alpha makes the alphas count for the whole picture: this pixel's bytes are
    // unchanged since the first decoding, yet it is now white.
    EXPECT_EQ(b.at(0, 0), 0xFFFFFFu);
    // Alpha 0x80 leaves 255 - 128 = 127 parts of white: red stays 255, green and blue become 127,
    // or 0x7F.
    EXPECT_EQ(b.at(1, 0), 0xFF7F7Fu);
}

TEST(ClipboardPicture, ADamagedDibSaysSoWithTheSignedSizeItsHeaderHolds) {
    Dib dib = packedDib(paletteFormat(8), 100, 80);
    put32(dib.bytes, 4, uint32_t(-100));
    try {
        io::decodePackedDib(dib.bytes);
        ADD_FAILURE() << "decoded";
    } catch (const platform::ImageDecodeError& e) {
        EXPECT_STREQ(e.what(), "The clipboard's picture is damaged (its header says -100 x 80 pixels).");
    }
    EXPECT_THROW(io::decodePackedDib({1, 2, 3}), platform::ImageDecodeError);
}

class ClipboardPasteTest : public ::testing::Test {
protected:
    // The desktop is shared state; without the reset, formats and recorded reads of one test would
    // reach the next.
    void SetUp() override { headless::resetDesktop(); }
    headless::ImageDesktop& images() { return headless::desktop().images; }
};

// The placed CF_DIB before the CF_DIBV5 the system made of it (without its
// colour table), a damaged "PNG" beside a good DIB: the next format is
// tried before any message, which is the first format's when none reads.
TEST_F(ClipboardPasteTest, TheNextFormatIsTriedWhenOneFails) {
    const Dib palette = packedDib(paletteFormat(8), 9, 5);
    std::vector<uint8_t> synthesised = v5(palette.bytes);
    // Removes the 256 four-byte entries, so the rows follow the header directly while its fields
    // still describe an 8-bit picture.
    synthesised.erase(synthesised.begin() + 124, synthesised.begin() + 124 + 1024);
    images().clipboardDibs = {{F::Dib, palette.bytes}, {F::DibV5, synthesised}};
    images().clipboardOrder = {F::Dib, F::DibV5};
    EXPECT_TRUE(samePixels(io::readClipboardPicture(), palette.expected));
    EXPECT_EQ(images().clipboardReads, std::vector<F>{F::Dib});

    images().clipboardReads.clear();
    images().clipboardOrder = {F::DibV5, F::Dib};
    EXPECT_TRUE(samePixels(io::readClipboardPicture(), palette.expected));
    EXPECT_EQ(images().clipboardReads, (std::vector<F>{F::DibV5, F::Dib}));

    images().clipboardReads.clear();
    images().clipboardOrder.clear();
    images().clipboard[F::Png] = platform::Bitmap(1, 1);
    images().clipboardFailures[F::Png] = "The picture's data is damaged. (WIC error 0x88982F60)";
    EXPECT_TRUE(samePixels(io::readClipboardPicture(), palette.expected));
    EXPECT_EQ(images().clipboardReads.front(), F::Png);

    // Replaces the whole map, so the V5 form goes too and nothing readable is left. The PNG's
    // message is expected although the DIB fails after it.
    images().clipboardDibs = {{F::Dib, {1, 2, 3}}};
    try {
        io::readClipboardPicture();
        ADD_FAILURE() << "read";
    } catch (const platform::ImageDecodeError& e) {
        EXPECT_STREQ(e.what(), "The picture's data is damaged. (WIC error 0x88982F60)");
    }
}

// The expected lists hold just the offered formats: without a PNG on offer none is tried, and no
// offer gives an empty list.
TEST(ClipboardPicture, FormatsAreTriedPngThenTheDibsAsListedThenTheBitmap) {
    const struct {
        std::vector<F> offered, tried;
    } cases[] = {
        {{F::Bitmap, F::Dib, F::DibV5, F::Png}, {F::Png, F::Dib, F::DibV5, F::Bitmap}},
        {{F::DibV5, F::Bitmap, F::Dib}, {F::DibV5, F::Dib, F::Bitmap}},
        {{F::Bitmap}, {F::Bitmap}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::clipboardFormatsToTry(c.offered), c.tried);
}

}  // namespace
