#include "view/Raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "view/RowKernels.h"

namespace view {

namespace {

__extension__ typedef __int128 Int128;
using i64 = long long;

// The pixels an operation may change: its clip rectangle within the bitmap.
struct Clip {
    i64 x0, y0, x1, y1;
    Clip(const platform::Bitmap& target, const platform::Rect& clip)
        : x0(std::max<i64>(clip.left, 0)),
          y0(std::max<i64>(clip.top, 0)),
          x1(std::min<i64>(clip.right, target.width())),
          y1(std::min<i64>(clip.bottom, target.height())) {}
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Fills [x0, x1) × [y0, y1) within clip; 64-bit so that wide pens and
// far-off rectangles cannot overflow. minStreamed: the narrowest fill whose
// rows bypass the caches.
void fillClipped(platform::Bitmap& target, const Clip& clip, i64 x0, i64 y0, i64 x1, i64 y1, uint32_t colour,
                 i64 minStreamed = 1024) {
    x0 = std::max<i64>(x0, clip.x0);
    y0 = std::max<i64>(y0, clip.y0);
    x1 = std::min<i64>(x1, clip.x1);
    y1 = std::min<i64>(y1, clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    // A narrow band down a large bitmap touches one or two cache lines per
    // row, each a miss of its own; asking for the lines some rows ahead lets
    // those misses overlap instead of queueing one after another.
    const bool narrow = x1 - x0 < 32;
    constexpr i64 kAhead = 16;
    // A wide fill (the white around a shrunk picture) is written once and
    // next read by the present: stores that bypass the caches save reading
    // every line in for ownership first. Narrower fills are mostly under
    // text, which would have to read them back.
    const bool wide = x1 - x0 >= minStreamed;
    for (i64 y = y0; y < y1; ++y) {
        if (narrow && y + kAhead < y1) {
            uint32_t* ahead = target.row(static_cast<int>(y + kAhead));
            __builtin_prefetch(ahead + x0, 1);
            __builtin_prefetch(ahead + x1 - 1, 1);
        }
        uint32_t* row = target.row(static_cast<int>(y)) + x0;
        if (!wide) {
            std::fill_n(row, x1 - x0, colour);
            continue;
        }
        streamFill(row, x1 - x0, colour);
    }
    if (wide) endStreamedStores();
}

// Inverts pixel j of the axis-aligned run from (x0, y0) in direction
// (dx, dy) for 0 <= j < count when its position on the dash pattern,
// patternStart + j, falls on a dash.
void invertDashedRun(platform::Bitmap& target, const Clip& clip, i64 x0, i64 y0, int dx, int dy, i64 count,
                     i64 patternStart) {
    if (count <= 0) return;
    // The j range inside [low, high) along the moving coordinate; the fixed
    // coordinate is either inside or the run is invisible.
    auto range = [count](i64 origin, int dir, i64 low, i64 high, i64& lo, i64& hi) {
        if (dir == 0) {
            lo = 0;
            hi = (origin >= low && origin < high) ? count : 0;
        } else if (dir > 0) {
            lo = std::max<i64>(0, low - origin);
            hi = std::min<i64>(count, high - origin);
        } else {
            lo = std::max<i64>(0, origin - high + 1);
            hi = std::min<i64>(count, origin - low + 1);
        }
    };
    i64 loX, hiX, loY, hiY;
    range(x0, dx, clip.x0, clip.x1, loX, hiX);
    range(y0, dy, clip.y0, clip.y1, loY, hiY);
    const i64 lo = std::max(loX, loY), hi = std::min(hiX, hiY);
    constexpr int period = kDashOn + kDashOff;
    for (i64 j = lo; j < hi; ++j)
        if ((patternStart + j) % period < kDashOn)
            target.at(static_cast<int>(x0 + dx * j), static_cast<int>(y0 + dy * j)) ^= kInvertMask;
}

}  // namespace

void fillBitmap(platform::Bitmap& target, uint32_t colour) {
    if (target.empty()) return;
    std::fill_n(target.pixels(), static_cast<size_t>(target.width()) * target.height(), colour);
}

platform::Rect wholeOf(const platform::Bitmap& target) { return {0, 0, target.width(), target.height()}; }

void fillRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour, const platform::Rect& clip) {
    fillClipped(target, Clip(target, clip), rect.left, rect.top, rect.right, rect.bottom, colour);
}

void fillRectWrittenOnce(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour,
                         const platform::Rect& clip) {
    constexpr i64 kFourLines = 64;
    fillClipped(target, Clip(target, clip), rect.left, rect.top, rect.right, rect.bottom, colour, kFourLines);
}

void outlineRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour, const platform::Rect& clip) {
    const i64 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r <= l || b <= t) return;
    const Clip c(target, clip);
    fillClipped(target, c, l, t, r, t + 1, colour);
    fillClipped(target, c, l, b - 1, r, b, colour);
    fillClipped(target, c, l, t, l + 1, b, colour);
    fillClipped(target, c, r - 1, t, r, b, colour);
}

