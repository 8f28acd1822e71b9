#pragma once
// Little-endian binary reading and writing. Every reader of outside data goes
// through ByteReader, over a file or over bytes in memory alike, so that the
// fuzzers exercise exactly the code that reads files. A reader never trusts a
// length before it has checked it against what is left of its source.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/extended.h"
#include "platform/File.h"

namespace io {

static_assert(std::endian::native == std::endian::little, "the file formats are read by memcpy on little-endian x86");
static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) >= 10, "Extended must be the 80-bit x87 format");

inline constexpr size_t kExtendedSize = 10;

[[noreturn]] void throwStreamReadError();

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t read(void* buffer, size_t count) = 0;  // fewer only at the end
    virtual uint64_t remaining() const = 0;
    // As one read of the parts laid end to end; by default part by part.
    virtual size_t readScattered(const platform::ReadPart* parts, size_t count);
    // Moves on count bytes (no more than remain); by default by reading them.
    virtual void skip(uint64_t count);
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t read(void* buffer, size_t count) override;
    uint64_t remaining() const override { return size_ - position_; }
    void skip(uint64_t count) override { position_ += static_cast<size_t>(std::min<uint64_t>(count, remaining())); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Reads an open file from its current position (the start) to its end.
class FileSource : public ByteSource {
public:
    explicit FileSource(platform::File& file) : file_(file), size_(file.size()), remaining_(size_) {}
    size_t read(void* buffer, size_t count) override;
    uint64_t remaining() const override { return remaining_; }
    size_t readScattered(const platform::ReadPart* parts, size_t count) override;
    void skip(uint64_t count) override;

private:
    uint64_t position() const { return size_ - remaining_; }
    platform::File& file_;
    uint64_t size_;
    uint64_t remaining_;
};

class ByteReader {
public:
    explicit ByteReader(ByteSource& source) : source_(source) {}

    uint64_t remaining() const { return source_.remaining(); }
    bool atEnd() const { return remaining() == 0; }

    // All of these throw "Stream read error" when the source ends first.
    void readExactly(void* buffer, size_t count);
    void readExactly(const platform::ReadPart* parts, size_t count);  // into the parts in turn
    void skip(uint64_t count);
    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    bool boolean() { return u8() != 0; }  // any nonzero byte is true
    Extended extended();
    std::string bytes(uint64_t count);
    std::vector<uint8_t> block(uint64_t count);

private:
    ByteSource& source_;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const void* data, size_t count) = 0;
    // As one write of the parts laid end to end; by default part by part.
    virtual void writeGathered(const platform::WritePart* parts, size_t count);
};

class VectorSink : public ByteSink {
public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    void write(const void* data, size_t count) override;

private:
    std::vector<uint8_t>& out_;
};

class ByteWriter {
public:
    explicit ByteWriter(ByteSink& sink) : sink_(sink) {}
    ByteSink& sink() { return sink_; }

    void write(const void* data, size_t count) { sink_.write(data, count); }
    void u8(uint8_t v) { write(&v, 1); }
    void u16(uint16_t v) { write(&v, 2); }
    void i16(int16_t v) { write(&v, 2); }
    void u32(uint32_t v) { write(&v, 4); }
    void i32(int32_t v) { write(&v, 4); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void extended(Extended v);
    // The Int32 count in front of a text or block; throws std::length_error
    // for a count beyond INT32_MAX rather than writing a wrapped one.
    void count32(uint64_t count);
    void bytes(const std::string& s) { write(s.data(), s.size()); }
    void zeros(size_t count);

private:
    ByteSink& sink_;
};

// Whether the ten bytes of an Extended at raw hold a finite number that the
// floating-point unit accepts (no NaN, infinity or unnormal encoding).
inline bool isUsableExtendedAt(const uint8_t* raw) {
    uint64_t significand;
    std::memcpy(&significand, raw, 8);
    const unsigned exponent = (raw[8] | (raw[9] << 8)) & 0x7FFF;
    const bool integerBit = (significand >> 63) != 0;
    if (exponent == 0x7FFF) return false;            // infinities and NaNs of every kind
    if (exponent != 0 && !integerBit) return false;  // unnormals: invalid operands
    return true;
}

// The same for the ten bytes of v.
bool isUsableExtended(Extended v);

}  // namespace io
