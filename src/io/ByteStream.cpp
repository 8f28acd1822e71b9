/*
 * Moves bytes between files or memory and the typed values of the file formats. A ByteReader
 * checks a requested length against what its source has left, then has the source copy the bytes,
 * and turns a shortfall into one exception. Sources themselves report the end by returning fewer
 * bytes. Reads in turn advance a source's position, while reads ahead leave it alone, so bytes
 * fetched ahead must still be passed with a skip. Writing runs from ByteWriter through a ByteSink,
 * which decides where the bytes go.
 */
#include "io/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace io {

void throwStreamReadError() { throw platform::FileError("Stream read error"); }

size_t MemorySource::read(void* buffer, size_t count) {
    // Clamping keeps position_ at or below size_, so the subtraction cannot wrap: with 10 bytes
    // and position 8, a request for 5 gives 2.
    const size_t n = std::min(count, size_ - position_);
    // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

size_t ByteSource::readScattered(const platform::ReadPart* parts, size_t count) {
    return platform::readPartByPart(parts, count, [this](void* data, size_t size) { return read(data, size); });
}

void ByteSource::skip(uint64_t count) {
    // Pads are a few bytes; a cut text may leave megabytes to pass.
    uint8_t small[256];
    std::vector<uint8_t> large;
    uint8_t* scratch = small;
    size_t room = sizeof small;
    // Up to 256 bytes need no allocation. A skip of 100000 takes a 65536-byte buffer and two
    // reads, of 65536 and 34464.
    if (count > room) {
        large.resize(static_cast<size_t>(std::min<uint64_t>(count, uint64_t(1) << 16)));
        scratch = large.data();
        room = large.size();
    }
    while (count) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, room));
        // Without this check a source that has ended would return 0 for ever and the loop would
        // not finish.
        if (read(scratch, n) != n) throwStreamReadError();
        count -= n;
    }
}

size_t ByteSource::readAhead(uint64_t, void*, size_t) { return 0; }

std::unique_ptr<ByteSource> ByteSource::sourceAhead(uint64_t) { return nullptr; }

std::unique_ptr<ByteSource> MemorySource::sourceAhead(uint64_t ahead) {
    // A distance equal to remaining() is allowed and gives an empty source, not null.
    if (ahead > remaining()) return nullptr;
    // The new source shares the bytes without owning them, so they must outlive it.
    return std::make_unique<MemorySource>(data_ + position_ + ahead, static_cast<size_t>(remaining() - ahead));
}

namespace {

// The bytes of a file from an offset on, read only at offsets, beside the
// file's own reads in turn.
class FileRangeSource : public ByteSource {
public:
    FileRangeSource(platform::File& file, uint64_t start, uint64_t size) : file_(file), start_(start), size_(size) {}
    size_t read(void* buffer, size_t count) override {
        const size_t n = readAhead(0, buffer, count);
        position_ += n;
        return n;
    }
    uint64_t remaining() const override { return size_ - position_; }
    void skip(uint64_t count) override { position_ += std::min(count, remaining()); }
    bool readsAhead() const override { return true; }
    size_t readAhead(uint64_t ahead, void* buffer, size_t count) override {
        // Also keeps the subtraction below from wrapping.
        if (ahead >= remaining()) return 0;
        return file_.readAt(start_ + position_ + ahead, buffer,
                            static_cast<size_t>(std::min<uint64_t>(count, remaining() - ahead)));
    }

private:
    // Held by reference: the file must outlive this source.
    platform::File& file_;
    uint64_t start_, size_;
    uint64_t position_ = 0;
};

}  // namespace

size_t MemorySource::readAhead(uint64_t ahead, void* buffer, size_t count) {
    if (ahead >= remaining()) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, remaining() - ahead));
    std::memcpy(buffer, data_ + position_ + ahead, n);
    return n;
}

size_t FileSource::read(void* buffer, size_t count) {
    const size_t n = file_.read(buffer, count);
    // The size was taken at construction; if the file yields more than that, the count stops at 0
    // instead of wrapping.
    remaining_ -= std::min<uint64_t>(n, remaining_);
    return n;
}

