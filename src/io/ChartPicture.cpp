#include "io/ChartPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace io {

uint64_t encodedBmpSize(const ChartPicture& picture) {
    if (picture.empty()) return 0;
    if (!picture.sourceBmp.empty()) return picture.sourceBmp.size();
    return bmpImageSize(picture.width(), picture.height(), picture.format);
}

void writeBmp(const ChartPicture& picture, ByteSink& sink) {
    if (picture.empty()) return;
    if (!picture.sourceBmp.empty())
        sink.write(picture.sourceBmp.data(), picture.sourceBmp.size());
    else
        encodeBmpImage(picture.bitmap, picture.format, sink);
}

std::vector<uint8_t> encodeBmp(const ChartPicture& picture) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(encodedBmpSize(picture)));
    VectorSink sink(out);
    writeBmp(picture, sink);
    return out;
}

namespace {

// Reads the bitmap's rows, stored bottom-up, of which the first bytes are
// already in buffered: those are copied, and the rest go in one scattered
// read straight from the source into their rows, each byte moved once.
void readBottomUpRows(ByteReader& in, const uint8_t* buffered, size_t bufferedBytes, platform::Bitmap& bitmap) {
    const int rows = bitmap.height();
    const size_t rowBytes = 4 * static_cast<size_t>(bitmap.width());
    std::vector<platform::ReadPart> parts;
    parts.reserve(static_cast<size_t>(rows));
    for (int stored = 0; stored < rows; ++stored) {
        auto* row = reinterpret_cast<uint8_t*>(bitmap.row(rows - 1 - stored));
        const size_t fromBuffer = std::min(bufferedBytes, rowBytes);
        if (fromBuffer) std::memcpy(row, buffered, fromBuffer);
        buffered += fromBuffer;
        bufferedBytes -= fromBuffer;
        if (fromBuffer < rowBytes) parts.push_back({row + fromBuffer, rowBytes - fromBuffer});
    }
    in.readExactly(parts.data(), parts.size());
}

}  // namespace

ChartPicture readBmp(ByteReader& in, uint64_t size) {
    ChartPicture picture;
    if (size == 0) return picture;
    if (size > in.remaining()) throwStreamReadError();
    std::vector<uint8_t> bytes = in.block(std::min<uint64_t>(size, kBmpPrefixLimit));
    const BmpLayout layout = parseBmpLayout(bytes.data(), bytes.size(), size);

    if (isOwnEncoding(bytes.data(), layout, size)) {
        // Encoding the pixels gives these bytes again: no need to keep them,
        // and the rows go straight from the source into the bitmap, every
        // pixel written once, so the bitmap need not be zeroed first.
        picture.format = layout.format;
        picture.bitmap.setSize(layout.width, layout.rows, platform::NewPixels::Undefined);
        readBottomUpRows(in, bytes.data() + layout.pixelOffset, bytes.size() - static_cast<size_t>(layout.pixelOffset),
                         picture.bitmap);
        return picture;
    }

    const size_t prefix = bytes.size();
    bytes.resize(static_cast<size_t>(size));
    in.readExactly(bytes.data() + prefix, bytes.size() - prefix);
    DecodedBmp decoded = decodeBmpImage(bytes.data(), bytes.size());
    picture.bitmap = std::move(decoded.bitmap);
    picture.format = std::move(decoded.format);
    picture.sourceBmp = std::move(bytes);
    return picture;
}

ChartPicture decodeBmp(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    ByteReader in(source);
    return readBmp(in, size);
}

}  // namespace io
