#include "io/ChartPicture.h"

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

ChartPicture decodeBmp(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    return decodeBmp(std::vector<uint8_t>(data, data + size));
}

ChartPicture decodeBmp(std::vector<uint8_t>&& bmp) {
    ChartPicture picture;
    if (bmp.empty()) return picture;
    DecodedBmp decoded = decodeBmpImage(bmp.data(), bmp.size());
    picture.bitmap = std::move(decoded.bitmap);
    picture.format = std::move(decoded.format);
    picture.sourceBmp = std::move(bmp);
    return picture;
}

}  // namespace io
