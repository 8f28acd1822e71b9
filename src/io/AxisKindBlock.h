#pragma once
// The chart file's axis kinds: a tagged block after the picture (see
// TaggedBlocks.h), tag "VLMAXKND", version 1, written only when an axis
// counts time (a chart without one stays byte for byte as before; its axis
// values are then spreadsheet day numbers, see Calendar.h). The body, 6
// bytes: per axis, X first: u8 kind (0 numbers, 1 date and time),
// u8 finest unit (0 year, 1 month, 2 day, 3 minute, 4 second),
// u8 clock only (0 or 1; 1 only with minutes or seconds).
// A number axis has 0 in both of its other bytes. The reader takes nothing
// but exactly this.
#include <cstdint>
#include <vector>

#include "io/ByteStream.h"
#include "io/TaggedBlocks.h"
#include "model/TimeAxis.h"

namespace io {

inline constexpr char kAxisKindBlockTag[kBlockTagSize + 1] = "VLMAXKND";
inline constexpr uint16_t kAxisKindBlockVersion = 1;

inline constexpr const char* kDamagedAxisKindWarning =
    "The kinds of axis stored in the file could not be read: both axes show numbers.";

// The body alone, as the chart file's blocks write and read it; the reader
// leaves kinds as they were unless it returns true. A number axis's display
// is not stored: it reads back as the default.
std::vector<uint8_t> encodeAxisKindBody(const model::AxisKinds& kinds);
bool readAxisKindBody(ByteReader& body, model::AxisKinds& kinds);

// The whole block, frame and body.
void writeAxisKindBlock(ByteWriter& out, const model::AxisKinds& kinds);
std::vector<uint8_t> encodeAxisKindBlock(const model::AxisKinds& kinds);

// Unless read, kinds are left as they were. Whenever the frame is whole, in
// is left just after the block, read or damaged.
using AxisKindBlockStatus = BlockStatus;
AxisKindBlockStatus readAxisKindBlock(ByteReader& in, model::AxisKinds& kinds);
AxisKindBlockStatus decodeAxisKindBlock(const uint8_t* data, size_t size, model::AxisKinds& kinds);

}  // namespace io
