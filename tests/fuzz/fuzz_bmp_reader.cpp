// The BMP decoder on arbitrary bytes. A picture it accepts, once its pixels
// count as changed, must encode in its own format to the same pixels.
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "io/ChartPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        io::ChartPicture picture = io::decodeBmp(data, size);
        if (io::encodeBmp(picture) != std::vector<uint8_t>(data, data + size)) std::abort();
        if (picture.empty()) return 0;
        const io::BmpFormat format = picture.format;
        picture.replacePixels(picture.bitmap.clone());
        const std::vector<uint8_t> encoded = io::encodeBmp(picture);
        const io::ChartPicture back = io::decodeBmp(encoded.data(), encoded.size());
        if (back.width() != picture.width() || back.height() != picture.height()) std::abort();
        if (std::memcmp(back.bitmap.pixels(), picture.bitmap.pixels(),
                        size_t(picture.width()) * picture.height() * 4) != 0)
            std::abort();
        if (back.format.bitsPerPixel != format.bitsPerPixel || back.format.palette != format.palette) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
