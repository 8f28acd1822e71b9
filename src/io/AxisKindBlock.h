#pragma once
// The chart file's axis kinds: a tagged block after the picture, written
// only when an axis counts time (a chart without one stays byte for byte as
// before; its axis values are then spreadsheet day numbers, see
// Calendar.h). Layout, little-endian, framed as the points block:
//   "VLMAXKND", u16 version (1), u32 body length (6), then the body:
//   per axis, X first: u8 kind (0 numbers, 1 date and time),
//   u8 finest unit (0 year, 1 month, 2 day, 3 minute, 4 second),
//   u8 clock only (0 or 1; 1 only with minutes or seconds).
// A number axis has 0 in both of its other bytes. The reader takes nothing
// but exactly this.
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "model/TimeAxis.h"

namespace io {

inline constexpr char kAxisKindSignature[8] = {'V', 'L', 'M', 'A', 'X', 'K', 'N', 'D'};

inline constexpr const char* kDamagedAxisKindWarning =
    "The kinds of axis stored in the file could not be read: both axes show numbers.";

// A number axis's display is not stored: it reads back as the default.
void writeAxisKindBlock(ByteWriter& out, const model::AxisKinds& kinds);
std::vector<uint8_t> encodeAxisKindBlock(const model::AxisKinds& kinds);

enum class AxisKindBlockStatus {
    absent,   // nothing, or bytes that are not this block: kinds left as they were
    read,     // kinds now holds the block's
    damaged,  // it begins as this block but is not one: kinds left as they were
};
// From the block's first byte. Whenever the header is whole and the length
// it declares fits what is left, in is left just after the block, read or
// damaged, so that the blocks after it can be read.
AxisKindBlockStatus readAxisKindBlock(ByteReader& in, model::AxisKinds& kinds);
AxisKindBlockStatus decodeAxisKindBlock(const uint8_t* data, size_t size, model::AxisKinds& kinds);

}  // namespace io
