#pragma once
// A 32-bit picture: top-down rows, stride = width, each pixel 0x00RRGGBB as a
// uint32_t (blue, green, red, pad in memory). The backend owns the memory so
// that on Windows it is a DIB section: GDI draws text into it and one blit
// shows it.
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class PixelStore {
public:
    virtual ~PixelStore() = default;
    virtual uint32_t* bits() = 0;  // width * height pixels, at one place for the store's life
};

// Whether new pixels start as zeros or as whatever the memory held: a
// reader that writes every pixel next saves a pass over the memory.
enum class NewPixels { Zeroed, Undefined };

// Backend: a store for width × height pixels (both > 0). Throws
// std::bad_alloc (or a std::runtime_error from the system) when it cannot.
std::unique_ptr<PixelStore> createPixelStore(int width, int height, NewPixels pixels = NewPixels::Zeroed);

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { setSize(width, height); }
    Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // New pixels are all zero (or undefined, on request); the old ones are
    // dropped. 0 in either dimension makes the bitmap empty.
    void setSize(int width, int height, NewPixels pixels = NewPixels::Zeroed);

    // Changes with every new set of pixels (setSize, clone) and moves with
    // them, so that a cache of something drawn from a bitmap can tell that
    // it is still the same picture. Writing into the pixels keeps it.
    uint64_t identity() const { return identity_; }

    uint32_t* pixels() { return bits_; }
    const uint32_t* pixels() const { return bits_; }
    uint32_t* row(int y) { return pixels() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels() + static_cast<size_t>(y) * width_; }
    uint32_t& at(int x, int y) { return row(y)[x]; }
    uint32_t at(int x, int y) const { return row(y)[x]; }

    PixelStore* store() const { return store_.get(); }  // for the backend
    Bitmap clone() const;

private:
    int width_ = 0;
    int height_ = 0;
    uint64_t identity_ = 0;
    std::unique_ptr<PixelStore> store_;
    uint32_t* bits_ = nullptr;  // the store's, asked once: rows are found in every inner loop
};

constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

}  // namespace platform
