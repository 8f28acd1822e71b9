#include "io/AxisKindBlock.h"

#include <algorithm>
#include <cstring>

namespace io {

namespace {

constexpr uint16_t kVersion = 1;
constexpr size_t kAxisSize = 3;
constexpr uint32_t kBodySize = 2 * kAxisSize;

void encodeAxis(const model::AxisKind& kind, uint8_t* out) {
    if (!kind.dateTime) return;  // zeros
    out[0] = 1;
    out[1] = static_cast<uint8_t>(kind.display.finest);
    out[2] = kind.display.clockOnly ? 1 : 0;
}

bool decodeAxis(const uint8_t* in, model::AxisKind& kind) {
    if (in[0] > 1 || in[1] > static_cast<uint8_t>(model::TimeUnit::second) || in[2] > 1) return false;
    kind = model::AxisKind{};
    if (in[0] == 0) return in[1] == 0 && in[2] == 0;
    kind.dateTime = true;
    kind.display.finest = static_cast<model::TimeUnit>(in[1]);
    kind.display.clockOnly = in[2] == 1;
    return !kind.display.clockOnly || kind.display.finest >= model::TimeUnit::minute;
}

}  // namespace

void writeAxisKindBlock(ByteWriter& out, const model::AxisKinds& kinds) {
    uint8_t body[kBodySize] = {};
    encodeAxis(kinds.x, body);
    encodeAxis(kinds.y, body + kAxisSize);
    out.write(kAxisKindSignature, sizeof kAxisKindSignature);
    out.u16(kVersion);
    out.u32(kBodySize);
    out.write(body, sizeof body);
}

std::vector<uint8_t> encodeAxisKindBlock(const model::AxisKinds& kinds) {
    std::vector<uint8_t> bytes;
    VectorSink sink(bytes);
    ByteWriter out(sink);
    writeAxisKindBlock(out, kinds);
    return bytes;
}

AxisKindBlockStatus readAxisKindBlock(ByteReader& in, model::AxisKinds& kinds) {
    // Bytes that begin as the signature are taken for this block, even when
    // the input ends within it: that is a cut block, not some other data.
    const uint64_t available = in.remaining();
    if (available == 0) return AxisKindBlockStatus::absent;
    char signature[sizeof kAxisKindSignature];
    const size_t seen = static_cast<size_t>(std::min<uint64_t>(available, sizeof signature));
    in.readExactly(signature, seen);
    if (std::memcmp(signature, kAxisKindSignature, seen) != 0) return AxisKindBlockStatus::absent;
    if (seen < sizeof signature || in.remaining() < 2 + 4) return AxisKindBlockStatus::damaged;
    const uint16_t version = in.u16();
    const uint32_t length = in.u32();
    if (length > in.remaining()) return AxisKindBlockStatus::damaged;
    if (version != kVersion || length != kBodySize) {
        in.skip(length);
        return AxisKindBlockStatus::damaged;
    }
    uint8_t body[kBodySize];
    in.readExactly(body, sizeof body);
    model::AxisKinds read;
    if (!decodeAxis(body, read.x) || !decodeAxis(body + kAxisSize, read.y)) return AxisKindBlockStatus::damaged;
    kinds = read;
    return AxisKindBlockStatus::read;
}

AxisKindBlockStatus decodeAxisKindBlock(const uint8_t* data, size_t size, model::AxisKinds& kinds) {
    MemorySource source(data, size);
    ByteReader in(source);
    return readAxisKindBlock(in, kinds);
}

}  // namespace io
