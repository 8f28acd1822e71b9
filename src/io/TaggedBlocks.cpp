/*
 * Writes and reads length-framed blocks, so that a reader can pass what it does not know or cannot
 * use. The tag is read first with readBlockTag and judged by tagBegins or isBlockTag;
 * readTaggedBody and skipTaggedBody then expect the stream to stand right after it. BodySource
 * keeps a body's reader within its own block.
 */
#include "io/TaggedBlocks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace io {

namespace {

constexpr size_t kFrameAfterTag = 2 + 4;  // version, body length
constexpr char kTagStart[] = {'V', 'L', 'M'};

// The next length bytes of a stream, read in turn, never past them.
class BodySource : public ByteSource {
public:
    BodySource(ByteReader& in, uint64_t length) : in_(in), left_(length) {}
    size_t read(void* buffer, size_t count) override {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, left_));
        in_.readExactly(buffer, n);
        left_ -= n;
        return n;
    }
    uint64_t remaining() const override { return left_; }
    void skip(uint64_t count) override {
        count = std::min(count, left_);
        in_.skip(count);
        left_ -= count;
    }

private:
    ByteReader& in_;
    uint64_t left_;
};

}  // namespace

void writeTaggedBlock(ByteWriter& out, const char* tag, uint16_t version, const std::vector<uint8_t>& body) {
    // Checked before the first write, so a body that is too long leaves nothing in out.
    if (body.size() > UINT32_MAX) throw std::length_error("Too much data to be stored");
    // The frame and the body in two writes.
    uint8_t frame[kBlockTagSize + kFrameAfterTag];
    const uint32_t length = static_cast<uint32_t>(body.size());
    std::memcpy(frame, tag, kBlockTagSize);
    std::memcpy(frame + kBlockTagSize, &version, 2);
    // Copied with memcpy, since offset 10 in the frame is not aligned for a u32.
    std::memcpy(frame + kBlockTagSize + 2, &length, 4);
    out.write(frame, sizeof frame);
    out.write(body.data(), body.size());
}

size_t readBlockTag(ByteReader& in, char* tag) {
    const size_t seen = static_cast<size_t>(std::min<uint64_t>(in.remaining(), kBlockTagSize));
    in.readExactly(tag, seen);
    return seen;
}

// With seen at 0 nothing is compared and the answer is true, so an ended stream has to be told by
// seen itself.
bool tagBegins(const char* tag, size_t seen, const char* known) { return std::memcmp(tag, known, seen) == 0; }

bool isBlockTag(const char* tag) { return std::memcmp(tag, kTagStart, sizeof kTagStart) == 0; }

BlockStatus readTaggedBody(ByteReader& in, uint16_t version, const std::function<bool(ByteReader& body)>& read) {
    if (in.remaining() < kFrameAfterTag) {
        in.skip(in.remaining());
        return BlockStatus::damaged;
    }
    const uint16_t stored = in.u16();
    const uint32_t length = in.u32();
    if (length > in.remaining()) {
        in.skip(in.remaining());
        return BlockStatus::damaged;
    }
    BodySource source(in, length);
    bool whole = false;
    // A body of another version is not shown to read() and counts as damaged.
    if (stored == version) {
        ByteReader body(source);
        whole = read(body) && body.atEnd();
    }
    // If read() took 60 of 100 bytes, the other 40 are passed here, and the stream stands at the
    // next tag.
    source.skip(source.remaining());
    return whole ? BlockStatus::read : BlockStatus::damaged;
}

void skipTaggedBody(ByteReader& in) {
    if (in.remaining() < kFrameAfterTag) {
        in.skip(in.remaining());
        return;
    }
    in.skip(2);
    const uint32_t length = in.u32();
    // A length that runs past the end is cut to what is left.
    in.skip(std::min<uint64_t>(length, in.remaining()));
}

}  // namespace io
