#include "view/Raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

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

// Whether the processor has 64-byte stores: a cache line streamed in one
// store needs no combining of parts.
const bool kLineStores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

// Streams colour into whole lines of row from pixel i on; returns where
// it stopped.
__attribute__((target("avx512f"))) i64 streamFillLines(uint32_t* row, i64 i, i64 n, uint32_t colour) {
    for (; i < n && (reinterpret_cast<uintptr_t>(row + i) & 63) != 0; ++i) row[i] = colour;
    const __m512i sixteen = _mm512_set1_epi32(static_cast<int>(colour));
    for (; i + 16 <= n; i += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(row + i), sixteen);
    return i;
}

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
        const i64 n = x1 - x0;
        i64 i = kLineStores ? streamFillLines(row, 0, n, colour) : 0;
        for (; i < n && (reinterpret_cast<uintptr_t>(row + i) & 15) != 0; ++i) row[i] = colour;
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), four);
        for (; i < n; ++i) row[i] = colour;
    }
    if (wide) _mm_sfence();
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

namespace {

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

// Enlarged, the sources of four consecutive destination pixels lie within
// the four consecutive source pixels from the first one's, so one unaligned
// 16-byte load and one byte shuffle (SSSE3) build them. Each block of four
// is coded in 16 bits: the low 3 bits tell which neighbour steps advance the
// source pixel (which of eight shuffles to use), the bits above how far the
// next block's first source pixel lies. So the per-row data stays small
// next to the rows it builds.
struct ShuffleTable {
    alignas(16) uint8_t bytes4[8][16];
    ShuffleTable() {
        for (int pattern = 0; pattern < 8; ++pattern)
            for (int j = 0, offset = 0; j < 4; ++j) {
                if (j > 0 && ((pattern >> (j - 1)) & 1)) ++offset;
                for (int byte = 0; byte < 4; ++byte) bytes4[pattern][4 * j + byte] = static_cast<uint8_t>(4 * offset + byte);
            }
    }
};
const ShuffleTable kShuffles;

__attribute__((target("ssse3"))) void buildEnlargedRowSsse3(uint32_t* out, const uint32_t* src,
                                                             const uint16_t* codes, int blocks) {
    for (int b = 0; b < blocks; ++b) {
        const unsigned code = codes[b];
        const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.bytes4[code & 7]));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * b), _mm_shuffle_epi8(pixels, control));
        src += code >> 3;
    }
}

// The same with AVX-512: sixteen destination pixels from the sixteen source
// pixels from the first one's, by one lane permute, the lanes read from a
// byte per pixel. Four times the pixels of a shuffle per step, which is
// what a 1.2 step in spends most of its time on.
// GCC's own intrinsics header trips its uninitialised-use warning here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void buildEnlargedRowAvx512(uint32_t* out, const uint32_t* src,
                                                               const uint16_t* advances, const uint8_t* lanes,
                                                               int blocks) {
    for (int b = 0; b < blocks; ++b) {
        const __m512i index = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 16 * b)));
        const __m512i pixels = _mm512_loadu_si512(src);
        _mm512_storeu_si512(out + 16 * b, _mm512_permutexvar_epi32(index, pixels));
        src += advances[b];
    }
}
#pragma GCC diagnostic pop

int blockWidth(RowKernel kernel) {
    switch (kernel) {
    case RowKernel::Ssse3: return 4;
    case RowKernel::Avx512: return 16;
    default: return 0;
    }
}

// The codes for the blocks whose source load stays inside a source row of
// sourceWidth pixels; the pixels after them are built one by one. For the
// permute, codes holds each block's advance and lanes its sixteen lanes.
int prepareBlocks(std::vector<uint16_t>& codes, std::vector<uint8_t>& lanes, const ScaleCache::Axis& cols,
                  int sourceWidth, RowKernel kernel) {
    const int width = blockWidth(kernel);
    const int n = cols.count();
    const int* start = cols.start.data();
    int blocks = 0;
    if (width > 0)
        while (width * (blocks + 1) <= n && start[width * blocks] + width <= sourceWidth) ++blocks;
    codes.resize(static_cast<size_t>(blocks));
    if (kernel == RowKernel::Avx512) lanes.resize(static_cast<size_t>(blocks) * 16);
    for (int b = 0; b < blocks; ++b) {
        const int* s = start + width * b;
        // s[width] exists: start has one entry more than the row.
        const unsigned advance = static_cast<unsigned>(s[width] - s[0]);
        if (kernel == RowKernel::Avx512) {
            for (int j = 0; j < 16; ++j) lanes[16 * static_cast<size_t>(b) + j] = static_cast<uint8_t>(s[j] - s[0]);
            codes[b] = static_cast<uint16_t>(advance);
            continue;
        }
        unsigned pattern = 0;
        for (int j = 0; j + 1 < width; ++j)
            if (s[j + 1] != s[j]) pattern |= 1u << j;
        codes[b] = static_cast<uint16_t>(pattern | advance << (width - 1));
    }
    return blocks;
}

void buildEnlargedRow(uint32_t* out, const uint32_t* in, const int* start, int n, const uint16_t* codes,
                      const uint8_t* lanes, int blocks, RowKernel kernel) {
    int done = 0;
    if (blocks > 0) {
        if (kernel == RowKernel::Avx512)
            buildEnlargedRowAvx512(out, in + start[0], codes, lanes, blocks);
        else
            buildEnlargedRowSsse3(out, in + start[0], codes, blocks);
        done = blockWidth(kernel) * blocks;
    }
    for (int k = done; k < n; ++k) out[k] = in[start[k]];
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Whole cache lines at a time where the processor has them (kLineStores).
__attribute__((target("avx512f"))) int streamLines(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 63) != 0; ++i) dst[i] = src[i];
    for (; i + 16 <= n; i += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + i), _mm512_loadu_si512(src + i));
    return i;
}
#pragma GCC diagnostic pop

// Copies n pixels with stores aligned on the destination (whole lines where
// the processor has them, else 16 bytes), which bypass the caches. memcpy's
// string moves lose two to three times their speed when the destination is
// not aligned like the source, the normal case for a panned picture; and a
// frame is written once and next read by the present, so reading its lines
// in for ownership first would only add memory traffic.
void streamPixels(uint32_t* dst, const uint32_t* src, int n) {
    int i = kLineStores ? streamLines(dst, src, n) : 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) dst[i] = src[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < n; ++i) dst[i] = src[i];
}

void prefetchSpan(const uint32_t* row, int begin, int end) {
    constexpr int kPixelsPerLine = 64 / sizeof(uint32_t);
    for (int x = begin; x < end; x += kPixelsPerLine) __builtin_prefetch(row + x);
    __builtin_prefetch(row + end - 1);
}

}  // namespace

RowKernel bestRowKernel() {
    static const RowKernel best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) return RowKernel::Avx512;
        if (__builtin_cpu_supports("ssse3")) return RowKernel::Ssse3;
        return RowKernel::Scalar;
    }();
    return best;
}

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
    blocks_ = (!columns_.shrunk && !columns_.identity) ? prepareBlocks(blockCodes_, blockLanes_, columns_, sourceWidth, kernel_) : 0;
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
        _mm_sfence();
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
    _mm_sfence();
}

}  // namespace view
