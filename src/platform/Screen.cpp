// The screen's copy and the work area under a point, from the backend's
// monitor lists.
#include "platform/Screen.h"

#include <algorithm>
#include <climits>

namespace platform {

Bitmap copyOfScreen(const Rect& source) {
    Bitmap copy;
    copy.setSize(source.width(), source.height(), NewPixels::Undefined);
    copyScreen(source, copy);
    return copy;
}

namespace {

long long distanceSquared(const Rect& r, Point p) {
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

}  // namespace

Rect workAreaAt(Point screen) {
    const std::vector<Rect> bounds = monitors();
    const std::vector<Rect> areas = monitorWorkAreas();
    std::optional<size_t> nearest;
    long long best = LLONG_MAX;
    for (size_t i = 0; i < bounds.size() && i < areas.size(); ++i)
        if (const long long d = distanceSquared(bounds[i], screen); d < best) {
            best = d;
            nearest = i;
        }
    return nearest ? areas[*nearest] : Rect{screen.x, screen.y, screen.x, screen.y};
}

Rect keptInside(const Rect& r, const Rect& area) {
    const int width = std::min(r.width(), area.width()), height = std::min(r.height(), area.height());
    const int left = std::clamp(r.left, area.left, area.right - width);
    const int top = std::clamp(r.top, area.top, area.bottom - height);
    return Rect::withSize(left, top, width, height);
}

}  // namespace platform
