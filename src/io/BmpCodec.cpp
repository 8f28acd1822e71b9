/*
 * Reads and writes uncompressed BMP images of 1 to 32 bits per pixel, turning their rows into
 * 32-bit pixels with the colour in the low 24 bits, and back. parseBmpLayout checks headers,
 * masks, table and sizes; decodeRows relies on those checks and tests only palette indices itself.
 * The BmpFormat that decoding returns can go to encodeBmpImage, which writes header, masks and
 * palette, then the rows from the bottom up. Channels and PaletteIndex translate colours on the
 * way. Malformed input ends in an exception through invalid(), so decodeBmpImage returns no
 * partial picture.
 */
#include "io/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace io {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaskBytes = 12;
constexpr uint32_t kMaxPaletteEntries = 256;  // a colour table of 1024 bytes

[[noreturn]] void invalid() { throw std::runtime_error(kInvalidBitmapMessage); }

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened before its shift: as an int, a value of 0x80 or more would run into the
// sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes for 15 of data. 64-bit arithmetic keeps width * bitsPerPixel from wrapping.
uint64_t rowStride(uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// One colour channel of a mask: where it sits and how many bits it has.
struct Channel {
    int shift = 0;
    int bits = 0;
    // The bit count is the field's width only if the set bits are adjacent, which masksUsable
    // checks for masks read from a file. A zero mask leaves bits at 0, and both conversions then
    // give 0.
    explicit Channel(uint32_t mask) {
        if (mask) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        }
    }
    // To 8 bits: narrower fields repeat their bits downwards, so that full
    // intensity stays full; wider ones keep their top 8 bits.
    uint32_t expand(uint32_t pixel) const {
        if (!bits) return 0;
        // The 1 is 64 bits wide because a single mask may cover all 32 bits, and a 32-bit shift by
        // 32 is undefined.
        const uint32_t v = (pixel >> shift) & ((uint64_t(1) << bits) - 1);
        if (bits >= 8) return v >> (bits - 8);
        uint32_t out = 0;
        // With 5 bits and v = 22, s runs 3, -2: 22 << 3 = 176, 22 >> 2 = 5, together 181. A full
        // 31 gives 248 | 7 = 255.
        for (int s = 8 - bits; s > -bits; s -= bits) out |= s >= 0 ? v << s : v >> -s;
        return out & 0xFF;
    }
    // From 8 bits: the inverse of expand for every value expand gives.
    uint32_t compress(uint32_t v8) const {
        if (!bits) return 0;
        uint64_t v = 0;
        if (bits <= 8) {
            v = v8 >> (8 - bits);
        } else {
            // Fields wider than 8 bits are filled by repeating the byte. For 10 bits and 0xFF, s
            // runs 2, -6: 1020 | 3 = 1023, so full intensity stays full.
            for (int s = bits - 8; s > -8; s -= 8) v |= s >= 0 ? uint64_t(v8) << s : v8 >> -s;
            v &= (uint64_t(1) << bits) - 1;
        }
        return static_cast<uint32_t>(v << shift);
    }
};

struct Channels {
    Channel red, green, blue;
    explicit Channels(const std::array<uint32_t, 3>& m) : red(m[0]), green(m[1]), blue(m[2]) {}
    uint32_t toRgb(uint32_t pixel) const {
        return (red.expand(pixel) << 16) | (green.expand(pixel) << 8) | blue.expand(pixel);
    }
    // With the masks 0x7C00, 0x03E0 and 0x001F, 0xFF8040 becomes 31, 16 and 8, packed as 0x7E08.
    uint32_t fromRgb(uint32_t rgb) const {
        return red.compress((rgb >> 16) & 0xFF) | green.compress((rgb >> 8) & 0xFF) | blue.compress(rgb & 0xFF);
    }
};