void FileSource::skip(uint64_t count) {
    count = std::min(count, remaining_);
    // After reads at offsets only a seek says where the file stands.
    if (file_.readsAtOffsets()) {
        // position() is derived from remaining_, so the seek comes before the subtraction. With
        // size 100, 60 remaining and count 10 it seeks to 50; subtracting first would make that
        // 60.
        if (!file_.seek(position() + count)) throwStreamReadError();
        remaining_ -= count;
        return;
    }
    // The base version calls this class's read(), which already lowers remaining_.
    ByteSource::skip(count);
}

size_t FileSource::readAhead(uint64_t ahead, void* buffer, size_t count) {
    if (ahead >= remaining_) return 0;
    return file_.readAt(position() + ahead, buffer, static_cast<size_t>(std::min<uint64_t>(count, remaining_ - ahead)));
}

std::unique_ptr<ByteSource> FileSource::sourceAhead(uint64_t ahead) {
    if (!file_.readsAtOffsetsAlongside() || ahead > remaining_) return nullptr;
    // The start is fixed here, so later reads of this source do not shift the range.
    return std::make_unique<FileRangeSource>(file_, position() + ahead, remaining_ - ahead);
}

size_t FileSource::readScattered(const platform::ReadPart* parts, size_t count) {
    const size_t n = file_.readScattered(parts, count);
    remaining_ -= std::min<uint64_t>(n, remaining_);
    return n;
}

void ByteSink::writeGathered(const platform::WritePart* parts, size_t count) {
    for (size_t i = 0; i < count; ++i) write(parts[i].data, parts[i].size);
}

void ByteReader::readExactly(void* buffer, size_t count) {
    // The length is checked first, so a request that is too long throws before anything is
    // consumed.
    if (count > remaining() || source_.read(buffer, count) != count) throwStreamReadError();
}

void ByteReader::readExactly(const platform::ReadPart* parts, size_t count) {
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += parts[i].size;
    if (total > remaining() || source_.readScattered(parts, count) != total) throwStreamReadError();
}

void ByteReader::skip(uint64_t count) {
    if (count > remaining()) throwStreamReadError();
    source_.skip(count);
}

void ByteReader::readAheadExactly(uint64_t ahead, void* buffer, size_t count) const {
    // The first test protects the subtraction in the second: with 10 remaining and ahead 8, a
    // count of 3 exceeds 2 and throws.
    if (ahead > remaining() || count > remaining() - ahead || source_.readAhead(ahead, buffer, count) != count)
        throwStreamReadError();
}

uint8_t ByteReader::u8() {
    uint8_t v;
    readExactly(&v, 1);
    return v;
}

uint16_t ByteReader::u16() {
    uint16_t v;
    readExactly(&v, 2);
    return v;
}

uint32_t ByteReader::u32() {
    uint32_t v;
    readExactly(&v, 4);
    return v;
}

Extended ByteReader::extended() {
    Extended v = 0;
    readExactly(&v, kExtendedSize);
    return v;
}

std::string ByteReader::bytes(uint64_t count) {
    // Checked before the string is allocated, so a damaged count cannot claim more memory than the
    // source has bytes.
    if (count > remaining()) throwStreamReadError();
    std::string s(static_cast<size_t>(count), '\0');
    readExactly(s.data(), s.size());
    return s;
}

std::vector<uint8_t> ByteReader::block(uint64_t count) {
    if (count > remaining()) throwStreamReadError();
    std::vector<uint8_t> v(static_cast<size_t>(count));
    readExactly(v.data(), v.size());
    return v;
}

void VectorSink::write(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    // The data must not lie inside out_ itself, since growing the vector can move it.
    out_.insert(out_.end(), p, p + count);
}

void ByteWriter::extended(Extended v) {
    // Just the ten value bytes are stored, not the padding a long double has in memory.
    uint8_t raw[kExtendedSize];
    std::memcpy(raw, &v, kExtendedSize);
    write(raw, kExtendedSize);
}

void ByteWriter::count32(uint64_t count) {
    if (count > INT32_MAX) throw std::length_error("Text too long");
    i32(static_cast<int32_t>(count));
}

void ByteWriter::zeros(size_t count) {
    static const uint8_t kZeros[64] = {};
    while (count) {
        // A count of 150 goes out as 64, 64 and 22.
        const size_t n = std::min(count, sizeof kZeros);
        write(kZeros, n);
        count -= n;
    }
}

bool isUsableExtended(Extended v) {
    uint8_t raw[kExtendedSize];
    std::memcpy(raw, &v, kExtendedSize);
    return isUsableExtendedAt(raw);
}

}  // namespace io
