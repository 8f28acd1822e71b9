/*
 * Finds the orientation stored in a JPEG's Exif block and applies such a value to a bitmap.
 * jpegExifOrientation steps through the segments before the pixels and hands the first Exif
 * payload to orientationInTiff, which searches the first directory through the bounds and byte
 * order kept in TiffReader. Missing or malformed data gives 1, for which orientedPicture returns a
 * plain copy.
 */
#include "io/ExifOrientation.h"

#include <cstring>

namespace io {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool bigEndian;
    // Compares by subtraction, so a large offset from the file cannot wrap around in a sum; u16
    // and u32 check nothing, so call this first.
    bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    uint16_t u16(size_t at) const {
        return bigEndian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
    }
    uint32_t u32(size_t at) const {
        return bigEndian ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }
};

// The orientation entry of IFD0 in a TIFF structure (the Exif payload).
int orientationInTiff(const uint8_t* tiff, size_t size) {
    if (size < 8) return 1;
    TiffReader r{tiff, size, false};
    if (std::memcmp(tiff, "MM\0*", 4) == 0)
        r.bigEndian = true;
    else if (std::memcmp(tiff, "II*\0", 4) != 0)
        return 1;
    // Offsets count from the start of the TIFF header, not of the JPEG.
    const uint32_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return 1;
    const uint16_t entries = r.u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow the 2-byte count: with ifd 8, entry 1 starts at 8 + 2 + 12 =
        // 22.
        const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        if (!r.has(entry, 12)) return 1;
        if (r.u16(entry) != kOrientationTag) continue;
        if (r.u16(entry + 2) != kShortType || r.u32(entry + 4) < 1) return 1;
        // A short fills the first two bytes of the 4-byte value field in either byte order, so u32
        // would be wrong here.
        const uint16_t value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace

int jpegExifOrientation(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 1;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // Start of scan or end of image: no Exif block before the pixels.
        if (marker == 0xDA || marker == 0xD9) return 1;
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        // The length includes its own two bytes; the loop condition keeps size - at - 2 from going
        // below zero.
        if (length < 2 || length > size - at - 2) return 1;
        const uint8_t* payload = data + at + 4;
        const size_t payloadSize = length - 2;
        if (marker == 0xE1 && payloadSize >= 6 && std::memcmp(payload, "Exif\0\0", 6) == 0)
            return orientationInTiff(payload + 6, payloadSize - 6);
        // From a segment at 2 with length 16 the next marker is at 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return 1;
}

platform::Bitmap orientedPicture(const platform::Bitmap& stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.empty()) return stored.clone();
    const int w = stored.width(), h = stored.height();
    // Orientations 5 to 8 exchange rows and columns, so width and height change places.
    const bool swaps = orientation >= 5;
    platform::Bitmap out(swaps ? h : w, swaps ? w : h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = stored.row(y);
        for (int x = 0; x < w; ++x) {
            // Target of the stored pixel (x, y): in a 3 by 2 picture with orientation 6, (0, 0)
            // goes to (1, 0), the top right corner of the 2 by 3 result.
            int tx = x, ty = y;
            switch (orientation) {
                case 2: tx = w - 1 - x; break;                   // mirrored left to right
                case 3: tx = w - 1 - x; ty = h - 1 - y; break;   // half a turn
                case 4: ty = h - 1 - y; break;                   // mirrored top to bottom
                case 5: tx = y; ty = x; break;                   // mirrored along the main diagonal
                case 6: tx = h - 1 - y; ty = x; break;           // a quarter turn clockwise
                case 7: tx = h - 1 - y; ty = w - 1 - x; break;   // mirrored along the other diagonal
                case 8: tx = y; ty = w - 1 - x; break;           // a quarter turn anticlockwise
            }
            out.at(tx, ty) = row[x];
        }
    }
    return out;
}

}  // namespace io