// After the trailing zeros are dropped, a solid run of ones plus one shares no bit with itself:
// 0x1F & 0x20 is 0. A gap shows up, as in 5 & 6 = 4. An empty mask passes.
bool contiguous(uint32_t mask) {
    if (!mask) return true;
    const uint32_t s = mask >> std::countr_zero(mask);
    return (s & (s + 1)) == 0;
}

// Each mask must be one run of bits inside the pixel, and no two may overlap, or packing one
// channel would alter another.
bool masksUsable(const std::array<uint32_t, 3>& m, unsigned bitsPerPixel) {
    const uint64_t room = (uint64_t(1) << bitsPerPixel) - 1;
    for (uint32_t mask : m)
        if (!contiguous(mask) || mask > room) return false;
    return (m[0] & m[1]) == 0 && (m[0] & m[2]) == 0 && (m[1] & m[2]) == 0;
}

// The masks a 16- or 32-bit picture without BI_BITFIELDS stands for.
std::array<uint32_t, 3> effectiveMasks(const BmpFormat& f) {
    if (f.compression == kBiBitfields) return f.masks;
    if (f.bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// Where encodeBmpImage puts the pixels: an 8-bit picture with 256 entries has them at 14 + 40 +
// 1024 = 1078. The condition for the masks must stay the same as the one under which
// encodeBmpImage writes them.
uint32_t pixelDataOffset(const BmpFormat& f) {
    const bool masks = f.compression == kBiBitfields && f.bitsPerPixel > 8;
    return kFileHeaderSize + kInfoHeaderSize + (masks ? kMaskBytes : 0) + 4 * static_cast<uint32_t>(f.palette.size());
}

// The palette must hold at most 256 entries, the size of the local table, and pixels must reach
// over stride times the height of out; parseBmpLayout ensures both.
void decodeRows(const uint8_t* pixels, uint64_t stride, bool topDown, const BmpFormat& f, platform::Bitmap& out) {
    const int w = out.width(), h = out.height();
    const unsigned bpp = f.bitsPerPixel;
    uint32_t rgbPalette[kMaxPaletteEntries];
    for (size_t i = 0; i < f.palette.size(); ++i) rgbPalette[i] = f.palette[i] & 0xFFFFFF;
    const size_t paletteSize = f.palette.size();
    const Channels channels(effectiveMasks(f));

    for (int r = 0; r < h; ++r) {
        const uint8_t* src = pixels + r * stride;
        // Rows are taken in file order; unless topDown is set, the first one is the bottom of the
        // picture.
        uint32_t* dst = out.row(topDown ? r : h - 1 - r);
        switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / bpp, mask = (1u << bpp) - 1;
                for (int x = 0; x < w; ++x) {
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 has shift 4
                    // and x = 1 has shift 0.
                    const unsigned shift = 8 - bpp * (x % perByte + 1);
                    const unsigned index = (src[x / perByte] >> shift) & mask;
                    // A table may be shorter than the pixel's bits can address, and rgbPalette is
                    // not initialised beyond its entries.
                    if (index >= paletteSize) invalid();
                    dst[x] = rgbPalette[index];
                }
                break;
            }
            case 16:
                for (int x = 0; x < w; ++x) dst[x] = channels.toRgb(le16(src + 2 * x));
                break;
            case 24:
                for (int x = 0; x < w; ++x)
                    dst[x] = src[3 * x] | (src[3 * x + 1] << 8) | (uint32_t(src[3 * x + 2]) << 16);
                break;
            case 32:
                if (f.compression == kBiRgb)
                    std::memcpy(dst, src, 4 * static_cast<size_t>(w));  // the fourth byte as it is
                else
                    for (int x = 0; x < w; ++x) dst[x] = channels.toRgb(le32(src + 4 * x));
                break;
        }
    }
}

