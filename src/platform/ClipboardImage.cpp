/*
 * Walks a fixed ranking from best to worst and returns the first format offered, so the list's own
 * order and any duplicates do not matter.
 */
#include "platform/ClipboardImage.h"

#include <algorithm>

namespace platform {

std::optional<ClipboardImageFormat> preferredClipboardImageFormat(const std::vector<ClipboardImageFormat>& offered) {
    for (ClipboardImageFormat f : {ClipboardImageFormat::Png, ClipboardImageFormat::DibV5, ClipboardImageFormat::Dib,
                                   ClipboardImageFormat::Bitmap})
        if (std::find(offered.begin(), offered.end(), f) != offered.end()) return f;
    return std::nullopt;
}

}  // namespace platform
