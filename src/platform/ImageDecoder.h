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
// its error where it has one).
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason given for a picture above kMaxPicturePixels (portable).
std::string tooLargeReason(uint64_t width, uint64_t height);

// Backend. Throws ImageDecodeError.
Bitmap decodeImageFile(const std::string& path);

}  // namespace platform
