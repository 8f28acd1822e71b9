// Loading and saving a chart with a 3840 × 2160 picture, each against its
// baseline timed in the same loop (counter "ratio"):
// - load: against a plain read of the same file into a fresh buffer (one
//   open, one read of the whole file). Both sides write into memory new to
//   the process, of the same kind: the buffer is a pixel store as the
//   bitmap's is, since the first writes into fresh memory (its page faults)
//   cost more than the copy itself and a load always fills a new bitmap. A
//   buffer from the heap would not do: once the allocator has seen a block
//   this large freed, it hands the same, already faulted memory back;
// - save: against one write of the same bytes into a new file, both
//   without and with a flush to disk at the end. The save leaves the old
//   file's last name to a thread of its own; that removal, and the removal
//   of the file the baseline wrote, happen between the two sides, untimed
//   (counter settle_us): neither side is timed removing a file.
// Each benchmark keeps its files in a scratch folder of its own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "io/ChartFile.h"
#include "io/LaterRemoval.h"
#include "same_loop.h"
#include "screen_like_picture.h"

namespace {

const io::ChartDocument& uhdChart() {
    static const io::ChartDocument chart = [] {
        io::ChartDocument c;
        c.picture = io::ChartPicture::fromCapture(benchpicture::screenLikePicture(3840, 2160));
        return c;
    }();
    return chart;
}

std::string savedChart(const std::filesystem::path& folder) {
    const std::string p = (folder / "uhd.chart").string();
    io::writeChartFile(p, uhdChart());
    return p;
}

// The C runtime's calls on Windows (the flush needs a handle that may write).
#ifdef _WIN32
int openToRead(const std::string& path) { return ::_open(path.c_str(), _O_RDONLY | _O_BINARY); }
int openToFlush(const std::string& path) { return ::_open(path.c_str(), _O_RDWR | _O_BINARY); }
int flushFile(int fd) { return ::_commit(fd); }
uint64_t fileEnd(int fd) { return static_cast<uint64_t>(::_lseeki64(fd, 0, SEEK_END)); }
bool readAt(int fd, void* buffer, size_t size, uint64_t offset) {
    return ::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) >= 0 &&
           ::_read(fd, buffer, static_cast<unsigned>(size)) == static_cast<int>(size);
}
void closeFile(int fd) { ::_close(fd); }
#else
int openToRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY); }
int openToFlush(const std::string& path) { return openToRead(path); }
int flushFile(int fd) { return ::fsync(fd); }
uint64_t fileEnd(int fd) { return static_cast<uint64_t>(::lseek(fd, 0, SEEK_END)); }
bool readAt(int fd, void* buffer, size_t size, uint64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}
void closeFile(int fd) { ::close(fd); }
#endif

void flushToDisk(const std::string& path) {
    const int fd = openToFlush(path);
    if (fd < 0 || flushFile(fd) != 0) throw std::runtime_error("cannot flush " + path);
    closeFile(fd);
}

// Fresh memory for at least size bytes, of the kind a bitmap has.
std::unique_ptr<platform::PixelStore> freshBuffer(size_t size) {
    constexpr int kWidth = 1024;
    return platform::createPixelStore(kWidth, static_cast<int>((size + 4 * kWidth - 1) / (4 * kWidth)),
                                      platform::NewPixels::Undefined);
}

void readWhole(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::fseek(in, 0, SEEK_END);
    const size_t size = static_cast<size_t>(std::ftell(in));
    std::fseek(in, 0, SEEK_SET);
    const auto buffer = freshBuffer(size);
    if (std::fread(buffer->bits(), 1, size, in) != size) throw std::runtime_error("short read");
    std::fclose(in);
    benchmark::DoNotOptimize(buffer->bits());
}

// The same bytes placed as the load must place them: the file's bytes from
// skip on, read into fresh memory aligned for pixels. The pixels of a chart
// file start at an odd offset (after its header), so the kernel's copy from
// the file cache runs with source and target out of step; a read from offset
// 0 has them in step and copies faster. The header is read first, as the
// load reads it.
void readFromOffset(const std::string& path, size_t skip) {
    const int fd = openToRead(path);
    const size_t size = static_cast<size_t>(fileEnd(fd));
    std::unique_ptr<uint8_t[]> header(new uint8_t[skip]);
    const auto buffer = freshBuffer(size - skip);
    if (!readAt(fd, header.get(), skip, 0) || !readAt(fd, buffer->bits(), size - skip, skip))
        throw std::runtime_error("short read");
    closeFile(fd);
    benchmark::DoNotOptimize(buffer->bits());
}

// One write of bytes into a new file: what a save must at least do.
void writeOnce(const std::string& target, const std::vector<char>& bytes) {
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) throw std::runtime_error("short write");
    std::fclose(out);
}

std::vector<char> bytesOf(const std::string& path) {
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) throw std::runtime_error("short read");
    std::fclose(in);
    return bytes;
}

// The file the baseline wrote goes between iterations, untimed, as the
// save's old file does: neither side is timed removing a file.
std::string& baselineFile() {
    static std::string path;
    return path;
}

void removeUntimed() {
    io::waitForLaterRemovals();
    std::error_code ignored;
    std::filesystem::remove(baselineFile(), ignored);
}

void BM_load_vs_read(benchmark::State& state) {
    const std::string path = savedChart(benchpicture::scratchFolder("load"));
    benchloop::timeAgainst(
        state, [&] { readWhole(path); },
        [&] {
            io::LoadedChart loaded = io::readChartFile(path);
            benchmark::DoNotOptimize(loaded.document.picture.bitmap.pixels());
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

// Against readFromOffset with the offset of the pixels in the file: the
// kernel's copy of the same bytes to the same alignment, like for like.
void BM_load_vs_read_same_alignment(benchmark::State& state) {
    const std::string path = savedChart(benchpicture::scratchFolder("load-aligned"));
    const size_t pixelsAt = std::filesystem::file_size(path) - size_t{3840} * 2160 * 4;
    benchloop::timeAgainst(
        state, [&] { readFromOffset(path, pixelsAt); },
        [&] {
            io::LoadedChart loaded = io::readChartFile(path);
            benchmark::DoNotOptimize(loaded.document.picture.bitmap.pixels());
        });
    state.SetLabel("pixels at file offset " + std::to_string(pixelsAt));
}

void BM_save_vs_write(benchmark::State& state) {
    const bool flush = state.range(0) != 0;
    const auto folder = benchpicture::scratchFolder(flush ? "save-flushed" : "save");
    const std::string source = savedChart(folder), target = (folder / "save.chart").string();
    baselineFile() = (folder / "write.chart").string();
    const std::vector<char> bytes = bytesOf(source);
    benchloop::timeAgainst(
        state,
        [&] {
            writeOnce(baselineFile(), bytes);
            if (flush) flushToDisk(baselineFile());
        },
        [&] {
            io::writeChartFile(target, uhdChart());
            if (flush) flushToDisk(target);
        },
        nullptr, removeUntimed);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(target)));
    state.SetLabel(std::string("against one write of the same bytes into a new file, ") +
                   (flush ? "flushed to disk" : "no flush"));
}

}  // namespace

BENCHMARK(BM_load_vs_read)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_load_vs_read_same_alignment)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_save_vs_write)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
