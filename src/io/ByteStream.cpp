/*
 * Moves raw bytes between memory, files and typed values. ByteReader compares each length with
 * what its source has left before it reads or allocates, and turns a shortfall into one kind of
 * exception. FileSource keeps its own count of the bytes left, from which its position follows, so
 * each read or seek has to lower that count.
 */
#include "io/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace io {

void throwStreamReadError() { throw platform::FileError("Stream read error"); }

size_t MemorySource::read(void* buffer, size_t count) {
    // position_ never passes size_, so the subtraction cannot wrap.
    const size_t n = std::min(count, size_ - position_);
    // An empty source may hold a null pointer, which memcpy must not get even for zero bytes.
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
    if (count > room) {
        // Up to 256 bytes need no allocation; beyond that the buffer stops at 64 KiB. Skipping
        // 100000 bytes takes reads of 65536 and 34464.
        large.resize(static_cast<size_t>(std::min<uint64_t>(count, uint64_t(1) << 16)));
        scratch = large.data();
        room = large.size();
    }
    while (count) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, room));
        if (read(scratch, n) != n) throwStreamReadError();
        count -= n;
    }
}

size_t FileSource::read(void* buffer, size_t count) {
    const size_t n = file_.read(buffer, count);
    // The size was taken at construction; if the file has grown since, a read can return more than
    // remaining_, and the unsigned count would wrap without the min.
    remaining_ -= std::min<uint64_t>(n, remaining_);
    return n;
}

void FileSource::skip(uint64_t count) {
    count = std::min(count, remaining_);
    // A seek passes the bytes without reading them; where there is none,
    // they are read.
    if (file_.seek(position() + count)) {
        // Lowered only after the seek succeeds, since position() is derived from it. The fallback
        // below lowers it through read() instead.
        remaining_ -= count;
        return;
    }
    ByteSource::skip(count);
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
    if (count > remaining() || source_.read(buffer, count) != count) throwStreamReadError();
}

void ByteReader::readExactly(const platform::ReadPart* parts, size_t count) {
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += parts[i].size;
    // The total is checked first, so an oversized request throws before any part is filled.
    if (total > remaining() || source_.readScattered(parts, count) != total) throwStreamReadError();
}

void ByteReader::skip(uint64_t count) {
    if (count > remaining()) throwStreamReadError();
    source_.skip(count);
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
    // Only ten bytes are read; starting from zero defines any padding bytes beyond them.
    Extended v = 0;
    readExactly(&v, kExtendedSize);
    return v;
}

std::string ByteReader::bytes(uint64_t count) {
    // Checked before the string is allocated: a damaged count of billions in a short file throws
    // here instead of claiming the memory.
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
    out_.insert(out_.end(), p, p + count);
}

void ByteWriter::extended(Extended v) {
    // Copies just the ten value bytes, so padding in the long double never reaches the output.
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
        // Written in pieces of at most 64 bytes: 150 zeros go out as 64, 64 and 22.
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
