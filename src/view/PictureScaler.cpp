#include "view/PictureScaler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "view/Raster.h"

namespace view {

namespace {

using i64 = long long;

// Enlarged: the source pixel under the middle of destination pixel k, by
// the very expression screenToImage uses, kept inside the picture. The
// floor of that expression is below 0 or at least source exactly when the
// expression is, and between them it is the truncation: the library's
// floor, dearer than the division, is left out (a zoom step maps every
// column and row of the frame).
i64 sourceUnderMiddle(i64 k, Extended zoom, Extended offset, i64 source) {
    const Extended x = (k + 0.5L) / zoom - offset;
    if (x < 0) return 0;
    if (x >= source) return source - 1;
    return static_cast<i64>(x);
}

// Shrunk: whether imageToScreen puts the middle of source pixel i into
// destination pixel k or beyond: round((offset + i + 0.5) · zoom - 0.5) >= k,
// halves to even, written out so that it cannot overflow.
bool middleAtOrAfter(i64 i, i64 k, Extended zoom, Extended offset) {
    const Extended screen = (offset + (i + 0.5L)) * zoom - 0.5L;
    const Extended edge = k - 0.5L;
    return screen > edge || (screen == edge && k % 2 == 0);
}

// Shrunk: the first source pixel of destination pixel k. Source pixels whose
// middle lies before the rectangle belong to its first pixel and those after
// it to its last, so destLow starts at 0 and destHigh at source.
i64 firstSourceOf(i64 k, i64 destLow, i64 destHigh, Extended zoom, Extended offset, i64 source) {
    if (k <= destLow) return 0;
    if (k >= destHigh) return source;
    const Extended estimate = std::ceil(k / zoom - offset - 0.5L);
    i64 i = estimate < 0 ? 0 : estimate > source ? source : static_cast<i64>(estimate);
    while (i > 0 && middleAtOrAfter(i - 1, k, zoom, offset)) --i;
    while (i < source && !middleAtOrAfter(i, k, zoom, offset)) ++i;
    return i;
}

void prepareAxis(ScaleCache::Axis& axis, int source, i64 destLow, i64 destHigh, int target, Extended zoom,
                 Extended offset) {
    const i64 first = std::max<i64>(destLow, 0), end = std::min<i64>(destHigh, target);
    axis.shrunk = zoom < 1;
    axis.identity = false;
    axis.minRun = 1;
    axis.uneven = false;
    if (destHigh <= destLow || source <= 0 || first >= end) {
        axis.first = axis.end = 0;
        axis.start.assign(1, 0);
        return;
    }
    axis.first = static_cast<int>(first);
    axis.end = static_cast<int>(end);
    const int n = axis.count();
    axis.start.resize(static_cast<size_t>(n) + 1);
    for (int j = 0; j <= n; ++j)
        axis.start[j] = static_cast<int>(axis.shrunk ? firstSourceOf(first + j, destLow, destHigh, zoom, offset, source)
                                                     : sourceUnderMiddle(first + j, zoom, offset, source));
    if (!axis.shrunk) {
        axis.identity = true;
        for (int j = 0; j + 1 < n; ++j) axis.identity = axis.identity && axis.start[j + 1] == axis.start[j] + 1;
        return;
    }
    // The first and the last range may reach to the picture's edges; the
    // ones between hold the middles that fall into one destination pixel.
    int shortest = INT_MAX, longest = 0;
    for (int j = 1; j + 1 < n; ++j) {
        const int run = axis.start[j + 1] - axis.start[j];
        shortest = std::min(shortest, run);
        longest = std::max(longest, run);
    }
    if (longest > 0) {
        axis.minRun = std::max(shortest, 1);
        axis.uneven = longest > axis.minRun + 1;
    }
}

// All the source pixels of destination pixel k, however many.
inline uint32_t combineRange(const uint32_t* in, const int* start, int k) {
    uint32_t v = in[start[k]];
    for (int j = start[k] + 1; j < start[k + 1]; ++j) v &= in[j];
    return v;
}

// One destination row from one (possibly combined) source row.
void buildShrunkRow(uint32_t* out, const uint32_t* in, const int* start, int n, int minRun, bool uneven) {
    if (uneven || n <= 2) {
        for (int k = 0; k < n; ++k) out[k] = combineRange(in, start, k);
        return;
    }
    // The ranges between the first and the last are minRun or minRun + 1
    // pixels long. AND is idempotent, so taking the first minRun pixels and
    // the last one covers both lengths without a branch.
    out[0] = combineRange(in, start, 0);
    out[n - 1] = combineRange(in, start, n - 1);
    switch (minRun) {
    case 1:
        for (int k = 1; k < n - 1; ++k) out[k] = in[start[k]] & in[start[k + 1] - 1];
        break;
    case 2:
        for (int k = 1; k < n - 1; ++k) {
            const uint32_t* p = in + start[k];
            out[k] = p[0] & p[1] & in[start[k + 1] - 1];
        }
        break;
    default:
        for (int k = 1; k < n - 1; ++k) {
            const uint32_t* p = in + start[k];
            uint32_t v = in[start[k + 1] - 1];
            for (int j = 0; j < minRun; ++j) v &= p[j];
            out[k] = v;
        }
    }
}

void prefetchSpan(const uint32_t* row, int begin, int end) {
    constexpr int kPixelsPerLine = 64 / sizeof(uint32_t);
    for (int x = begin; x < end; x += kPixelsPerLine) __builtin_prefetch(row + x);
    __builtin_prefetch(row + end - 1);
}

}  // namespace

ScaleCache::ScaleCache() : kernel_(bestRowKernel()) {}

void ScaleCache::useKernel(RowKernel kernel) {
    kernel_ = kernel;
    key_ = Key{};
}

void ScaleCache::prepare(int sourceWidth, int sourceHeight, const ViewState& view, int targetWidth, int targetHeight) {
    const Key key{sourceWidth, sourceHeight, view.zoom, view.offsetX, view.offsetY, targetWidth, targetHeight};
    if (key == key_) return;
    const platform::Rect dest = pictureRect(view, sourceWidth, sourceHeight);
    prepareAxis(columns_, sourceWidth, dest.left, dest.right, targetWidth, view.zoom, view.offsetX);
    prepareAxis(rows_, sourceHeight, dest.top, dest.bottom, targetHeight, view.zoom, view.offsetY);
    adoptBlocks(sourceWidth);
    key_ = key;
}

void ScaleCache::adoptBlocks(int sourceWidth) {
    // resize keeps the capacity, so these grow once and then stay.
    blocks_ = (!columns_.shrunk && !columns_.identity)
                  ? prepareEnlargedBlocks(blockCodes_, blockLanes_, columns_.start.data(), columns_.count(), sourceWidth,
                                          kernel_)
                  : 0;
}

namespace {

// Whether every destination pixel k of moved that lies d to the side of a
// visible pixel of old combines the same source pixels as that one.
bool sameWhereMoved(const ScaleCache::Axis& old, const ScaleCache::Axis& moved, int d) {
    const int from = std::max(moved.first, old.first + d), to = std::min(moved.end, old.end + d);
    const int extra = moved.shrunk ? 1 : 0;  // shrunk, a pixel's range ends where the next one's starts
    for (int k = from; k < to; ++k)
        for (int e = 0; e <= extra; ++e)
            if (moved.start[k - moved.first + e] != old.start[k - d - old.first + e]) return false;
    return true;
}

}  // namespace

std::optional<platform::Point> ScaleCache::prepareMoved(int sourceWidth, int sourceHeight, const ViewState& view,
                                                       int targetWidth, int targetHeight) {
    if (key_.sw != sourceWidth || key_.sh != sourceHeight || key_.tw != targetWidth || key_.th != targetHeight ||
        key_.zoom != view.zoom || sourceWidth <= 0 || sourceHeight <= 0)
        return std::nullopt;
    ViewState before;
    before.zoom = key_.zoom;
    before.offsetX = key_.offsetX;
    before.offsetY = key_.offsetY;
    const platform::Rect a = pictureRect(before, sourceWidth, sourceHeight);
    const platform::Rect b = pictureRect(view, sourceWidth, sourceHeight);
    const i64 dx = i64(b.left) - a.left, dy = i64(b.top) - a.top;
    if (i64(b.right) - a.right != dx || i64(b.bottom) - a.bottom != dy) return std::nullopt;
    if (std::abs(dx) >= targetWidth || std::abs(dy) >= targetHeight) return std::nullopt;
    prepareAxis(movedColumns_, sourceWidth, b.left, b.right, targetWidth, view.zoom, view.offsetX);
    prepareAxis(movedRows_, sourceHeight, b.top, b.bottom, targetHeight, view.zoom, view.offsetY);
    if (!sameWhereMoved(columns_, movedColumns_, static_cast<int>(dx)) ||
        !sameWhereMoved(rows_, movedRows_, static_cast<int>(dy)))
        return std::nullopt;
    std::swap(columns_, movedColumns_);
    std::swap(rows_, movedRows_);
    adoptBlocks(sourceWidth);
    key_ = Key{sourceWidth, sourceHeight, view.zoom, view.offsetX, view.offsetY, targetWidth, targetHeight};
    return platform::Point{static_cast<int>(dx), static_cast<int>(dy)};
}

void scalePicture(platform::Bitmap& target, const platform::Bitmap& source, const ViewState& view, ScaleCache& cache) {
    scalePicturePart(target, source, view, cache, wholeOf(target));
}

namespace {

// Destination pixel (k, i) of the maps, alone, combining exactly the pixels
// that the row builders combine.
uint32_t scaledPixel(const platform::Bitmap& source, const ScaleCache::Axis& cols, const ScaleCache::Axis& rows, int i,
                     int k) {
    const int r0 = rows.start[i], r1 = rows.shrunk ? std::max(rows.start[i + 1], r0 + 1) : r0 + 1;
    const int c0 = cols.start[k], c1 = cols.shrunk ? std::max(cols.start[k + 1], c0 + 1) : c0 + 1;
    uint32_t v = source.row(r0)[c0];
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) v &= source.row(r)[c];
    return v;
}

// A few destination columns of the visible rows [i0, i1), pixel by pixel.
void scaleColumnsOneByOne(platform::Bitmap& target, const platform::Bitmap& source, const ScaleCache::Axis& cols,
                          const ScaleCache::Axis& rows, int i0, int i1, int k0, int k1) {
    for (int i = i0; i < i1; ++i) {
        uint32_t* out = target.row(rows.first + i) + cols.first;
        for (int k = k0; k < k1; ++k) out[k] = scaledPixel(source, cols, rows, i, k);
    }
}

}  // namespace

