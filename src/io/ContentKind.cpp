/*
 * Tells a chart from a picture by walking the chart layout and keeping none of its values.
 * sniffFileContent and sniffContentBytes wrap their input in a ByteReader for sniffContent, which
 * takes the first bytes for the signature test and then replays them through RewoundSource, so the
 * walk still starts at byte 0. The walk's result decides; flags and signature count only when the
 * data ended early. Sniffing uses up the reader it is given.
 */
#include "io/ContentKind.h"

#include <algorithm>
#include <cstring>

#include "platform/File.h"

namespace io {

namespace {

constexpr size_t kAxisPointsSize = 96;  // two 48-byte axis ends
constexpr size_t kAxisFlagsSize = 3;
constexpr size_t kRectanglesSize = 32;
constexpr size_t kMarkedPointAndOptionsSize = 32 + 5;
constexpr char kFontBlockSignature[4] = {'T', 'P', 'F', '0'};
// The longest signature test, RIFF with WEBP at offset 8, needs 12 bytes.
constexpr size_t kSignatureBytes = 12;

// Ended means the data stopped before the layout did; Foreign means there was enough data, but
// other bytes stood where the font block begins.
enum class Walk { Complete, Ended, Foreign };

// One axis record, its strings skipped; Ended when the data stops first.
// oddFlags tells of a flag byte that is neither 0 nor 1.
Walk walkAxis(ByteReader& in, bool& oddFlags) {
    if (in.remaining() < kAxisPointsSize) return Walk::Ended;
    in.skip(kAxisPointsSize);
    for (size_t i = 0; i < kAxisFlagsSize; ++i) {
        if (in.atEnd()) return Walk::Ended;
        if (in.u8() > 1) oddFlags = true;
    }
    if (in.remaining() < kRectanglesSize) return Walk::Ended;
    in.skip(kRectanglesSize);
    for (int text = 0; text < 2; ++text) {
        if (in.remaining() < 4) return Walk::Ended;
        const int32_t count = in.i32();
        if (count <= 0) continue;
        // Checked before skipping, since the bytes of a picture read as a count can give any
        // number; count is positive here, so the cast keeps its value.
        if (uint64_t(count) > in.remaining()) return Walk::Ended;
        in.skip(size_t(count));
    }
    return Walk::Complete;
}

// With all four texts empty an axis record takes 96 + 3 + 32 + 8 = 139 bytes, so the signature is
// expected at 2 * 139 + 37 = 315; each text byte moves it one further.
Walk walkChartHead(ByteReader& in, bool& oddFlags) {
    for (int axis = 0; axis < 2; ++axis)
        if (const Walk w = walkAxis(in, oddFlags); w != Walk::Complete) return w;
    if (in.remaining() < kMarkedPointAndOptionsSize) return Walk::Ended;
    in.skip(kMarkedPointAndOptionsSize);
    if (in.remaining() < sizeof kFontBlockSignature) return Walk::Ended;
    char signature[sizeof kFontBlockSignature];
    in.readExactly(signature, sizeof signature);
    return std::memcmp(signature, kFontBlockSignature, sizeof signature) == 0 ? Walk::Complete : Walk::Foreign;
}

bool startsWith(const uint8_t* data, size_t size, const char* prefix, size_t n) {
    return size >= n && std::memcmp(data, prefix, n) == 0;
}

// Hands out the bytes it has taken from the start of the source once more.
class RewoundSource : public ByteSource {
public:
    RewoundSource(const uint8_t* head, size_t headSize, ByteReader& rest)
        : head_(head), headSize_(headSize), rest_(rest) {}
    size_t read(void* buffer, size_t count) override {
        // A read may straddle both parts: 96 bytes asked for at the start are 12 from the head and
        // 84 from rest_.
        const size_t fromHead = std::min(count, headSize_ - used_);
        if (fromHead) std::memcpy(buffer, head_ + used_, fromHead);
        used_ += fromHead;
        rest_.readExactly(static_cast<uint8_t*>(buffer) + fromHead, count - fromHead);
        return count;
    }
    // Counts both parts, because the walk's length checks rely on it.
    uint64_t remaining() const override { return (headSize_ - used_) + rest_.remaining(); }

private:
    // Borrowed, like rest_: both must outlive this source.
    const uint8_t* head_;
    size_t headSize_;
    size_t used_ = 0;
    ByteReader& rest_;
};

}  // namespace

bool hasImageSignature(const uint8_t* data, size_t size) {
    // Lengths are passed explicitly because some signatures contain a zero byte.
    return startsWith(data, size, "\x89PNG\r\n\x1a\n", 8) || startsWith(data, size, "\xFF\xD8\xFF", 3) ||
           startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6) ||
           startsWith(data, size, "BM", 2) || startsWith(data, size, "II*\0", 4) ||
           startsWith(data, size, "MM\0*", 4) ||
           (startsWith(data, size, "RIFF", 4) && size >= 12 && std::memcmp(data + 8, "WEBP", 4) == 0);
}

ContentKind sniffContent(ByteReader& in) {
    uint8_t head[kSignatureBytes] = {};
    // Shorter content gives a shorter head; an empty file gives 0, ends the walk at once and
    // counts as a chart.
    const size_t headSize = static_cast<size_t>(std::min<uint64_t>(in.remaining(), sizeof head));
    in.readExactly(head, headSize);
    RewoundSource whole(head, headSize, in);
    ByteReader walker(whole);
    bool oddFlags = false;
    switch (walkChartHead(walker, oddFlags)) {
        case Walk::Complete: return ContentKind::Chart;
        case Walk::Foreign: return ContentKind::Image;
        case Walk::Ended: break;
    }
    return oddFlags || hasImageSignature(head, headSize) ? ContentKind::Image : ContentKind::Chart;
}

ContentKind sniffContentBytes(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    ByteReader in(source);
    return sniffContent(in);
}

ContentKind sniffFileContent(const std::string& path) {
    platform::File file = platform::File::openForReading(path);
    FileSource source(file);
    ByteReader in(source);
    return sniffContent(in);
}

}  // namespace io
