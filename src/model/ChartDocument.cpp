/*
 * Makes a chart's picture from a capture, swaps its pixels, and gives the start-up label font.
 */
#include "model/ChartDocument.h"

#include <utility>

#include "platform/Font.h"

namespace model {

ChartPicture ChartPicture::fromCapture(platform::Bitmap&& screen) {
    ChartPicture picture;
    picture.bitmap = std::move(screen);
    return picture;
}

void ChartPicture::replacePixels(platform::Bitmap&& pixels) {
    bitmap = std::move(pixels);
    sourceBmp.clear();
    // clear() alone keeps the capacity, as large as the old BMP.
    sourceBmp.shrink_to_fit();
}

platform::Font startupLabelFont() {
    platform::Font font = platform::defaultFont();
    font.setSize(12, platform::screenPixelsPerInch());
    return font;
}

}  // namespace model
