#include "io/SafeSave.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "io/LaterRemoval.h"

namespace io {

namespace {

// Gathers small writes (fields, rows) into large ones.
class FileHandleSink : public ByteSink {
public:
    FileHandleSink(platform::FileHandle& handle, const std::string& target) : handle_(handle), target_(target) {
        buffer_.reserve(kBufferSize);
    }
    // A long run gains nothing from the buffer: it goes straight from its
    // memory to the file.
    void write(const void* data, size_t count) override {
        const auto* p = static_cast<const uint8_t*>(data);
        if (count >= kStraightRun) {
            flush();
            put(p, count);
            return;
        }
        if (buffer_.size() + count > kBufferSize) flush();
        buffer_.insert(buffer_.end(), p, p + count);
    }
    // Large runs go straight from their memory to the file.
    void writeGathered(const platform::WritePart* parts, size_t count) override {
        size_t total = 0;
        for (size_t i = 0; i < count; ++i) total += parts[i].size;
        if (total < kBufferSize) {
            ByteSink::writeGathered(parts, count);
            return;
        }
        flush();
        if (!handle_.writeGathered(parts, count)) throw writeFailure();
    }
    void flush() {
        put(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr size_t kBufferSize = 1 << 20;
    static constexpr size_t kStraightRun = 64 << 10;
    void put(const uint8_t* p, size_t count) {
        if (count && !handle_.write(p, count)) throw writeFailure();
    }
    // A full disk is something the user can mend, and is named so.
    platform::FileError writeFailure() const {
        return handle_.diskWasFull() ? platform::diskFullWhileSaving(target_) : platform::FileError("Stream write error");
    }
    platform::FileHandle& handle_;
    const std::string& target_;
    std::vector<uint8_t> buffer_;
};

// Removes the temporary file unless it has become the target.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!committed_) platform::removeFile(path_);
    }
    const std::string& path() const { return path_; }
    void commit() { committed_ = true; }

private:
    std::string path_;
    bool committed_ = false;
};

// A name beside the target that no earlier save left behind by chance.
std::string temporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%llx%x.tmp", ticks & 0xFFFFFFFFFFull, counter++);
    return target + suffix;
}

// Dropping a large file's last name is slow: the system frees all its pages,
// and first waits for those still being written to disk (a save shortly
// before has started that). While the old file keeps a second name, taking
// its place is quick, and the second name is dropped off the caller's path.
// On the win32 backend under Wine a 4K chart's save takes about as long as
// a copy of the file with this, 1.2 to 1.7 times as long without.
class OldFileAside {
public:
    explicit OldFileAside(const std::string& target) {
        const std::optional<uint64_t> size = platform::fileSize(target);
        if (!size || *size < kWorthSettingAside) return;
        std::string name = temporaryNameFor(target);
        if (platform::linkFile(target, name)) path_ = std::move(name);
    }
    OldFileAside(const OldFileAside&) = delete;
    OldFileAside& operator=(const OldFileAside&) = delete;
    // Unless replaced, the old file still has its own name: this one goes
    // at once, and quickly.
    ~OldFileAside() {
        if (!path_.empty()) platform::removeFile(path_);
    }
    void dropLater() {
        if (!path_.empty()) removeLater(path_);
        path_.clear();
    }

private:
    // Below this, dropping the name costs less than handing it over.
    static constexpr uint64_t kWorthSettingAside = 1 << 20;
    std::string path_;
};

}  // namespace

void saveFileSafely(const std::string& target, const std::function<void(ByteSink&)>& produce) {
    // Windows refuses to replace a read-only file, but not every system we
    // run on does (Wine's MoveFileEx replaces it): refuse it ourselves.
    if (platform::isReadOnlyFile(target))
        throw platform::FileError("Cannot create file \"" + platform::fullPath(target) + "\". " +
                                  platform::accessDeniedText());
    TemporaryFile temporary(temporaryNameFor(target));
    {
        std::string systemError;
        auto handle = platform::openFileHandle(temporary.path(), platform::FileMode::Create, systemError);
        if (!handle) throw platform::cannotCreateFile(target, systemError);
        FileHandleSink sink(*handle, target);
        produce(sink);
        sink.flush();
    }  // closed before it takes the target's place
    OldFileAside old(target);
    platform::replaceFile(temporary.path(), target);
    temporary.commit();
    old.dropLater();
}

}  // namespace io
