/*
 * Turns the picture on the clipboard into a bitmap. The formats on offer are tried in the
 * platform's order: the two DIB forms are decoded here, the others by the platform, and the first
 * success ends the search. A DIB lacks the file header the BMP decoder expects, so one is built in
 * front of it, after which 32-bit pixels lose their alpha. Failures travel as ImageDecodeError,
 * which is what lets the search go on to the next format.
 */
#include "io/ClipboardPicture.h"

#include <cstring>
#include <optional>
#include <string>

#include "io/BmpCodec.h"
#include "platform/ClipboardImage.h"
#include "platform/ImageDecoder.h"

namespace io {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Straight alpha: colour * a + white * (255 - a), rounded.
void composeOverWhite(platform::Bitmap& b) {
    for (int y = 0; y < b.height(); ++y) {
        uint32_t* row = b.row(y);
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t a = row[x] >> 24;
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = (row[x] >> shift) & 0xFF;
                // Adding 127 before dividing rounds to nearest: black at alpha 128 gives (0 +
                // 32385 + 127) / 255 = 127. Alpha 255 returns the colour unchanged, alpha 0 gives
                // 255.
                out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
}

bool anyAlpha(const platform::Bitmap& b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.row(y)[x] >> 24) return true;
    return false;
}

void dropAlpha(platform::Bitmap& b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.row(y)[x] &= 0xFFFFFF;
}

}  // namespace

platform::Bitmap decodePackedDib(const std::vector<uint8_t>& dib) {
    // The header fields read below reach up to byte 35, so a shorter block must be turned away
    // first.
    if (dib.size() < kInfoHeaderSize) throw platform::ImageDecodeError("The clipboard's picture is damaged.");
    const int32_t width = static_cast<int32_t>(le32(dib.data() + 4));
    const int32_t height = static_cast<int32_t>(le32(dib.data() + 8));
    const std::string damaged = "The clipboard's picture is damaged (its header says " + std::to_string(width) +
                                " x " + std::to_string(height) + " pixels).";
    // The file header in front: where the rows begin follows from the info
    // header, the masks after a 40-byte one, and the colour table.
    const uint32_t headerSize = le32(dib.data());
    const uint16_t bitCount = uint16_t(dib[14] | dib[15] << 8);
    const uint32_t compression = le32(dib.data() + 16);
    uint64_t colours = le32(dib.data() + 32);
    // A count of 0 stands for the full palette: 8 bits give 256 entries.
    if (colours == 0 && bitCount <= 8) colours = uint64_t(1) << bitCount;
    const uint64_t masks = headerSize == kInfoHeaderSize && compression == kBiBitfields ? 12 : 0;
    // Summed in 64 bits so that a huge stored colour count cannot wrap past the check below. A
    // 40-byte header with 8 bits and a count of 0 gives 14 + 40 + 0 + 1024 = 1078.
    const uint64_t offset = kFileHeaderSize + uint64_t(headerSize) + masks + colours * 4;
    if (headerSize < kInfoHeaderSize || offset > kFileHeaderSize + dib.size()) throw platform::ImageDecodeError(damaged);
    std::vector<uint8_t> file(kFileHeaderSize + dib.size());
    const uint64_t total = file.size();
    const uint8_t header[kFileHeaderSize] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16),
                                             uint8_t(total >> 24), 0, 0, 0, 0, uint8_t(offset), uint8_t(offset >> 8),
                                             uint8_t(offset >> 16), uint8_t(offset >> 24)};
    std::memcpy(file.data(), header, sizeof header);
    std::memcpy(file.data() + kFileHeaderSize, dib.data(), dib.size());
    DecodedBmp decoded;
    try {
        decoded = decodeBmpImage(file.data(), file.size());
    } catch (const std::bad_alloc&) {
        // Running out of memory is no sign of damage, so it passes through; this handler must stay
        // ahead of the std::exception one, which would catch it too.
        throw;
    } catch (const std::exception&) {
        throw platform::ImageDecodeError(damaged);
    }
    // Only uncompressed 32-bit rows keep their fourth byte.
    if (bitCount == 32 && compression == kBiRgb) {
        // Composing a picture whose alpha is 0 throughout would turn it all white.
        if (anyAlpha(decoded.bitmap))
            composeOverWhite(decoded.bitmap);
        else
            dropAlpha(decoded.bitmap);
    }
    return std::move(decoded.bitmap);
}

platform::Bitmap readClipboardPicture() {
    const std::vector<platform::ClipboardImageFormat> order =
        platform::clipboardFormatsToTry(platform::clipboardImageFormats());
    if (order.empty()) throw platform::ImageDecodeError("The clipboard holds no picture.");
    std::optional<platform::ImageDecodeError> first;
    for (const platform::ClipboardImageFormat format : order) {
        try {
            if (format == platform::ClipboardImageFormat::Dib || format == platform::ClipboardImageFormat::DibV5)
                return decodePackedDib(platform::readClipboardDib(format));
            return platform::readClipboardImage(format);
        } catch (const platform::ImageDecodeError& e) {
            if (!first) first = e;
        }
    }
    // Set by now: order is not empty, and a pass that neither returned nor threw something else
    // stored its error.
    throw *first;
}

}  // namespace io