// Palette index of each colour, the first entry of a colour winning; colours
// the palette lacks take their nearest entry.
class PaletteIndex {
public:
    explicit PaletteIndex(const std::vector<uint32_t>& palette) : palette_(palette) {
        // Filled from the back, so that for a repeated colour the lowest index is stored last and
        // stays.
        for (size_t i = palette.size(); i-- > 0;) index_[palette[i] & 0xFFFFFF] = static_cast<uint8_t>(i);
    }
    uint8_t operator()(uint32_t pixel) {
        const uint32_t rgb = pixel & 0xFFFFFF;
        if (rgb == lastRgb_ && haveLast_) return lastIndex_;
        auto it = index_.find(rgb);
        // A nearest match is stored in the map too, so the search through the palette runs once
        // for each missing colour.
        const uint8_t index = it != index_.end() ? it->second : (index_[rgb] = nearest(rgb));
        lastRgb_ = rgb;
        lastIndex_ = index;
        haveLast_ = true;
        return index;
    }

private:
    // Smallest squared distance over red, green and blue; the strict comparison gives ties to the
    // lower index. Between black and white, 0x808080 is 3 * 128² = 49152 from black and 3 * 127² =
    // 48387 from white, so it takes white. An empty palette gives 0.
    uint8_t nearest(uint32_t rgb) const {
        uint64_t best = UINT64_MAX;
        uint8_t bestIndex = 0;
        for (size_t i = 0; i < palette_.size(); ++i) {
            const int dr = int((palette_[i] >> 16) & 0xFF) - int((rgb >> 16) & 0xFF);
            const int dg = int((palette_[i] >> 8) & 0xFF) - int((rgb >> 8) & 0xFF);
            const int db = int(palette_[i] & 0xFF) - int(rgb & 0xFF);
            const uint64_t d = uint64_t(dr * dr) + uint64_t(dg * dg) + uint64_t(db * db);
            if (d < best) {
                best = d;
                bestIndex = static_cast<uint8_t>(i);
            }
        }
        return bestIndex;
    }
    // A reference, so the palette must outlive this object and stay unchanged while it is used.
    const std::vector<uint32_t>& palette_;
    std::unordered_map<uint32_t, uint8_t> index_;
    uint32_t lastRgb_ = 0;
    uint8_t lastIndex_ = 0;
    // Needed because the initial lastRgb_ of 0 is also a real colour, black, which would otherwise
    // get index 0 unsearched.
    bool haveLast_ = false;
};

// Requires dst to be zeroed: the packed depths OR their indices in, and the padding at the row's
// end is not written. The palette pointer is used only at 8 bits and below, where it must not be
// null.
void encodeRow(const uint32_t* src, int w, const BmpFormat& f, const Channels& channels, PaletteIndex* palette,
               uint8_t* dst) {
    switch (f.bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            const unsigned bpp = f.bitsPerPixel, perByte = 8 / bpp;
            for (int x = 0; x < w; ++x) {
                const unsigned shift = 8 - bpp * (x % perByte + 1);
                dst[x / perByte] |= static_cast<uint8_t>((*palette)(src[x]) << shift);
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const uint32_t v = channels.fromRgb(src[x]);
                dst[2 * x] = v & 0xFF;
                dst[2 * x + 1] = (v >> 8) & 0xFF;
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = src[x] & 0xFF;
                dst[3 * x + 1] = (src[x] >> 8) & 0xFF;
                dst[3 * x + 2] = (src[x] >> 16) & 0xFF;
            }
            break;
        case 32:
            if (f.compression == kBiRgb) {
                std::memcpy(dst, src, 4 * static_cast<size_t>(w));
            } else {
                for (int x = 0; x < w; ++x) {
                    const uint32_t v = channels.fromRgb(src[x]);
                    std::memcpy(dst + 4 * x, &v, 4);
                }
            }
            break;
    }
}

}  // namespace

