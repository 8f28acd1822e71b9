#include "io/PointsBlock.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace io {

namespace {

constexpr size_t kSeriesMinSize = 4 + 1;
constexpr size_t kPointSize = 2 * kExtendedSize + 4;

// The body is gathered in memory: one write for the whole block.
class BodyWriter {
public:
    void u32(uint32_t v) { append(&v, 4); }
    void u8(uint8_t v) { append(&v, 1); }
    void extended(Extended v) { append(&v, kExtendedSize); }
    void bytes(const std::string& s) { append(s.data(), s.size()); }
    std::vector<uint8_t> bytes_;

private:
    void append(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
};

// Reads the body from the stream, never past its length; false once
// anything does not fit.
class BodyReader {
public:
    BodyReader(ByteReader& in, uint64_t length) : in_(in), left_(length) {}
    uint64_t left() const { return left_; }
    bool take(void* out, size_t n) {
        if (n > left_) return false;
        in_.readExactly(out, n);
        left_ -= n;
        return true;
    }
    bool u32(uint32_t& v) { return take(&v, 4); }
    bool u8(uint8_t& v) { return take(&v, 1); }
    bool text(uint64_t n, std::string& s) {
        if (n > left_) return false;
        s = in_.bytes(n);
        left_ -= n;
        return true;
    }

private:
    ByteReader& in_;
    uint64_t left_;
};

std::vector<uint8_t> encodeBody(const model::PointsTable& table) {
    BodyWriter w;
    w.bytes_.reserve(64 + table.points().size() * kPointSize);
    w.u32(static_cast<uint32_t>(table.series().size()));
    for (const model::PointSeries& s : table.series()) {
        if (s.name.size() > UINT32_MAX) throw std::length_error("Text too long");
        w.u32(static_cast<uint32_t>(s.name.size()));
        w.bytes(s.name);
        w.u8(s.colour);
    }
    w.u32(table.currentSeries());
    w.u32(static_cast<uint32_t>(table.points().size()));
    for (const model::TablePoint& p : table.points()) {
        w.extended(p.at.x);
        w.extended(p.at.y);
        w.u32(p.series);
    }
    return std::move(w.bytes_);
}

// Places count records as the points from first on; false if one is out
// of range. Each point takes its record's bytes as they are: an Extended
// that went through an x87 register on the way would cost a slow load and
// store each. The records are all placed before the verdict, which keeps
// the loop free of branches that depend on the data.
bool placeRecords(const uint8_t* records, size_t count, uint32_t seriesCount, model::TablePoint* first) {
    bool unusable = false;
    const uint8_t* record = records;
    for (model::TablePoint *p = first, *end = first + count; p != end; ++p, record += kPointSize) {
        std::memcpy(&p->at.x, record, kExtendedSize);
        std::memcpy(&p->at.y, record + kExtendedSize, kExtendedSize);
        std::memcpy(&p->series, record + 2 * kExtendedSize, 4);
        p->selected = false;
        unusable |= (p->series >= seriesCount) | !isUsableExtendedAt(record) |
                    !isUsableExtendedAt(record + kExtendedSize);
    }
    return !unusable;
}

// Appends the records that follow in the body, exactly count of them;
// false if one is out of range. The records come through a small block
// that stays in the cache, not a copy of the whole body in memory new to
// the process, and the points are made a block at a time, so that the
// table's memory is written while it is in the cache too.
bool readRecords(BodyReader& in, uint32_t seriesCount, size_t count, model::PointList& points) {
    constexpr size_t kRecordsPerBlock = 2048;
    const std::unique_ptr<uint8_t[]> block(new uint8_t[kRecordsPerBlock * kPointSize]);
    points.reserve(count);
    while (points.size() < count) {
        const size_t done = points.size(), records = std::min(count - done, kRecordsPerBlock);
        if (!in.take(block.get(), records * kPointSize)) return false;
        points.resize(done + records);
        if (!placeRecords(block.get(), records, seriesCount, points.data() + done)) return false;
    }
    return true;
}

bool readBody(ByteReader& stream, uint32_t length, model::PointsTable& table) {
    BodyReader in(stream, length);
    uint32_t seriesCount = 0;
    if (!in.u32(seriesCount) || seriesCount == 0 || seriesCount > in.left() / kSeriesMinSize) return false;
    std::vector<model::PointSeries> series(seriesCount);
    for (model::PointSeries& s : series) {
        uint32_t nameLength = 0;
        if (!in.u32(nameLength) || !in.text(nameLength, s.name) || !in.u8(s.colour)) return false;
        if (s.colour >= model::kSeriesColourCount) return false;
    }
    uint32_t current = 0, pointCount = 0;
    if (!in.u32(current) || current >= seriesCount || !in.u32(pointCount)) return false;
    if (in.left() != uint64_t(pointCount) * kPointSize) return false;
    model::PointList points;
    if (!readRecords(in, seriesCount, pointCount, points)) return false;
    table.assign(std::move(series), current, std::move(points));
    return true;
}

}  // namespace

std::vector<uint8_t> encodePointsBody(const model::PointsTable& table) { return encodeBody(table); }

bool readPointsBody(ByteReader& body, model::PointsTable& table) {
    return body.remaining() <= UINT32_MAX && readBody(body, static_cast<uint32_t>(body.remaining()), table);
}

void writePointsBlock(ByteWriter& out, const model::PointsTable& table) {
    const std::vector<uint8_t> body = encodePointsBody(table);
    if (body.size() > UINT32_MAX) throw std::length_error("Too many points to be stored");
    writeTaggedBlock(out, kPointsBlockTag, kPointsBlockVersion, body);
}

std::vector<uint8_t> encodePointsBlock(const model::PointsTable& table) {
    std::vector<uint8_t> bytes;
    VectorSink sink(bytes);
    ByteWriter out(sink);
    writePointsBlock(out, table);
    return bytes;
}

PointsBlockStatus readPointsBlock(ByteReader& in, model::PointsTable& table) {
    if (in.atEnd()) return PointsBlockStatus::absent;
    char tag[kBlockTagSize];
    const size_t seen = readBlockTag(in, tag);
    if (!tagBegins(tag, seen, kPointsBlockTag)) return PointsBlockStatus::absent;
    if (seen < kBlockTagSize) return PointsBlockStatus::damaged;
    return readTaggedBody(in, kPointsBlockVersion, [&](ByteReader& body) { return readPointsBody(body, table); });
}

PointsBlockStatus decodePointsBlock(const uint8_t* data, size_t size, model::PointsTable& table) {
    MemorySource source(data, size);
    ByteReader in(source);
    return readPointsBlock(in, table);
}

}  // namespace io
