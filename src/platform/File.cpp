#include "platform/File.h"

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

size_t FileHandle::readAt(uint64_t, void*, size_t) { return 0; }

bool FileHandle::seek(uint64_t) { return false; }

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
