#include "io/ChartPicture.h"

#include <algorithm>
#include <cstring>

namespace io {

ChartPicture ChartPicture::fromCapture(platform::Bitmap&& screen) {
    ChartPicture picture;
    picture.bitmap = std::move(screen);
    return picture;
}

void ChartPicture::replacePixels(platform::Bitmap&& pixels) {
    bitmap = std::move(pixels);
    sourceBmp.clear();
    sourceBmp.shrink_to_fit();
}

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

// Bytes of rows read at once: few large reads, each small enough that its
// rows are still in the cache when they are put in order.
constexpr size_t kRunBytes = 512 * 1024;

// Reads the bitmap's rows, stored bottom-up, of which the first are already
// in buffered. A run of stored rows fills a run of bitmap rows in reverse
// order: it is read in one go into its place and then turned over there.
void readBottomUpRows(ByteReader& in, const uint8_t* buffered, size_t bufferedBytes, platform::Bitmap& bitmap) {
    const int rows = bitmap.height(), width = bitmap.width();
    const size_t rowBytes = 4 * static_cast<size_t>(width);
    const int rowsPerRun = static_cast<int>(std::max<size_t>(1, kRunBytes / rowBytes));
    for (int stored = 0; stored < rows; stored += rowsPerRun) {
        const int count = std::min(rowsPerRun, rows - stored);
        const int first = rows - stored - count;  // the run's top row in the bitmap
        auto* run = reinterpret_cast<uint8_t*>(bitmap.row(first));
        const size_t runBytes = rowBytes * static_cast<size_t>(count);
        const size_t fromBuffer = std::min(bufferedBytes, runBytes);
        if (fromBuffer) std::memcpy(run, buffered, fromBuffer);
        buffered += fromBuffer;
        bufferedBytes -= fromBuffer;
        if (fromBuffer < runBytes) in.readExactly(run + fromBuffer, runBytes - fromBuffer);
        for (int top = first, bottom = first + count - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(bitmap.row(top), bitmap.row(top) + width, bitmap.row(bottom));
    }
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
