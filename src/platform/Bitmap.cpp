/*
 * Keeps a bitmap's size, store and cached pixel pointer in step, and numbers each new set of
 * pixels from one process-wide atomic counter.
 */
#include "platform/Bitmap.h"

#include <atomic>
#include <cstring>

namespace platform {

namespace {

uint64_t nextIdentity() {
    static std::atomic<uint64_t> counter{0};
    // The first number is 1, which leaves 0 for bitmaps never sized or moved from.
    return ++counter;
}

}  // namespace

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    identity_ = std::exchange(other.identity_, 0);
    store_ = std::move(other.store_);
    bits_ = std::exchange(other.bits_, nullptr);
    return *this;
}

void Bitmap::setSize(int width, int height, NewPixels pixels) {
    identity_ = nextIdentity();
    if (width <= 0 || height <= 0) {
        store_.reset();
        bits_ = nullptr;
        width_ = height_ = 0;
        return;
    }
    // The same size reuses the memory, so Undefined leaves the old picture in place under a new
    // identity.
    if (width == width_ && height == height_ && store_) {
        if (pixels == NewPixels::Zeroed) std::memset(bits_, 0, static_cast<size_t>(width) * height * 4);
        return;
    }
    // Emptied first, so that old and new pixels never coexist and a throwing createPixelStore
    // leaves a valid empty bitmap.
    store_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    store_ = createPixelStore(width, height, pixels);
    bits_ = store_->bits();
    width_ = width;
    height_ = height;
}

Bitmap Bitmap::clone() const {
    Bitmap copy;
    if (!empty()) {
        copy.setSize(width_, height_, NewPixels::Undefined);
        std::memcpy(copy.pixels(), pixels(), static_cast<size_t>(width_) * height_ * 4);
    }
    return copy;
}

}  // namespace platform
