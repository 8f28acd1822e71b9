#pragma once
// The x86 row kernels of the picture scaler and of wide fills: stores that
// bypass the caches, and the byte shuffles and lane permutes that build an
// enlarged row a block of pixels at a time. Built with VELMORA_SCALAR_KERNELS
// (the CMake option of that name), or for another processor, each is a plain
// loop with the same result, and no file of the portable libraries includes
// <immintrin.h>.
#include <cstdint>
#include <vector>

namespace view {

// How enlarged rows are built: the widest the processor offers is used.
enum class RowKernel { Scalar, Ssse3, Avx512 };
RowKernel bestRowKernel();

// The blocks of an enlarged row that kernel builds, for a row whose
// destination pixel k takes source pixel start[k] (start has n + 1
// entries): the codes (and for the permute, the lanes) of the blocks whose
// source load stays inside a source row of sourceWidth pixels. Returns how
// many blocks; none for Scalar.
int prepareEnlargedBlocks(std::vector<uint16_t>& codes, std::vector<uint8_t>& lanes, const int* start, int n,
                          int sourceWidth, RowKernel kernel);
// out[k] = in[start[k]] for k < n: the prepared blocks by kernel, the pixels
// after them one by one.
void buildEnlargedRow(uint32_t* out, const uint32_t* in, const int* start, int n, const uint16_t* codes,
                      const uint8_t* lanes, int blocks, RowKernel kernel);

// Copies n pixels, or fills n pixels with colour, with stores that bypass
// the caches where the processor has them; endStreamedStores() after the
// last of them, before the pixels are read.
void streamPixels(uint32_t* dst, const uint32_t* src, int n);
void streamFill(uint32_t* row, long long n, uint32_t colour);
void endStreamedStores();

}  // namespace view
