/*
 * Encodes bitmaps as PNG and decodes them again with a small decoder written here on zlib's
 * inflate, so an encoder fault cannot cancel itself out in a shared routine. chunksOf splits the
 * bytes and checks the framing, decodePng joins the image data, inflates it and undoes the row
 * filters, and samePixels compares the result with the source. The EXPECT checks inside these
 * helpers count against the calling test but let it run on. The last tests cover the choice
 * between PNG and BMP by file name.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "io/ImageExport.h"
#include "io/PngEncoder.h"
#include "unit/io_testing.h"

namespace {

// The first byte is widened before its shift, since 0x80 or more moved up 24 bits would not fit a
// signed int.
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG into its chunks, checking signature, lengths and CRCs.
std::vector<Chunk> chunksOf(const std::vector<uint8_t>& png) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && std::memcmp(png.data(), kSignature, 8) == 0);
    std::vector<Chunk> chunks;
    size_t at = 8;
    // An empty chunk takes 12 bytes: four each for length, type and CRC. IEND is such a chunk, so
    // the bound must admit exactly 12.
    while (at + 12 <= png.size()) {
        const uint32_t n = be32(&png[at]);
        EXPECT_LE(at + 12 + n, png.size());
        // EXPECT_LE does not stop the function, so this break keeps the copies below inside the
        // buffer.
        if (at + 12 + n > png.size()) break;
        Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + n)};
        // The CRC covers the type and the data but not the length field, hence 4 + n bytes from at
        // + 4.
        EXPECT_EQ(crc32(0, &png[at + 4], 4 + n), be32(&png[at + 8 + n])) << c.type;
        chunks.push_back(std::move(c));
        at += 12 + n;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Ties go to a, then b, then c, and the order matters for decoding. With a=10, b=20, c=15, p is 15
// and the distances are 5, 5 and 0, so c is chosen.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Decodes our PNG with zlib's inflate and the standard's unfiltering.
platform::Bitmap decodePng(const std::vector<uint8_t>& png) {
    const std::vector<Chunk> chunks = chunksOf(png);
    EXPECT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
    const std::vector<uint8_t>& h = chunks.front().data;
    EXPECT_EQ(h.size(), 13u);
    const int w = int(be32(&h[0])), height = int(be32(&h[4]));
    // Eight bits per channel, colour type 2 (RGB without alpha), then standard compression,
    // standard filtering and no interlacing. The unfiltering below relies on these three bytes per
    // pixel.
    EXPECT_EQ(std::vector<uint8_t>(h.begin() + 8, h.end()), (std::vector<uint8_t>{8, 2, 0, 0, 0}));

    std::vector<uint8_t> compressed;
    for (size_t i = 1; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT");
        compressed.insert(compressed.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    const size_t stride = size_t(w) * 3;
    // The spare byte lets a stream one byte too long inflate, so that the size check reports it.
    std::vector<uint8_t> raw((stride + 1) * height + 1);
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
    EXPECT_EQ(rawSize, (stride + 1) * height);

    platform::Bitmap out(w, height);
    std::vector<uint8_t> prior(stride, 0), row(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* f = &raw[y * (stride + 1)];
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are already decoded bytes: a is the same channel one pixel to the left, b
            // the one above, c the one above left. Outside the picture they count as 0.
            const int a = i >= 3 ? row[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
            const int predictor = f[0] == 0 ? 0 : f[0] == 1 ? a : f[0] == 2 ? b : f[0] == 3 ? (a + b) / 2 : paeth(a, b, c);
            EXPECT_LE(f[0], 4);
            // The sum wraps modulo 256 as the filters require: 200 + 100 gives 44.
            row[i] = uint8_t(f[1 + i] + predictor);
        }
        for (int x = 0; x < w; ++x) out.at(x, y) = platform::rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        prior = row;
    }
    return out;
}

platform::Bitmap viewLike(int w, int h) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = platform::kWhite;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = platform::kRed;
            else if ((x / 3 + y / 2) % 5 == 0) c = platform::rgb(uint8_t(x * 9), uint8_t(y * 17), uint8_t(x ^ y));
            b.at(x, y) = c | (uint32_t(x & 1) << 24);  // a fourth byte PNG must not take
        }
    return b;
}

// The top byte is masked off because viewLike fills it on odd columns and PNG does not carry it.
bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.at(x, y) & 0xFFFFFF) != (b.at(x, y) & 0xFFFFFF)) return false;
    return true;
}

using PngTest = iotest::IoTest;

TEST_F(PngTest, EveryFilterAndStrategyDecodesToTheSamePixels) {
    const platform::Bitmap view = viewLike(37, 23);
    for (io::PngFilter filter : {io::PngFilter::None, io::PngFilter::Sub, io::PngFilter::Up, io::PngFilter::Average,
                                 io::PngFilter::Paeth, io::PngFilter::Adaptive})
        for (io::DeflateStrategy strategy : {io::DeflateStrategy::Default, io::DeflateStrategy::Rle})
            for (int level : {1, 9}) {
                SCOPED_TRACE(testing::Message() << int(filter) << "/" << int(strategy) << "/" << level);
                EXPECT_TRUE(samePixels(decodePng(io::encodePng(view, {level, filter, strategy})), view));
            }
    EXPECT_TRUE(samePixels(decodePng(io::encodePng(view)), view));  // the defaults
}

TEST_F(PngTest, LargeViewSpansSeveralIdatChunks) {
    platform::Bitmap noisy(400, 300);
    uint32_t s = 1;
    // The generator keeps all 32 bits in s, while the pixel gets the upper 24. Such noise hardly
    // compresses, so about 360,000 raw bytes stay large.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) noisy.at(x, y) = (s = s * 1103515245 + 12345) >> 8;
    const std::vector<uint8_t> png = io::encodePng(noisy);
    // IHDR and IEND account for two chunks, so more than three means at least two IDATs.
    EXPECT_GT(chunksOf(png).size(), 3u);
    EXPECT_TRUE(samePixels(decodePng(png), noisy));
}

TEST_F(PngTest, ExtensionDecidesBetweenPngAndBmp) {
    const std::vector<std::pair<std::string, bool>> names = {
        {"view.PnG", true}, {"view.png", true},      {"C:\\a\\view.PNG", true}, {".png", true},
        {"view.jpg", false}, {"view", false},        {"view.png.bmp", false},   {"C:\\x.png\\view", false},
        {"view.pngx", false}, {"view.", false},
    };
    for (const auto& [name, png] : names) EXPECT_EQ(io::isPngFileName(name), png) << name;
}

TEST_F(PngTest, ExportWritesPngOrBmpByName) {
    iotest::TempFolder folder;
    const platform::Bitmap view = viewLike(9, 4);
    io::exportPicture(folder.file("view.PnG"), view);
    io::exportPicture(folder.file("view.jpg"), view);
    EXPECT_TRUE(samePixels(decodePng(iotest::readBytes(folder.file("view.PnG"))), view));
    const std::vector<uint8_t> bmp = iotest::readBytes(folder.file("view.jpg"));
    // 54 bytes of headers and 9 * 4 pixels of 4 bytes make 198. ASSERT stops here on a short file,
    // before the fixed offsets are read.
    ASSERT_EQ(bmp.size(), 54u + 9 * 4 * 4);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[28], 32);
    uint32_t firstStored;
    std::memcpy(&firstStored, &bmp[54], 4);
    EXPECT_EQ(firstStored, view.at(0, 3));  // bottom row first, pixels as they are
}

}  // namespace
