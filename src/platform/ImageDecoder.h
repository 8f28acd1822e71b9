#pragma once
// Picture files, decoded by the system's imaging component:
// PNG (any depth, palette, grey, alpha), JPEG, GIF (first frame), BMP, TIFF
// (first page) and whatever else the system can read. Transparent pixels
// are composed over white. The pixels come as stored: a JPEG's Exif
// orientation is left to the caller (io/ExifOrientation.h).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Bitmap.h"

namespace platform {

// A picture this large (1 GiB of pixels) is refused before anything is
// allocated for it.
inline constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 28;

// what() is the reason, in words the user can act on (the system's text for
// its error where it has one). A decoder that rejects the data itself (cut
// short, damaged, of a kind it cannot read) says so with rejected(), giving
// the system's code for it.
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static ImageDecodeError rejected(const std::string& reason, std::string systemCode) {
        ImageDecodeError e(reason);
        e.systemCode_ = std::move(systemCode);
        e.rejected_ = true;
        return e;
    }
    bool rejectedData() const { return rejected_; }
    const std::string& systemCode() const { return systemCode_; }  // "(WIC error 0x88982F61)"

private:
    bool rejected_ = false;
    std::string systemCode_;
};

// The reason given for a picture above kMaxPicturePixels (portable). The
// sizes are the signed numbers the picture's header holds.
std::string tooLargeReason(int64_t width, int64_t height);

// Backend. Throws ImageDecodeError.
Bitmap decodeImageFile(const std::string& path);

}  // namespace platform
