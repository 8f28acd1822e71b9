#pragma once
// The chart file's points: a tagged block after the picture (see
// TaggedBlocks.h), tag "VLMPOINT", version 1. The body, little-endian:
//   u32 series count, per series u32 name length, the UTF-8 name, u8 colour;
//   u32 current series; u32 point count, per point X and Y as 80-bit
//   extended numbers and u32 series.
// The reader checks every count against the body's length, and the body
// must be used up exactly.
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "io/TaggedBlocks.h"
#include "model/PointsTable.h"

namespace io {

inline constexpr char kPointsBlockTag[kBlockTagSize + 1] = "VLMPOINT";
inline constexpr uint16_t kPointsBlockVersion = 1;

inline constexpr const char* kDamagedPointsWarning =
    "The points stored in the file could not be read and were left out.";

// The body alone, as the chart file's blocks write and read it; the reader
// leaves the table as it was unless it returns true.
std::vector<uint8_t> encodePointsBody(const model::PointsTable& table);
bool readPointsBody(ByteReader& body, model::PointsTable& table);

// The whole block, frame and body.
void writePointsBlock(ByteWriter& out, const model::PointsTable& table);
std::vector<uint8_t> encodePointsBlock(const model::PointsTable& table);

// Unless read, the table is left as it was.
using PointsBlockStatus = BlockStatus;
PointsBlockStatus readPointsBlock(ByteReader& in, model::PointsTable& table);

PointsBlockStatus decodePointsBlock(const uint8_t* data, size_t size, model::PointsTable& table);

}  // namespace io
