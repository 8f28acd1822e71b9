#include "view/Raster.h"

#include <algorithm>
#include <cstring>

namespace view {

namespace {

__extension__ typedef __int128 Int128;
using i64 = long long;

// Fills [x0, x1) × [y0, y1), clipped; 64-bit so that wide pens and far-off
// rectangles cannot overflow.
void fillClipped(platform::Bitmap& target, i64 x0, i64 y0, i64 x1, i64 y1, uint32_t colour) {
    x0 = std::max<i64>(x0, 0);
    y0 = std::max<i64>(y0, 0);
    x1 = std::min<i64>(x1, target.width());
    y1 = std::min<i64>(y1, target.height());
    if (x0 >= x1 || y0 >= y1) return;
    for (i64 y = y0; y < y1; ++y) std::fill_n(target.row(static_cast<int>(y)) + x0, x1 - x0, colour);
}

// Inverts pixel j of the axis-aligned run from (x0, y0) in direction
// (dx, dy) for 0 <= j < count when its position on the dash pattern,
// patternStart + j, falls on a dash.
void invertDashedRun(platform::Bitmap& target, i64 x0, i64 y0, int dx, int dy, i64 count, i64 patternStart) {
    if (count <= 0) return;
    // The j range inside the bitmap along the moving coordinate; the fixed
    // coordinate is either inside or the run is invisible.
    auto range = [count](i64 origin, int dir, i64 limit, i64& lo, i64& hi) {
        if (dir == 0) {
            lo = 0;
            hi = (origin >= 0 && origin < limit) ? count : 0;
        } else if (dir > 0) {
            lo = std::max<i64>(0, -origin);
            hi = std::min<i64>(count, limit - origin);
        } else {
            lo = std::max<i64>(0, origin - limit + 1);
            hi = std::min<i64>(count, origin + 1);
        }
    };
    i64 loX, hiX, loY, hiY;
    range(x0, dx, target.width(), loX, hiX);
    range(y0, dy, target.height(), loY, hiY);
    const i64 lo = std::max(loX, loY), hi = std::min(hiX, hiY);
    constexpr int period = kDashOn + kDashOff;
    for (i64 j = lo; j < hi; ++j)
        if ((patternStart + j) % period < kDashOn)
            target.at(static_cast<int>(x0 + dx * j), static_cast<int>(y0 + dy * j)) ^= kInvertMask;
}

// floor((k - origin) * source / dest) for k = first .. end, exactly, by
// one 128-bit division and then carries.
void buildStarts(std::vector<int>& start, i64 first, i64 end, i64 origin, i64 source, i64 dest) {
    start.resize(static_cast<size_t>(end - first + 1));
    const Int128 numerator = static_cast<Int128>(first - origin) * source;
    i64 q = static_cast<i64>(numerator / dest);
    i64 r = static_cast<i64>(numerator % dest);
    const i64 stepQ = source / dest, stepR = source % dest;
    for (auto& s : start) {
        s = static_cast<int>(q);
        q += stepQ;
        r += stepR;
        if (r >= dest) {
            r -= dest;
            ++q;
        }
    }
}

void prepareAxis(ScaleCache::Axis& axis, int source, i64 destLow, i64 destHigh, int target) {
    const i64 extent = destHigh - destLow;
    const i64 first = std::max<i64>(destLow, 0), end = std::min<i64>(destHigh, target);
    axis.identity = source == extent;
    axis.shrunk = source > extent;
    if (extent <= 0 || source <= 0 || first >= end) {
        axis.first = axis.end = 0;
        axis.start.assign(1, 0);
        return;
    }
    axis.first = static_cast<int>(first);
    axis.end = static_cast<int>(end);
    buildStarts(axis.start, first, end, destLow, source, extent);
}

}  // namespace

void fillBitmap(platform::Bitmap& target, uint32_t colour) {
    if (target.empty()) return;
    std::fill_n(target.pixels(), static_cast<size_t>(target.width()) * target.height(), colour);
}

void fillRect(platform::Bitmap& target, const TRect& rect, uint32_t colour) {
    fillClipped(target, rect.Left, rect.Top, rect.Right, rect.Bottom, colour);
}

void outlineRect(platform::Bitmap& target, const TRect& rect, uint32_t colour) {
    const i64 l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    if (r <= l || b <= t) return;
    fillClipped(target, l, t, r, t + 1, colour);
    fillClipped(target, l, b - 1, r, b, colour);
    fillClipped(target, l, t, l + 1, b, colour);
    fillClipped(target, r - 1, t, r, b, colour);
}

void invertLine(platform::Bitmap& target, platform::Point a, platform::Point b) {
    if (target.empty()) return;
    const i64 dx = static_cast<i64>(b.x) - a.x, dy = static_cast<i64>(b.y) - a.y;
    const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const i64 n = xMajor ? adx : ady;  // pixels covered: b itself is not
    if (n == 0) return;
    const i64 minorDelta = xMajor ? ady : adx;
    const i64 major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 majorLimit = xMajor ? target.width() : target.height();
    const i64 minorLimit = xMajor ? target.height() : target.width();

    // Steps whose major coordinate lies inside the bitmap.
    i64 lo, hi;
    if (majorStep > 0) {
        lo = std::max<i64>(0, -major0);
        hi = std::min<i64>(n, majorLimit - major0);
    } else {
        lo = std::max<i64>(0, major0 - majorLimit + 1);
        hi = std::min<i64>(n, major0 + 1);
    }
    if (lo >= hi) return;

    // Minor offset at step i: floor((2·i·minorDelta + n) / (2·n)).
    const i64 twoN = 2 * n;
    const Int128 numerator = static_cast<Int128>(2) * lo * minorDelta + n;
    i64 q = static_cast<i64>(numerator / twoN);
    i64 r = static_cast<i64>(numerator % twoN);
    for (i64 i = lo; i < hi; ++i) {
        const i64 minor = minor0 + minorStep * q;
        if (minor >= 0 && minor < minorLimit) {
            const i64 major = major0 + majorStep * i;
            const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
            target.at(x, y) ^= kInvertMask;
        } else if ((minorStep > 0) == (minor >= minorLimit)) {
            break;  // gone past the bitmap for good
        }
        r += 2 * minorDelta;
        if (r >= twoN) {
            r -= twoN;
            ++q;
        }
    }
}

void invertDashedRect(platform::Bitmap& target, platform::Point a, platform::Point b) {
    const i64 l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const i64 t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const i64 w = r - l, h = bottom - t;
    if (w <= 0 || h <= 0) return;
    // Clockwise from the top-left corner, each outline pixel exactly once.
    i64 k = 0;
    invertDashedRun(target, l, t, 1, 0, w, k);  // top, left to right
    k += w;
    invertDashedRun(target, r - 1, t + 1, 0, 1, h - 1, k);  // right, downwards
    k += h - 1;
    if (h > 1) {
        invertDashedRun(target, r - 2, bottom - 1, -1, 0, w - 1, k);  // bottom, right to left
        k += w - 1;
        if (w > 1) invertDashedRun(target, l, bottom - 2, 0, -1, h - 2, k);  // left, upwards
    }
}

void strokeRect(platform::Bitmap& target, const TRect& rect, int penWidth, uint32_t colour) {
    if (penWidth <= 0) return;
    const i64 before = penWidth / 2, after = (penWidth - 1) / 2;
    const i64 left = rect.Left, right = static_cast<i64>(rect.Right) - 1;
    const i64 top = rect.Top, bottom = static_cast<i64>(rect.Bottom) - 1;
    const i64 x0 = left - before, x1 = right + after + 1;  // horizontal reach of the bands
    const i64 y0 = top - before, y1 = bottom + after + 1;
    fillClipped(target, x0, top - before, x1, top + after + 1, colour);
    fillClipped(target, x0, bottom - before, x1, bottom + after + 1, colour);
    fillClipped(target, left - before, y0, left + after + 1, y1, colour);
    fillClipped(target, right - before, y0, right + after + 1, y1, colour);
}

void ScaleCache::prepare(int sourceWidth, int sourceHeight, const TRect& dest, int targetWidth, int targetHeight) {
    const Key key{sourceWidth, sourceHeight, dest, targetWidth, targetHeight};
    if (key == key_) return;
    prepareAxis(columns_, sourceWidth, dest.Left, dest.Right, targetWidth);
    prepareAxis(rows_, sourceHeight, dest.Top, dest.Bottom, targetHeight);
    if (rows_.shrunk) combinedRow_.resize(static_cast<size_t>(std::max(sourceWidth, 0)));
    key_ = key;
}

void scalePicture(platform::Bitmap& target, const platform::Bitmap& source, const TRect& dest, ScaleCache& cache) {
    if (target.empty() || source.empty()) return;
    cache.prepare(source.width(), source.height(), dest, target.width(), target.height());
    const ScaleCache::Axis& cols = cache.columns_;
    const ScaleCache::Axis& rows = cache.rows_;
    const int n = cols.count();
    if (n <= 0 || rows.count() <= 0) return;
    const int* colStart = cols.start.data();

    // Source columns any destination pixel reads.
    const int srcColBegin = colStart[0];
    const int srcColEnd = cols.shrunk ? colStart[n] : colStart[n - 1] + 1;
    uint32_t* combined = cache.combinedRow_.data();

    for (int y = rows.first; y < rows.end; ++y) {
        const int i = y - rows.first;
        uint32_t* out = target.row(y) + cols.first;
        const uint32_t* in;
        if (rows.shrunk) {
            const int r0 = rows.start[i], r1 = rows.start[i + 1];
            if (r1 - r0 == 1) {
                in = source.row(r0);
            } else {
                const uint32_t* a = source.row(r0);
                const uint32_t* b = source.row(r0 + 1);
                for (int x = srcColBegin; x < srcColEnd; ++x) combined[x] = a[x] & b[x];
                for (int r = r0 + 2; r < r1; ++r) {
                    const uint32_t* c = source.row(r);
                    for (int x = srcColBegin; x < srcColEnd; ++x) combined[x] &= c[x];
                }
                in = combined;
            }
        } else {
            // An enlarged picture repeats source rows: copy the row above.
            if (i > 0 && rows.start[i] == rows.start[i - 1]) {
                std::memcpy(out, out - target.width(), static_cast<size_t>(n) * sizeof *out);
                continue;
            }
            in = source.row(rows.start[i]);
        }

        if (cols.identity) {
            std::memcpy(out, in + srcColBegin, static_cast<size_t>(n) * sizeof *out);
        } else if (!cols.shrunk) {
            for (int k = 0; k < n; ++k) out[k] = in[colStart[k]];
        } else {
            for (int k = 0; k < n; ++k) {
                uint32_t v = in[colStart[k]];
                for (int x = colStart[k] + 1; x < colStart[k + 1]; ++x) v &= in[x];
                out[k] = v;
            }
        }
    }
}

}  // namespace view
