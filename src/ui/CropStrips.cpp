/*
 * Cuts a picture down to a rectangle and rebuilds it later from the strips kept. The strips above
 * and below span the full width, those at the sides only the kept height, so strips and kept part
 * tile the picture without overlap. cut and putBack have to alternate on the same picture, as each
 * starts from what the other left.
 */
#include "ui/CropStrips.h"

#include <algorithm>

namespace ui {

namespace {

// A copy of the rectangle of from at (x, y) of width x height pixels into
// to at (toX, toY), both large enough.
void copyPixels(const platform::Bitmap& from, int x, int y, int width, int height, platform::Bitmap& to, int toX,
                int toY) {
    for (int row = 0; row < height; ++row) std::copy_n(from.row(y + row) + x, width, to.row(toY + row) + toX);
}

// A bitmap of that rectangle of from; empty when the rectangle is.
platform::Bitmap partOf(const platform::Bitmap& from, int x, int y, int width, int height) {
    platform::Bitmap part;
    // A crop that touches an edge of the picture has no strip there; putAt later skips the empty
    // bitmap.
    if (width <= 0 || height <= 0) return part;
    part.setSize(width, height, platform::NewPixels::Undefined);
    copyPixels(from, x, y, width, height, part, 0, 0);
    return part;
}

void putAt(const platform::Bitmap& part, platform::Bitmap& to, int x, int y) {
    if (!part.empty()) copyPixels(part, 0, 0, part.width(), part.height(), to, x, y);
}

}  // namespace

void CropStrips::cut(model::ChartPicture& picture) {
    const platform::Bitmap& whole = picture.bitmap;
    const platform::Rect& k = kept_;
    // For a 100 x 80 picture kept from (10, 20) to (70, 60), the strips are 100 x 20, 100 x 20, 10
    // x 40 and 30 x 40: 5600 pixels, which with the 2400 kept make up all 8000.
    above_ = partOf(whole, 0, 0, whole_.width, k.top);
    below_ = partOf(whole, 0, k.bottom, whole_.width, whole_.height - k.bottom);
    left_ = partOf(whole, 0, k.top, k.left, k.height());
    right_ = partOf(whole, k.right, k.top, whole_.width - k.right, k.height());
    // whole refers to the picture's own bitmap, so every part has to be copied out before
    // replacePixels.
    platform::Bitmap inner = partOf(whole, k.left, k.top, k.width(), k.height());
    sourceBmp_ = std::move(picture.sourceBmp);
    picture.replacePixels(std::move(inner));
}

void CropStrips::putBack(model::ChartPicture& picture) {
    platform::Bitmap whole;
    // The pixels can start undefined because the five parts below cover each of them.
    whole.setSize(whole_.width, whole_.height, platform::NewPixels::Undefined);
    putAt(above_, whole, 0, 0);
    putAt(below_, whole, 0, kept_.bottom);
    putAt(left_, whole, 0, kept_.top);
    putAt(right_, whole, kept_.right, kept_.top);
    putAt(picture.bitmap, whole, kept_.left, kept_.top);
    picture.replacePixels(std::move(whole));
    picture.sourceBmp = std::move(sourceBmp_);
    above_ = {};
    below_ = {};
    left_ = {};
    right_ = {};
}

size_t CropStrips::bytes() const {
    size_t pixels = 0;
    for (const platform::Bitmap* b : {&above_, &below_, &left_, &right_})
        pixels += size_t(b->width()) * size_t(b->height());
    return 4 * pixels + sourceBmp_.capacity();
}

}  // namespace ui
