/*
 * Chooses among the picture formats a clipboard offers, as one best format or as a whole list to
 * work through, by plain searches that keep no state.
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

std::vector<ClipboardImageFormat> clipboardFormatsToTry(const std::vector<ClipboardImageFormat>& offered) {
    auto isOffered = [&](ClipboardImageFormat f) { return std::find(offered.begin(), offered.end(), f) != offered.end(); };
    std::vector<ClipboardImageFormat> order;
    if (isOffered(ClipboardImageFormat::Png)) order.push_back(ClipboardImageFormat::Png);
    // A repeated DIB form is entered once, and the two keep their offered order: Bitmap, Dib, Png,
    // DibV5 comes out as Png, Dib, DibV5, Bitmap, although preferredClipboardImageFormat ranks
    // DibV5 above Dib.
    for (ClipboardImageFormat f : offered)
        if ((f == ClipboardImageFormat::DibV5 || f == ClipboardImageFormat::Dib) &&
            std::find(order.begin(), order.end(), f) == order.end())
            order.push_back(f);
    if (isOffered(ClipboardImageFormat::Bitmap)) order.push_back(ClipboardImageFormat::Bitmap);
    return order;
}

}  // namespace platform
