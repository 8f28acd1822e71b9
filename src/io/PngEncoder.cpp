/*
 * Writes a bitmap as a PNG with 8-bit red, green and blue samples; the top byte of each pixel is
 * dropped. Each row is unpacked to RGB, filtered against its left neighbours and the row above,
 * and fed to the Deflater, which cuts the compressed stream into IDAT chunks as its buffer fills.
 * The rows must go in from top to bottom, and finish() has to run before IEND because it writes
 * out what is still held back.
 */
#include "io/PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace io {

namespace {

constexpr size_t kChunkData = 256 * 1024;  // IDAT chunks as the compressor fills them
constexpr int kBytesPerPixel = 3;

void putBigEndian32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data.
void writeChunk(ByteSink& sink, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    putBigEndian32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // Calling zlib's crc32 with a null pointer returns its start value, so without this test IEND
    // would lose the checksum of its type.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    uint8_t tail[4];
    putBigEndian32(tail, static_cast<uint32_t>(crc));
    sink.write(head, sizeof head);
    if (size) sink.write(data, size);
    sink.write(tail, sizeof tail);
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b = 20, c = 15
// the estimate is 15 and c is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Filters one row of RGB bytes; out[0] takes the filter type.
void filterRow(PngFilter filter, const uint8_t* row, const uint8_t* prior, size_t n, uint8_t* out) {
    out[0] = static_cast<uint8_t>(filter);
    uint8_t* o = out + 1;
    switch (filter) {
        case PngFilter::None: std::memcpy(o, row, n); break;
        case PngFilter::Sub:
            // Bytes left of the row count as 0, and differences wrap modulo 256: 3 - 5 is stored
            // as 254, which the decoder's addition undoes.
            for (size_t i = 0; i < n; ++i) o[i] = row[i] - (i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0);
            break;
        case PngFilter::Up:
            for (size_t i = 0; i < n; ++i) o[i] = row[i] - prior[i];
            break;
        case PngFilter::Average:
            // The sum is formed in int, so 200 + 100 halves to 150 without losing the carry.
            for (size_t i = 0; i < n; ++i)
                o[i] = row[i] - ((i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0) + prior[i]) / 2;
            break;
        case PngFilter::Paeth:
            for (size_t i = 0; i < n; ++i) {
                const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
                const int c = i >= kBytesPerPixel ? prior[i - kBytesPerPixel] : 0;
                o[i] = static_cast<uint8_t>(row[i] - paeth(a, prior[i], c));
            }
            break;
        // Not a filter of its own: writePng tries the five real ones instead of passing this
        // value.
        case PngFilter::Adaptive: break;
    }
}

// The usual heuristic: the filter whose bytes, taken as signed, sum smallest.
uint64_t filteredCost(const uint8_t* filtered, size_t n) {
    // Index 0 holds the filter type and is skipped. A byte of 254 counts as -2 and so costs 2.
    uint64_t sum = 0;
    for (size_t i = 1; i <= n; ++i) sum += std::abs(static_cast<int8_t>(filtered[i]));
    return sum;
}

class Deflater {
public:
    Deflater(const PngOptions& options, ByteSink& sink) : sink_(sink) {
        const int strategy = options.strategy == DeflateStrategy::Rle        ? Z_RLE
                             : options.strategy == DeflateStrategy::Filtered ? Z_FILTERED
                                                                              : Z_DEFAULT_STRATEGY;
        if (deflateInit2(&z_, options.level, Z_DEFLATED, 15, 9, strategy) != Z_OK)
            throw std::runtime_error("The PNG compressor could not start");
    }
    // Not copyable, since zlib's internal state belongs to this one z_stream and would be released
    // twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() { deflateEnd(&z_); }

    void add(const uint8_t* data, size_t size) { run(data, size, Z_NO_FLUSH); }
    void finish() { run(nullptr, 0, Z_FINISH); }

private:
    // Returns only when the input is used up, so the caller may reuse its row buffer. Output that
    // does not fill the buffer stays there for the next call.
    void run(const uint8_t* data, size_t size, int flush) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        for (;;) {
            z_.next_out = out_.data() + used_;
            z_.avail_out = static_cast<uInt>(out_.size() - used_);
            const int rc = deflate(&z_, flush);
            // Z_BUF_ERROR is let through: it only means that this call could make no progress, as
            // can happen right after a full buffer was emptied.
            if (rc == Z_STREAM_ERROR) throw std::runtime_error("The PNG compressor failed");
            used_ = out_.size() - z_.avail_out;
            if (used_ == out_.size() || (rc == Z_STREAM_END && used_)) {
                writeChunk(sink_, "IDAT", out_.data(), used_);
                used_ = 0;
            }
            // A completely filled output may hide more pending bytes, so the loop goes round again
            // with an empty buffer.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) return;
        }
    }

    z_stream z_{};
    ByteSink& sink_;
    std::array<uint8_t, kChunkData> out_{};
    size_t used_ = 0;
};

}  // namespace

void writePng(const platform::Bitmap& bitmap, ByteSink& sink, const PngOptions& options) {
    if (bitmap.empty()) throw std::invalid_argument("PNG needs a picture with pixels");
    const int w = bitmap.width(), h = bitmap.height();

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink.write(kSignature, sizeof kSignature);
    // The last three bytes stay 0: standard compression, standard filtering, no interlacing.
    uint8_t header[13] = {};
    putBigEndian32(header, static_cast<uint32_t>(w));
    putBigEndian32(header + 4, static_cast<uint32_t>(h));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // truecolour
    writeChunk(sink, "IHDR", header, sizeof header);

    const size_t n = static_cast<size_t>(w) * kBytesPerPixel;
    // The row above the first one counts as all zeros.
    std::vector<uint8_t> row(n), prior(n, 0), filtered(n + 1), best(n + 1);
    // On the heap because the object contains the 256 KiB output buffer.
    auto deflater = std::make_unique<Deflater>(options, sink);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = bitmap.row(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<uint8_t>(src[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(src[x]);
        }
        if (options.filter != PngFilter::Adaptive) {
            filterRow(options.filter, row.data(), prior.data(), n, filtered.data());
            deflater->add(filtered.data(), n + 1);
        } else {
            uint64_t bestCost = UINT64_MAX;
            for (PngFilter f : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth}) {
                filterRow(f, row.data(), prior.data(), n, filtered.data());
                const uint64_t cost = filteredCost(filtered.data(), n);
                // Strictly less, so on a tie the earlier filter in the list stays.
                if (cost < bestCost) {
                    bestCost = cost;
                    // Swapping keeps the best row without copying; the old one becomes scratch
                    // space for the next filter.
                    best.swap(filtered);
                }
            }
            deflater->add(best.data(), n + 1);
        }
        // The filters need the unfiltered row above, so the raw bytes are kept as prior and the
        // older buffer is overwritten next.
        row.swap(prior);
    }
    deflater->finish();
    writeChunk(sink, "IEND", nullptr, 0);
}

std::vector<uint8_t> encodePng(const platform::Bitmap& bitmap, const PngOptions& options) {
    std::vector<uint8_t> out;
    VectorSink sink(out);
    writePng(bitmap, sink, options);
    return out;
}

}  // namespace io
