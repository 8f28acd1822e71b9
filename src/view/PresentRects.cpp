#include "view/PresentRects.h"

#include <algorithm>

#include "view/OverlayList.h"

namespace view {

namespace {

platform::Rect boundingBox(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

std::vector<platform::Rect> mergeForPresent(std::vector<platform::Rect> parts, long long blitCost) {
    std::erase_if(parts, [](const platform::Rect& r) { return isEmpty(r); });
    // A rectangle that grows is compared with every other once more, so no
    // two that are left are worth merging: each was compared with the other
    // after its last growth. Every merge costs one pass over the list.
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = 0; j < parts.size(); ++j) {
            if (j == i) continue;
            const platform::Rect merged = boundingBox(parts[i], parts[j]);
            if (area(merged) > area(parts[i]) + area(parts[j]) + blitCost) continue;
            parts[i] = merged;
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
            if (j < i) --i;
            j = static_cast<size_t>(-1);  // from the start again
        }
    }
    return parts;
}

}  // namespace view