void invertLine(platform::Bitmap& target, platform::Point a, platform::Point b, const platform::Rect& clip) {
    const Clip c(target, clip);
    if (c.empty()) return;
    const i64 dx = static_cast<i64>(b.x) - a.x, dy = static_cast<i64>(b.y) - a.y;
    const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const i64 n = xMajor ? adx : ady;  // pixels covered: b itself is not
    if (n == 0) return;
    const i64 minorDelta = xMajor ? ady : adx;
    const i64 major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 majorLow = xMajor ? c.x0 : c.y0, majorHigh = xMajor ? c.x1 : c.y1;
    const i64 minorLow = xMajor ? c.y0 : c.x0, minorHigh = xMajor ? c.y1 : c.x1;

    // Steps whose major coordinate lies inside the clip.
    i64 lo, hi;
    if (majorStep > 0) {
        lo = std::max<i64>(0, majorLow - major0);
        hi = std::min<i64>(n, majorHigh - major0);
    } else {
        lo = std::max<i64>(0, major0 - majorHigh + 1);
        hi = std::min<i64>(n, major0 - majorLow + 1);
    }
    if (lo >= hi) return;

    // Minor offset at step i: floor((2·i·minorDelta + n) / (2·n)).
    const i64 twoN = 2 * n;
    const Int128 numerator = static_cast<Int128>(2) * lo * minorDelta + n;
    i64 q = static_cast<i64>(numerator / twoN);
    i64 r = static_cast<i64>(numerator % twoN);
    for (i64 i = lo; i < hi; ++i) {
        const i64 minor = minor0 + minorStep * q;
        if (minor >= minorLow && minor < minorHigh) {
            const i64 major = major0 + majorStep * i;
            const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
            target.at(x, y) ^= kInvertMask;
        } else if ((minorStep > 0) == (minor >= minorHigh)) {
            break;  // gone past the clip for good
        }
        r += 2 * minorDelta;
        if (r >= twoN) {
            r -= twoN;
            ++q;
        }
    }
}

void invertDashedRect(platform::Bitmap& target, platform::Point a, platform::Point b, const platform::Rect& clip) {
    const Clip c(target, clip);
    const i64 l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const i64 t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const i64 w = r - l, h = bottom - t;
    if (w <= 0 || h <= 0) return;
    // Clockwise from the top-left corner, each outline pixel exactly once.
    i64 k = 0;
    invertDashedRun(target, c, l, t, 1, 0, w, k);  // top, left to right
    k += w;
    invertDashedRun(target, c, r - 1, t + 1, 0, 1, h - 1, k);  // right, downwards
    k += h - 1;
    if (h > 1) {
        invertDashedRun(target, c, r - 2, bottom - 1, -1, 0, w - 1, k);  // bottom, right to left
        k += w - 1;
        if (w > 1) invertDashedRun(target, c, l, bottom - 2, 0, -1, h - 2, k);  // left, upwards
    }
}

std::array<platform::Rect, 4> strokeBands(const platform::Rect& rect, int penWidth) {
    if (penWidth <= 0) return {};
    const i64 before = penWidth / 2, after = (penWidth - 1) / 2;
    const i64 left = rect.left, right = static_cast<i64>(rect.right) - 1;
    const i64 top = rect.top, bottom = static_cast<i64>(rect.bottom) - 1;
    const i64 x0 = left - before, x1 = right + after + 1;  // horizontal reach of the bands
    const i64 y0 = top - before, y1 = bottom + after + 1;
    auto band = [](i64 l, i64 t, i64 r, i64 b) {
        auto narrow = [](i64 v) { return static_cast<int32_t>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
        return platform::Rect{narrow(l), narrow(t), narrow(r), narrow(b)};
    };
    return {band(x0, top - before, x1, top + after + 1), band(x0, bottom - before, x1, bottom + after + 1),
            band(left - before, y0, left + after + 1, y1), band(right - before, y0, right + after + 1, y1)};
}

void strokeRect(platform::Bitmap& target, const platform::Rect& rect, int penWidth, uint32_t colour, const platform::Rect& clip) {
    for (const platform::Rect& band : strokeBands(rect, penWidth)) fillRect(target, band, colour, clip);
}

}  // namespace view
