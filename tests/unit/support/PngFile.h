/*
 * Turns a PNG into an opaque bitmap. One walk over the chunks takes the size and channel count
 * from the header and joins the compressed image data; that is inflated in one call, and each row
 * is then restored from its filtered bytes and blended onto white. The rows must be restored from
 * the top down, since a row may be stored as differences from the one above.
 */
#pragma once
// Reads the test charts' PNG files (8-bit RGB or RGBA, not interlaced, as
// the chart generator writes them) into a Bitmap, with zlib. Throws
// std::runtime_error for anything else.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace testpng {

// Most significant byte first, whatever the machine's own order: 00 00 01 2C gives 256 + 44 = 300.
inline uint32_t bigEndian(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

inline platform::Bitmap readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 8 signature bytes and a 25-byte header chunk are the least a PNG holds. A file that
    // cannot be opened reads as empty and ends here too.
    if (file.size() < 8 + 25) throw std::runtime_error("not a PNG: " + path);
    size_t at = 8;
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<unsigned char> compressed;
    // Besides its data a chunk has 12 bytes: length, type and checksum.
    while (at + 12 <= file.size()) {
        const uint32_t length = bigEndian(&file[at]);
        const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        if (at + 12 + length > file.size()) throw std::runtime_error("truncated PNG: " + path);
        const unsigned char* data = &file[at + 8];
        if (type == "IHDR") {
            width = bigEndian(data);
            height = bigEndian(data + 4);
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                throw std::runtime_error("PNG not 8-bit RGB(A): " + path);
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The chunks carry slices of a single zlib stream, so none can be inflated alone.
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (!width || !height || width > 20000 || height > 20000) throw std::runtime_error("bad PNG size: " + path);
    const size_t stride = size_t(width) * channels;
    std::vector<unsigned char> raw((stride + 1) * height);
    uLongf rawSize = uLongf(raw.size());
    // rawSize goes in as the room and comes back as the bytes written, so data for too few rows
    // fails as well.
    if (uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) != Z_OK || rawSize != raw.size())
        throw std::runtime_error("bad PNG data: " + path);
    platform::Bitmap b{int(width), int(height)};
    // The first row has none above it and counts that as zeros.
    std::vector<unsigned char> previous(stride, 0), current(stride);
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* line = &raw[y * (stride + 1)];
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            const int x = line[1 + i];
            const int a = i >= size_t(channels) ? current[i - channels] : 0;
            const int up = previous[i];
            const int c = i >= size_t(channels) ? previous[i - channels] : 0;
            int v = x;
            if (filter == 1) v = x + a;
            else if (filter == 2) v = x + up;
            else if (filter == 3) v = x + (a + up) / 2;
            else if (filter == 4) {
                // The Paeth filter takes the neighbour nearest to a + up - c: for 10, 20 and 12
                // that is 18, so up wins.
                const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
                v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? up : c);
            }
            // Filter sums wrap at 256: 250 + 10 is stored as 4.
            current[i] = static_cast<unsigned char>(v);
        }
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &current[x * channels];
            // Alpha over white, as the program composes transparent pictures.
            const int alpha = channels == 4 ? p[3] : 255;
            auto over = [&](int v) { return uint8_t((v * alpha + 255 * (255 - alpha) + 127) / 255); };
            b.at(int(x), int(y)) = platform::rgb(over(p[0]), over(p[1]), over(p[2]));
        }
        previous.swap(current);
    }
    return b;
}

}  // namespace testpng
