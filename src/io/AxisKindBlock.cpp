/*
 * Packs the kinds of both axes into a fixed-size body and unpacks them again, as the bare body or
 * inside a tagged block. Reading takes the tag first, then passes the framed body to
 * readAxisKindBody. Decoding fills a local copy, so a refused byte on either axis leaves the
 * caller's kinds alone.
 */
#include "io/AxisKindBlock.h"

namespace io {

namespace {

constexpr size_t kAxisSize = 3;
constexpr size_t kBodySize = 2 * kAxisSize;

// Needs out zeroed beforehand, as the fresh vector in encodeAxisKindBody is, because a number axis
// writes nothing.
void encodeAxis(const model::AxisKind& kind, uint8_t* out) {
    if (!kind.dateTime) return;  // zeros
    out[0] = 1;
    out[1] = static_cast<uint8_t>(kind.display.finest);
    out[2] = kind.display.clockOnly ? 1 : 0;
}

bool decodeAxis(const uint8_t* in, model::AxisKind& kind) {
    // Checked before the cast below, so that no number past the last unit becomes a TimeUnit.
    if (in[0] > 1 || in[1] > static_cast<uint8_t>(model::TimeUnit::second) || in[2] > 1) return false;
    kind = model::AxisKind{};
    if (in[0] == 0) return in[1] == 0 && in[2] == 0;
    kind.dateTime = true;
    kind.display.finest = static_cast<model::TimeUnit>(in[1]);
    kind.display.clockOnly = in[2] == 1;
    // Bytes 1, 3, 1 pass (clock only, to the minute); 1, 2, 1 fail, as days are coarser than
    // minutes.
    return !kind.display.clockOnly || kind.display.finest >= model::TimeUnit::minute;
}

}  // namespace

std::vector<uint8_t> encodeAxisKindBody(const model::AxisKinds& kinds) {
    std::vector<uint8_t> body(kBodySize);
    encodeAxis(kinds.x, body.data());
    encodeAxis(kinds.y, body.data() + kAxisSize);
    return body;
}

bool readAxisKindBody(ByteReader& body, model::AxisKinds& kinds) {
    if (body.remaining() != kBodySize) return false;
    uint8_t bytes[kBodySize];
    body.readExactly(bytes, sizeof bytes);
    model::AxisKinds read;
    if (!decodeAxis(bytes, read.x) || !decodeAxis(bytes + kAxisSize, read.y)) return false;
    kinds = read;
    return true;
}

void writeAxisKindBlock(ByteWriter& out, const model::AxisKinds& kinds) {
    writeTaggedBlock(out, kAxisKindBlockTag, kAxisKindBlockVersion, encodeAxisKindBody(kinds));
}

std::vector<uint8_t> encodeAxisKindBlock(const model::AxisKinds& kinds) {
    std::vector<uint8_t> bytes;
    VectorSink sink(bytes);
    ByteWriter out(sink);
    writeAxisKindBlock(out, kinds);
    return bytes;
}

AxisKindBlockStatus readAxisKindBlock(ByteReader& in, model::AxisKinds& kinds) {
    if (in.atEnd()) return AxisKindBlockStatus::absent;
    char tag[kBlockTagSize];
    const size_t seen = readBlockTag(in, tag);
    if (!tagBegins(tag, seen, kAxisKindBlockTag)) return AxisKindBlockStatus::absent;
    // The bytes seen do begin this tag, but the source ended inside it: five of its eight bytes
    // count as damaged, not absent.
    if (seen < kBlockTagSize) return AxisKindBlockStatus::damaged;
    return readTaggedBody(in, kAxisKindBlockVersion,
                          [&](ByteReader& body) { return readAxisKindBody(body, kinds); });
}

AxisKindBlockStatus decodeAxisKindBlock(const uint8_t* data, size_t size, model::AxisKinds& kinds) {
    MemorySource source(data, size);
    ByteReader in(source);
    return readAxisKindBlock(in, kinds);
}

}  // namespace io
