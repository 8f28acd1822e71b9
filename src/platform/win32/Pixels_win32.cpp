// win32 backend: createPixelStore (a 32-bit top-down DIB section).
#include "platform/win32/Pixels_win32.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"

namespace win32 {

namespace {

class DibPixelStore : public platform::PixelStore {
public:
    DibPixelStore(int width, int height, platform::NewPixels pixels) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_ || !bits)
            throwLastError("Cannot create a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels");
        dc_.reset(CreateCompatibleDC(nullptr));
        if (!dc_) throwLastError("Cannot create a device context for a bitmap");
        previous_ = SelectObject(dc_.get(), bitmap_.get());
        bits_ = static_cast<uint32_t*>(bits);
        // The section's memory comes zeroed from the system; the contract
        // promises it, so do not rely on the allocator for it, unless the
        // caller writes every pixel next anyway.
        if (pixels == platform::NewPixels::Zeroed)
            std::memset(bits_, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    }
    ~DibPixelStore() override {
        // The bitmap must leave the DC before either is deleted.
        if (dc_ && previous_) SelectObject(dc_.get(), previous_);
    }

    uint32_t* bits() override { return bits_; }
    HDC dc() const { return dc_.get(); }

private:
    UniqueBitmap bitmap_;
    UniqueDC dc_;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

}  // namespace

HDC pixelDC(platform::PixelStore& store) {
    auto* dib = dynamic_cast<DibPixelStore*>(&store);
    if (!dib) throw std::logic_error("The bitmap's pixels are not a DIB section");
    return dib->dc();
}

HDC pixelDC(const platform::Bitmap& bitmap) {
    if (!bitmap.store()) throw std::logic_error("The bitmap is empty");
    return pixelDC(*bitmap.store());
}

}  // namespace win32

namespace platform {

std::unique_ptr<PixelStore> createPixelStore(int width, int height, NewPixels pixels) {
    return std::make_unique<win32::DibPixelStore>(width, height, pixels);
}

}  // namespace platform
