#include "view/RowKernels.h"

#include <algorithm>
#include <cstring>

#if defined(VELMORA_SCALAR_KERNELS) || !(defined(__x86_64__) || defined(__i386__))
#define VELMORA_X86_KERNELS 0
#else
#define VELMORA_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace view {

namespace {

int blockWidth(RowKernel kernel) {
    if (!VELMORA_X86_KERNELS) return 0;
    switch (kernel) {
    case RowKernel::Ssse3: return 4;
    case RowKernel::Avx512: return 16;
    default: return 0;
    }
}

#if VELMORA_X86_KERNELS
// Whether the processor has 64-byte stores: a cache line streamed in one
// store needs no combining of parts.
const bool kLineStores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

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

// Whole cache lines at a time where the processor has them (kLineStores).
__attribute__((target("avx512f"))) int streamLines(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 63) != 0; ++i) dst[i] = src[i];
    for (; i + 16 <= n; i += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + i), _mm512_loadu_si512(src + i));
    return i;
}
#pragma GCC diagnostic pop

// Streams colour into whole lines of row from pixel i on; returns where
// it stopped.
__attribute__((target("avx512f"))) long long streamFillLines(uint32_t* row, long long i, long long n, uint32_t colour) {
    for (; i < n && (reinterpret_cast<uintptr_t>(row + i) & 63) != 0; ++i) row[i] = colour;
    const __m512i sixteen = _mm512_set1_epi32(static_cast<int>(colour));
    for (; i + 16 <= n; i += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(row + i), sixteen);
    return i;
}
#endif

}  // namespace

RowKernel bestRowKernel() {
#if VELMORA_X86_KERNELS
    static const RowKernel best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) return RowKernel::Avx512;
        if (__builtin_cpu_supports("ssse3")) return RowKernel::Ssse3;
        return RowKernel::Scalar;
    }();
    return best;
#else
    return RowKernel::Scalar;
#endif
}

int prepareEnlargedBlocks(std::vector<uint16_t>& codes, std::vector<uint8_t>& lanes, const int* start, int n,
                          int sourceWidth, RowKernel kernel) {
    const int width = blockWidth(kernel);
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
#if VELMORA_X86_KERNELS
    if (blocks > 0) {
        if (kernel == RowKernel::Avx512)
            buildEnlargedRowAvx512(out, in + start[0], codes, lanes, blocks);
        else
            buildEnlargedRowSsse3(out, in + start[0], codes, blocks);
        done = blockWidth(kernel) * blocks;
    }
#else
    static_cast<void>(codes), static_cast<void>(lanes), static_cast<void>(blocks), static_cast<void>(kernel);
#endif
    for (int k = done; k < n; ++k) out[k] = in[start[k]];
}

// Copies with stores aligned on the destination (whole lines where the
// processor has them, else 16 bytes), which bypass the caches. memcpy's
// string moves lose two to three times their speed when the destination is
// not aligned like the source, the normal case for a panned picture; and a
// frame is written once and next read by the present, so reading its lines
// in for ownership first would only add memory traffic.
void streamPixels(uint32_t* dst, const uint32_t* src, int n) {
#if VELMORA_X86_KERNELS
    int i = kLineStores ? streamLines(dst, src, n) : 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) dst[i] = src[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < n; ++i) dst[i] = src[i];
#else
    if (n > 0) std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
#endif
}

void streamFill(uint32_t* row, long long n, uint32_t colour) {
#if VELMORA_X86_KERNELS
    long long i = kLineStores ? streamFillLines(row, 0, n, colour) : 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(row + i) & 15) != 0; ++i) row[i] = colour;
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), four);
    for (; i < n; ++i) row[i] = colour;
#else
    if (n > 0) std::fill_n(row, n, colour);
#endif
}

void endStreamedStores() {
#if VELMORA_X86_KERNELS
    _mm_sfence();
#endif
}

}  // namespace view
