/*
 * Settles where a window with a remembered rectangle opens, by plain arithmetic on the arguments.
 * The stored rectangle is tested against the work areas and comes back unchanged once one of them
 * shows enough of its caption. Otherwise the overlap with the owner picks an area, and the window
 * is shrunk to fit it and centred there.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

namespace platform {

namespace {

// The overlap's width and height, 0 where there is none; in 64 bits, as the
// edges may lie anywhere in an int's range.
struct Overlap {
    long long width = 0, height = 0;
};

Overlap overlapOf(const Rect& a, const Rect& b) {
    const long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return {std::max(0LL, w), std::max(0LL, h)};
}

bool captionReachable(const Rect& window, const Rect& area) {
    const Rect caption{window.left, window.top, window.right,
                       Rect::clampedInt(static_cast<long long>(window.top) + kCaptionPartHeight)};
    const Overlap o = overlapOf(caption, area);
    // A window narrower than kCaptionPartWidth must have its whole width on the area. The height
    // has no such relief: a caption starting one row above the area has 49 rows left and fails.
    return o.width >= std::min<long long>(kCaptionPartWidth, window.width()) && o.height >= kCaptionPartHeight;
}

}  // namespace

Rect reachablePlacement(const Rect& stored, const std::vector<Rect>& workAreas, const Rect& owner) {
    if (workAreas.empty()) return stored;
    if (std::any_of(workAreas.begin(), workAreas.end(), [&](const Rect& a) { return captionReachable(stored, a); }))
        return stored;
    const Rect* home = &workAreas.front();
    // The strict comparison below keeps the earlier area on a tie.
    long long most = 0;
    for (const Rect& area : workAreas) {
        const Overlap o = overlapOf(owner, area);
        if (o.width * o.height > most) {
            most = o.width * o.height;
            home = &area;
        }
    }
    const int width = std::clamp(stored.width(), 0, home->width());
    const int height = std::clamp(stored.height(), 0, home->height());
    const int left = home->left + (home->width() - width) / 2;
    const int top = home->top + (home->height() - height) / 2;
    return Rect::withSize(left, top, width, height);
}

}  // namespace platform
