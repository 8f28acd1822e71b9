#include "view/PresentRects.h"

#include <algorithm>

#include "view/OverlayList.h"

namespace view {

namespace {

// Cuts b out of r: the up to four pieces of r that lie outside b.
void subtract(const platform::Rect& r, const platform::Rect& b, std::vector<platform::Rect>& out) {
    if (!intersects(r, b)) {
        out.push_back(r);
        return;
    }
    const platform::Rect i = intersection(r, b);
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
}

platform::Rect boundingBox(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void addDisjoint(std::vector<platform::Rect>& rects, const platform::Rect& r) {
    if (isEmpty(r)) return;
    std::vector<platform::Rect> pieces{r}, next;
    for (const platform::Rect& held : rects) {
        next.clear();
        for (const platform::Rect& p : pieces) subtract(p, held, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects.insert(rects.end(), pieces.begin(), pieces.end());
}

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
    // The larger ones first stay whole.
    std::sort(parts.begin(), parts.end(), [](const platform::Rect& a, const platform::Rect& b) { return area(a) > area(b); });
    std::vector<platform::Rect> disjoint;
    for (const platform::Rect& r : parts) addDisjoint(disjoint, r);
    return disjoint;
}

}  // namespace view