// Here size is the length of the whole file and available the part of it at d. Headers, masks and
// colour table must lie within both, but the pixels are checked against size alone, so the start
// of a file is enough to learn its layout.
BmpLayout parseBmpLayout(const uint8_t* d, size_t available, uint64_t size) {
    auto need = [&](uint64_t end) {
        if (end > size || end > available) invalid();
    };
    need(kFileHeaderSize + kInfoHeaderSize);
    if (d[0] != 'B' || d[1] != 'M') invalid();
    const uint32_t pixelOffset = le32(d + 10);
    const uint32_t headerSize = le32(d + 14);
    // The fields read below lie in the first 40 header bytes, at the same offsets for each
    // accepted size.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) invalid();
    need(kFileHeaderSize + uint64_t(headerSize));

    const int32_t width = static_cast<int32_t>(le32(d + 18));
    const int32_t height = static_cast<int32_t>(le32(d + 22));
    if (le16(d + 26) != 1) invalid();  // planes

    BmpLayout layout;
    BmpFormat& f = layout.format;
    f.bitsPerPixel = le16(d + 28);
    f.compression = le32(d + 30);
    f.xPelsPerMeter = static_cast<int32_t>(le32(d + 38));
    f.yPelsPerMeter = static_cast<int32_t>(le32(d + 42));
    f.colorsUsed = le32(d + 46);
    f.colorsImportant = le32(d + 50);

    const unsigned bpp = f.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) invalid();
    if (f.compression != kBiRgb && !(f.compression == kBiBitfields && (bpp == 16 || bpp == 32))) invalid();

    uint64_t tableStart = kFileHeaderSize + headerSize;
    if (f.compression == kBiBitfields) {
        // The 40-byte header is followed by the masks; the longer ones hold them.
        if (headerSize == kInfoHeaderSize) tableStart += kMaskBytes;
        need(tableStart);
        // Offset 54 serves both cases: it is where a 40-byte header ends and where a longer one
        // keeps its masks. The check before covers the 12 bytes, since 14 + 52 is also 66.
        for (int i = 0; i < 3; ++i) f.masks[i] = le32(d + kFileHeaderSize + kInfoHeaderSize + 4 * i);
        if (!masksUsable(f.masks, bpp)) invalid();
    }

    // A count of 0 means a full table at 8 bits and below, 16 entries at 4 bits, but no table at
    // the higher depths.
    const uint64_t entries = bpp <= 8 && f.colorsUsed == 0 ? (uint64_t(1) << bpp) : f.colorsUsed;
    if (entries > kMaxPaletteEntries) invalid();
    const uint64_t tableEnd = tableStart + 4 * entries;
    // A gap between table and pixels is accepted, an overlap is not. The second test also keeps
    // size - pixelOffset below from wrapping round.
    if (tableEnd > pixelOffset || pixelOffset > size) invalid();
    need(tableEnd);

    // A negative height marks rows stored from the top down. INT32_MIN is refused because its
    // positive counterpart does not fit the int in layout.rows.
    if (width <= 0 || height == 0 || height == INT32_MIN) invalid();
    layout.topDown = height < 0;
    const uint64_t rows = layout.topDown ? uint64_t(-int64_t(height)) : uint64_t(height);
    // Bounds the dimensions before decodeBmpImage sizes a bitmap from them.
    if (decodedBitmapBytes(uint64_t(width), rows) > kMaxBitmapBytes) invalid();
    layout.stride = rowStride(uint64_t(width), bpp);
    if (layout.stride * rows > size - pixelOffset) invalid();

    f.palette.resize(static_cast<size_t>(entries));
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = le32(d + tableStart + 4 * i);
    layout.width = width;
    layout.rows = static_cast<int>(rows);
    layout.pixelOffset = pixelOffset;
    return layout;
}

