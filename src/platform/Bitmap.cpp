#include "platform/Bitmap.h"

#include <cstring>

namespace platform {

void Bitmap::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        store_.reset();
        width_ = height_ = 0;
        return;
    }
    if (width == width_ && height == height_ && store_) {
        std::memset(store_->bits(), 0, static_cast<size_t>(width) * height * 4);
        return;
    }
    store_.reset();
    width_ = height_ = 0;
    store_ = createPixelStore(width, height);
    width_ = width;
    height_ = height;
}

Bitmap Bitmap::clone() const {
    Bitmap copy;
    if (!empty()) {
        copy.setSize(width_, height_);
        std::memcpy(copy.pixels(), pixels(), static_cast<size_t>(width_) * height_ * 4);
    }
    return copy;
}

}  // namespace platform
