#pragma once
// The frame of the blocks that follow a chart file's picture, which readers
// of the plain format skip. Each block, little-endian:
//   an 8-byte tag ("VLM" and five more ASCII characters), u16 version,
//   u32 body length, then the body.
// Bytes after the picture that do not begin with "VLM" are no block: they
// end the blocks and are ignored, as any bytes after the picture were
// before there were blocks.
#include <cstdint>
#include <functional>
#include <vector>

#include "io/ByteStream.h"

namespace io {

inline constexpr size_t kBlockTagSize = 8;

enum class BlockStatus {
    absent,   // nothing, or bytes that are not this block
    read,     // read whole, its body used up exactly
    damaged,  // it begins as this block but cannot be read whole
};

void writeTaggedBlock(ByteWriter& out, const char* tag, uint16_t version, const std::vector<uint8_t>& body);

// Reads up to kBlockTagSize bytes (fewer only at the end) into tag; returns
// how many.
size_t readBlockTag(ByteReader& in, char* tag);
// Whether the seen bytes of a tag begin known's (all of it when seen is the
// whole size): bytes that begin as a tag are taken for its block, even when
// the file ends within it, since that is a cut block, not some other data.
bool tagBegins(const char* tag, size_t seen, const char* known);
// Whether a whole tag read is of the blocks' kind ("VLM...").
bool isBlockTag(const char* tag);

// After the tag: the version, the length and the body, which
// read(body) takes through a reader of exactly the body's bytes; true
// from read() is damage unless it used them up. Whatever happens, the
// stream stands after the block afterwards (at the end, for a frame that
// runs past it).
BlockStatus readTaggedBody(ByteReader& in, uint16_t version, const std::function<bool(ByteReader& body)>& read);
// The same for a block of a tag not known here: passes it whole.
void skipTaggedBody(ByteReader& in);

}  // namespace io
