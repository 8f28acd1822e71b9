#pragma once
// Files opened without sharing, with the messages of the form library's file
// streams. Paths are UTF-8.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parts of memory that one read fills or one write takes, in their order.
struct ReadPart {
    void* data;
    size_t size;
};

// A scattered read done part by part with read(data, size), stopping at the
// first part that comes short: what every reader without a native one does.
template <typename Read>
size_t readPartByPart(const ReadPart* parts, size_t count, Read&& read) {
    size_t done = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t got = read(parts[i].data, parts[i].size);
        done += got;
        if (got < parts[i].size) break;
    }
    return done;
}
struct WritePart {
    const void* data;
    size_t size;
};

class FileHandle {  // backend
public:
    virtual ~FileHandle() = default;
    virtual size_t read(void* buffer, size_t count) = 0;         // bytes read; fewer only at the end
    virtual bool write(const void* buffer, size_t count) = 0;  // false: failed
    // Whether the write that failed last found the disk (or the user's
    // quota on it) full.
    virtual bool diskWasFull() const { return false; }
    virtual uint64_t size() = 0;
    // As one read or write of the parts laid end to end, where the system
    // can move bytes straight between the file and scattered memory (rows
    // of a bitmap stored the other way up). These defaults take the parts
    // one by one.
    virtual size_t readScattered(const ReadPart* parts, size_t count);
    virtual bool writeGathered(const WritePart* parts, size_t count);
    // Moves to offset from the start of the file; false where it failed or
    // the handle has no seek (the default).
    virtual bool seek(uint64_t offset);
};

// A handle whose system has no scattered transfer for buffered files, where
// a call per small part costs more than a copy in the cache: small parts go
// through one block in turn, a large part straight to or from its memory.
// Under Wine this also beats a read straight into the rows of a new bitmap
// by far (a 4K chart: 0.8 against 1.2 times a read of the whole file),
// since a read into memory not yet touched costs more there than the
// faults of a copy into it.
class BlockedFileHandle : public FileHandle {
public:
    size_t readScattered(const ReadPart* parts, size_t count) override;
    bool writeGathered(const WritePart* parts, size_t count) override;

private:
    static constexpr size_t kBlock = 1 << 20;
    std::vector<char> block_;  // kept: new memory for each transfer would fault in anew
};

enum class FileMode { Read, Create };

// Backend: opens or creates (truncating) the file without sharing. On
// failure returns null and sets systemError to the system's text for it.
std::unique_ptr<FileHandle> openFileHandle(const std::string& path, FileMode mode, std::string& systemError);

// Backend: the absolute form of a path, as error messages show it.
std::string fullPath(const std::string& path);

// "Cannot create file "<full path>". <reason>": a file that cannot be
// created, truncated or take another's place. reason is the system's text.
FileError cannotCreateFile(const std::string& path, const std::string& reason);
// "There is not enough space on the disk to save "<full path>".": a write
// of the file that failed for want of room.
FileError diskFullWhileSaving(const std::string& path);

class File {
public:
    // Throw FileError: "Cannot open file "%s". %s" / "Cannot create file "%s". %s".
    static File openForReading(const std::string& path);
    static File create(const std::string& path);

    File(File&&) noexcept = default;
    File& operator=(File&&) noexcept = default;

    size_t read(void* buffer, size_t count) { return handle_->read(buffer, count); }
    size_t readScattered(const ReadPart* parts, size_t count) { return handle_->readScattered(parts, count); }
    bool seek(uint64_t offset) { return handle_->seek(offset); }
    void readExactly(void* buffer, size_t count);        // FileError "Stream read error"
    void write(const void* buffer, size_t count);        // FileError "Stream write error"
    uint64_t size() { return handle_->size(); }
    void close() { handle_.reset(); }

private:
    explicit File(std::unique_ptr<FileHandle> h) : handle_(std::move(h)) {}
    std::unique_ptr<FileHandle> handle_;
};

// Backend. Replaces target by source in one step (same folder); throws FileError.
void replaceFile(const std::string& source, const std::string& target);
// Backend: path names an existing file (not a folder) marked read-only.
bool isReadOnlyFile(const std::string& path);
// Backend: the system's text for a refused access ("Access is denied.").
std::string accessDeniedText();
void removeFile(const std::string& path) noexcept;
// Backend: gives an existing file a second name (a hard link) in its folder,
// where either name could be removed at once; false where it gets none (no
// such file, the name taken, a file system without links, a file held open
// against its removal, which would keep the second name too).
bool linkFile(const std::string& existing, const std::string& newName) noexcept;
// Backend: the size of an existing file; none for a folder or no file.
std::optional<uint64_t> fileSize(const std::string& path) noexcept;
// Creates the folder and its missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

}  // namespace platform
