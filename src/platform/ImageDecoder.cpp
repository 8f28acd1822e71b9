#include "platform/ImageDecoder.h"

namespace platform {

std::string tooLargeReason(int64_t width, int64_t height) {
    return "The picture has " + std::to_string(width) + " x " + std::to_string(height) + " pixels; Velmora opens " +
           "pictures of up to " + std::to_string(kMaxPicturePixels) + " pixels.";
}

}  // namespace platform
