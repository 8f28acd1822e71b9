/*
 * Moves lists of memory parts through a handle's plain read and write, and turns failed opens,
 * short exact reads and failed writes into FileError. File owns the handle that openFileHandle
 * returns and forwards to it. The base handle takes parts singly, while BlockedFileHandle gathers
 * neighbouring ones in a buffer it keeps. Both report a shortfall by count or false and leave
 * throwing to the caller.
 */
#include "platform/File.h"

#include <algorithm>
#include <cstring>

namespace platform {

FileError cannotCreateFile(const std::string& path, const std::string& reason) {
    return FileError("Cannot create file \"" + fullPath(path) + "\". " + reason);
}

FileError diskFullWhileSaving(const std::string& path) {
    return FileError("There is not enough space on the disk to save \"" + fullPath(path) + "\".");
}

size_t FileHandle::readScattered(const ReadPart* parts, size_t count) {
    return readPartByPart(parts, count, [this](void* data, size_t size) { return read(data, size); });
}

bool FileHandle::writeGathered(const WritePart* parts, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (parts[i].size && !write(parts[i].data, parts[i].size)) return false;
    return true;
}

bool FileHandle::seek(uint64_t) { return false; }

size_t BlockedFileHandle::readScattered(const ReadPart* parts, size_t count) {
    size_t done = 0;
    for (size_t i = 0; i < count;) {
        // Takes as many whole parts from i on as fit in kBlock together: 600, 300 and 200 KiB give
        // a block of the first two, since 1100 exceeds 1024. last stays at i only when part i
        // alone is larger than kBlock.
        size_t block = 0, last = i;
        while (last < count && block + parts[last].size <= kBlock) block += parts[last++].size;
        if (last == i) {  // a large part: straight into it
            const size_t got = read(parts[i].data, parts[i].size);
            done += got;
            if (got < parts[i].size) return done;
            ++i;
            continue;
        }
        block_.resize(kBlock);
        const size_t got = read(block_.data(), block);
        size_t from = 0;
        // Hands out just the bytes that arrived: for parts of 4 and 6 bytes and got 7, the second
        // receives 3 and the result is done + 7.
        for (; i < last && from < got; ++i) {
            const size_t n = std::min(parts[i].size, got - from);
            std::memcpy(parts[i].data, block_.data() + from, n);
            from += n;
            if (n < parts[i].size) return done + from;
        }
        done += got;
        // Catches a short read that ended exactly between two parts, which the loop above leaves
        // without returning.
        if (got < block) return done;
    }
    return done;
}

bool BlockedFileHandle::writeGathered(const WritePart* parts, size_t count) {
    for (size_t i = 0; i < count;) {
        size_t block = 0, last = i;
        while (last < count && block + parts[last].size <= kBlock) block += parts[last++].size;
        if (last == i) {
            if (!write(parts[i].data, parts[i].size)) return false;
            ++i;
            continue;
        }
        block_.resize(kBlock);
        size_t at = 0;
        for (; i < last; ++i) {
            std::memcpy(block_.data() + at, parts[i].data, parts[i].size);
            at += parts[i].size;
        }
        // Blocks written before a failure stay written, so false doesn't mean the file is
        // unchanged.
        if (!write(block_.data(), block)) return false;
    }
    return true;
}

File File::openForReading(const std::string& path) {
    std::string systemError;
    auto h = openFileHandle(path, FileMode::Read, systemError);
    if (!h) throw FileError("Cannot open file \"" + fullPath(path) + "\". " + systemError);
    return File(std::move(h));
}

File File::create(const std::string& path) {
    std::string systemError;
    auto h = openFileHandle(path, FileMode::Create, systemError);
    if (!h) throw cannotCreateFile(path, systemError);
    return File(std::move(h));
}

void File::readExactly(void* buffer, size_t count) {
    if (read(buffer, count) != count) throw FileError("Stream read error");
}

void File::write(const void* buffer, size_t count) {
    if (count && !handle_->write(buffer, count)) throw FileError("Stream write error");
}

}  // namespace platform