// True when the file has the exact shape encodeBmpImage gives a 32-bit BI_RGB picture: short
// header, bottom-up rows, no gap before the pixels, nothing after them, and both size fields
// filled in. The layout must come from parsing the same d.
bool isOwnEncoding(const uint8_t* d, const BmpLayout& layout, uint64_t size) {
    const BmpFormat& f = layout.format;
    const uint64_t pixelBytes = layout.stride * uint64_t(layout.rows);
    return f.bitsPerPixel == 32 && f.compression == kBiRgb && !layout.topDown && le32(d + 14) == kInfoHeaderSize &&
           le32(d + 2) == size && le32(d + 6) == 0 && layout.pixelOffset == pixelDataOffset(f) &&
           le32(d + 34) == pixelBytes && size == layout.pixelOffset + pixelBytes;
}

DecodedBmp decodeBmpImage(const uint8_t* d, size_t size) {
    const BmpLayout layout = parseBmpLayout(d, size, size);
    DecodedBmp out;
    out.format = layout.format;
    out.bitmap.setSize(layout.width, layout.rows);
    decodeRows(d + layout.pixelOffset, layout.stride, layout.topDown, out.format, out.bitmap);
    return out;
}

// Matches what encodeBmpImage writes, including 0 for an empty picture. At 24 bits without a
// palette, 3 × 2 pixels take 54 + 2 * 12 = 78 bytes.
uint64_t bmpImageSize(int width, int height, const BmpFormat& format) {
    if (width <= 0 || height <= 0) return 0;
    return pixelDataOffset(format) + rowStride(uint64_t(width), format.bitsPerPixel) * uint64_t(height);
}

void encodeBmpImage(const platform::Bitmap& bitmap, const BmpFormat& f, ByteSink& sink) {
    if (bitmap.empty()) return;
    const int w = bitmap.width(), h = bitmap.height();
    const uint64_t stride = rowStride(uint64_t(w), f.bitsPerPixel);
    const uint64_t total = bmpImageSize(w, h, f);
    // Thrown before the first write, so the sink receives nothing. It also ensures that the 32-bit
    // size fields below can hold their values.
    if (total > INT32_MAX) throw std::length_error("The picture is too large to be stored");
    const uint32_t offset = pixelDataOffset(f);

    std::vector<uint8_t> header;
    VectorSink headerSink(header);
    ByteWriter out(headerSink);
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<uint32_t>(total));
    out.u32(0);
    out.u32(offset);
    out.u32(kInfoHeaderSize);
    out.i32(w);
    out.i32(h);
    out.u16(1);
    out.u16(f.bitsPerPixel);
    out.u32(f.compression);
    out.u32(static_cast<uint32_t>(stride * uint64_t(h)));
    out.i32(f.xPelsPerMeter);
    out.i32(f.yPelsPerMeter);
    out.u32(f.colorsUsed);
    out.u32(f.colorsImportant);
    if (f.compression == kBiBitfields && f.bitsPerPixel > 8)
        for (uint32_t m : f.masks) out.u32(m);
    for (uint32_t entry : f.palette) out.u32(entry);
    sink.write(header.data(), header.size());

    const Channels channels(effectiveMasks(f));
    std::optional<PaletteIndex> palette;
    if (f.bitsPerPixel <= 8) palette.emplace(f.palette);
    if (f.bitsPerPixel == 32 && f.compression == kBiRgb) {
        // The rows as they are, bottom-up, in one gathered write.
        std::vector<platform::WritePart> rows(static_cast<size_t>(h));
        // Entry 0 is the bottom row. Rows of 4-byte pixels need no padding, so the parts add up to
        // the size in the header.
        for (int y = 0; y < h; ++y) rows[static_cast<size_t>(h - 1 - y)] = {bitmap.row(y), 4 * static_cast<size_t>(w)};
        sink.writeGathered(rows.data(), rows.size());
        return;
    }
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    for (int y = h - 1; y >= 0; --y) {
        // The buffer is reused, so the previous row's bits must go before encodeRow ORs new ones
        // in; this also writes the padding as zeros.
        std::fill(row.begin(), row.end(), 0);
        encodeRow(bitmap.row(y), w, f, channels, palette ? &*palette : nullptr, row.data());
        sink.write(row.data(), row.size());
    }
}

}  // namespace io
