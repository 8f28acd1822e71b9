/*
 * Keeps the extents of one font at a time: a different font empties the cache, and
 * platform::textExtent runs only for a text not found in it.
 */
#include "view/TextExtents.h"

#include "platform/Text.h"

namespace view {

platform::Size TextExtents::of(const platform::Font& font, const std::string& text) {
    if (!haveFont_ || !(font == font_)) {
        extents_.clear();
        font_ = font;
        haveFont_ = true;
    }
    const auto found = extents_.find(text);
    if (found != extents_.end()) return found->second;
    const platform::Size extent = platform::textExtent(font, text);
    if (extents_.size() >= kLimit) extents_.clear();
    extents_.emplace(text, extent);
    return extent;
}

}  // namespace view
