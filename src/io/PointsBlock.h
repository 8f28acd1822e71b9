#pragma once
// The chart file's points: an extension block after the picture, which
// readers of the plain format skip. Layout, little-endian:
//   "VLMPOINT", u16 version (1), u32 body length, then the body:
//   u32 series count, per series u32 name length, the UTF-8 name, u8 colour;
//   u32 current series; u32 point count, per point X and Y as 80-bit
//   extended numbers and u32 series.
// The reader checks every count against the body's length, and the body
// must be used up exactly.
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "model/PointsTable.h"

namespace io {

inline constexpr const char* kDamagedPointsWarning =
    "The points stored in the file could not be read and were left out.";

void writePointsBlock(ByteWriter& out, const model::PointsTable& table);
std::vector<uint8_t> encodePointsBlock(const model::PointsTable& table);

enum class PointsBlockStatus {
    absent,   // nothing, or bytes that are not this block: the table is left as it was
    read,     // the table now holds the block's points
    damaged,  // it begins as this block but cannot be read whole: the table is left as it was
};
PointsBlockStatus readPointsBlock(ByteReader& in, model::PointsTable& table);

PointsBlockStatus decodePointsBlock(const uint8_t* data, size_t size, model::PointsTable& table);

}  // namespace io