void composeRectInto(uint32_t* out, const platform::Rect& rect, const platform::Bitmap& source, const ViewState& view,
                     ScaleCache& cache, int targetWidth, int targetHeight) {
    const int width = rect.right - rect.left;
    if (width <= 0 || rect.bottom <= rect.top) return;
    if (source.empty()) {
        std::fill_n(out, static_cast<size_t>(width) * static_cast<size_t>(rect.bottom - rect.top), platform::kWhite);
        return;
    }
    cache.prepare(source.width(), source.height(), view, targetWidth, targetHeight);
    const ScaleCache::Axis& cols = cache.columns_;
    const ScaleCache::Axis& rows = cache.rows_;
    // The picture's columns inside rect, [k0, k1) of the maps.
    const int k0 = static_cast<int>(std::clamp<i64>(i64(rect.left) - cols.first, 0, cols.count()));
    const int k1 = static_cast<int>(std::clamp<i64>(i64(rect.right) - cols.first, 0, cols.count()));
    for (int y = rect.top; y < rect.bottom; ++y, out += width) {
        const i64 i = i64(y) - rows.first;
        if (i < 0 || i >= rows.count() || k0 >= k1) {
            std::fill_n(out, width, platform::kWhite);
            continue;
        }
        const int before = static_cast<int>(cols.first + k0 - rect.left);
        std::fill_n(out, before, platform::kWhite);
        for (int k = k0; k < k1; ++k) out[before + k - k0] = scaledPixel(source, cols, rows, static_cast<int>(i), k);
        std::fill_n(out + before + (k1 - k0), width - before - (k1 - k0), platform::kWhite);
    }
}

void scalePicturePart(platform::Bitmap& target, const platform::Bitmap& source, const ViewState& view,
                      ScaleCache& cache, const platform::Rect& clip) {
    if (target.empty() || source.empty()) return;
    cache.prepare(source.width(), source.height(), view, target.width(), target.height());
    const ScaleCache::Axis& cols = cache.columns_;
    const ScaleCache::Axis& rows = cache.rows_;
    const int n = cols.count(), rowCount = rows.count();
    if (n <= 0 || rowCount <= 0) return;
    // The visible rows and columns inside clip.
    const int i0 = static_cast<int>(std::clamp<i64>(i64(clip.top) - rows.first, 0, rowCount));
    const int i1 = static_cast<int>(std::clamp<i64>(i64(clip.bottom) - rows.first, 0, rowCount));
    const int k0 = static_cast<int>(std::clamp<i64>(i64(clip.left) - cols.first, 0, n));
    const int k1 = static_cast<int>(std::clamp<i64>(i64(clip.right) - cols.first, 0, n));
    if (i0 >= i1 || k0 >= k1) return;
    if (k0 > 0 || k1 < n) {
        scaleColumnsOneByOne(target, source, cols, rows, i0, i1, k0, k1);
        return;
    }
    const int* colStart = cols.start.data();
    const int* rowStart = rows.start.data();

    // Source columns any destination pixel reads.
    const int srcColBegin = colStart[0];
    const int srcColEnd = cols.shrunk ? colStart[n] : colStart[n - 1] + 1;
    if (rows.shrunk) cache.combinedRow_.resize(static_cast<size_t>(source.width()));
    cache.builtRow_.resize(static_cast<size_t>(n));
    uint32_t* combined = cache.combinedRow_.data();
    uint32_t* scratch = cache.builtRow_.data();

    // Unscaled whole rows: straight copies.
    if (cols.identity && rows.identity && n == target.width() && n == source.width()) {
        const uint32_t* from = source.row(rowStart[i0]);
        uint32_t* to = target.row(rows.first + i0);
        for (int i = i0; i < i1; ++i, from += n, to += n) streamPixels(to, from, n);
        endStreamedStores();
        return;
    }

    // Destination rows are handled in blocks that read the same source rows:
    // one row for a shrunk or unscaled picture, several for an enlarged one.
    for (int i = i0; i < i1;) {
        int next = i + 1;
        const uint32_t* in;
        if (rows.shrunk) {
            const int r0 = rowStart[i], r1 = rowStart[i + 1];
            in = source.row(r0);
            if (r1 - r0 > 1) {
                const uint32_t* a = in;
                const uint32_t* b = source.row(r0 + 1);
                for (int x = srcColBegin; x < srcColEnd; ++x) combined[x] = a[x] & b[x];
                for (int r = r0 + 2; r < r1; ++r) {
                    const uint32_t* c = source.row(r);
                    for (int x = srcColBegin; x < srcColEnd; ++x) combined[x] &= c[x];
                }
                in = combined;
            }
        } else {
            while (next < i1 && rowStart[next] == rowStart[i]) ++next;
            in = source.row(rowStart[i]);
        }

        // The row is built once (read straight from the source for an
        // unscaled axis) and copied to every row of the block.
        const uint32_t* built;
        if (cols.identity) {
            built = in + srcColBegin;
        } else {
            built = scratch;
            if (cols.shrunk)
                buildShrunkRow(scratch, in, colStart, n, cols.minRun, cols.uneven);
            else
                buildEnlargedRow(scratch, in, colStart, n, cache.blockCodes_.data(), cache.blockLanes_.data(), cache.blocks_,
                                 cache.kernel_);
        }

        // Fetch the source rows of the next block while this one is copied.
        if (next < i1) {
            const int r1 = rows.shrunk ? rowStart[next + 1] : rowStart[next] + 1;
            for (int r = rowStart[next]; r < r1; ++r) prefetchSpan(source.row(r), srcColBegin, srcColEnd);
        }
        for (int r = i; r < next; ++r) streamPixels(target.row(rows.first + r) + cols.first, built, n);
        i = next;
    }
    endStreamedStores();
}

}  // namespace view
