// win32 backend: openFileHandle, fullPath, replaceFile, isReadOnlyFile,
// accessDeniedText, removeFile, linkFile, fileSize, createDirectories. Files
// are opened without sharing, so a second open of a file held open fails
// with the system's sharing-violation text.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

constexpr DWORD kLargestTransfer = 1u << 30;

class Win32File : public FileHandle {
public:
    explicit Win32File(win32::UniqueFile handle) : handle_(std::move(handle)) {}

    size_t read(void* buffer, size_t count) override {
        auto* p = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, kLargestTransfer));
            DWORD got = 0;
            if (!ReadFile(handle_.get(), p + done, chunk, &got, nullptr) || got == 0) break;
            done += got;
        }
        return done;
    }

    // A read with its offset in an OVERLAPPED: on a handle opened for
    // synchronous use the system makes several threads' reads one after
    // the other, each whole, and moves the file pointer (hence the seek).
    bool readsAtOffsets() const override { return true; }
    size_t readAt(uint64_t offset, void* buffer, size_t count) override {
        auto* p = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const uint64_t at = offset + done;
            OVERLAPPED place{};
            place.Offset = static_cast<DWORD>(at);
            place.OffsetHigh = static_cast<DWORD>(at >> 32);
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, kLargestTransfer));
            DWORD got = 0;
            if (!ReadFile(handle_.get(), p + done, chunk, &got, &place) || got == 0) break;
            done += got;
        }
        return done;
    }
    bool seek(uint64_t offset) override {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(handle_.get(), to, nullptr, FILE_BEGIN) != 0;
    }

    bool write(const void* buffer, size_t count) override {
        const auto* p = static_cast<const char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, kLargestTransfer));
            DWORD written = 0;
            if (!WriteFile(handle_.get(), p + done, chunk, &written, nullptr) || written == 0) {
                diskWasFull_ = win32::isDiskFullError(GetLastError());
                return false;
            }
            done += written;
        }
        return true;
    }

    // The system has no scattered transfer for buffered files, and a call
    // per small part costs more than a copy in the cache: small parts go
    // through one block in turn. Under Wine this also beats ReadFile
    // straight into the rows of a new bitmap by far (a 4K chart: 0.8 against
    // 1.2 times a ReadFile of the file), since a read into memory not yet
    // touched costs more there than the faults of a copy into it.
    size_t readScattered(const ReadPart* parts, size_t count) override {
        size_t done = 0;
        for (size_t i = 0; i < count;) {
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
            for (; i < last && from < got; ++i) {
                const size_t n = std::min(parts[i].size, got - from);
                std::memcpy(parts[i].data, block_.data() + from, n);
                from += n;
                if (n < parts[i].size) return done + from;
            }
            done += got;
            if (got < block) return done;
        }
        return done;
    }
    bool writeGathered(const WritePart* parts, size_t count) override {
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
            if (!write(block_.data(), block)) return false;
        }
        return true;
    }

    bool diskWasFull() const override { return diskWasFull_; }

    uint64_t size() override {
        LARGE_INTEGER size{};
        return GetFileSizeEx(handle_.get(), &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    win32::UniqueFile handle_;
    std::vector<char> block_;
    bool diskWasFull_ = false;
};

bool isDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring fullPathW(const std::wstring& path) {
    if (path.empty()) return path;
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD n = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

bool createDirectoriesW(const std::wstring& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0) {
        std::wstring parent = path.substr(0, slash);
        // "C:" and a UNC server name are no folders to create.
        if (!(parent.size() == 2 && parent[1] == L':') && parent.find_first_not_of(L"\\/") != std::wstring::npos)
            createDirectoriesW(parent);
    }
    CreateDirectoryW(path.c_str(), nullptr);
    return isDirectory(path);
}

}  // namespace

std::unique_ptr<FileHandle> openFileHandle(const std::string& path, FileMode mode, std::string& systemError) {
    const std::wstring wide = win32::widen(path);
    const bool reading = mode == FileMode::Read;
    win32::UniqueFile handle(CreateFileW(wide.c_str(), reading ? GENERIC_READ : GENERIC_WRITE, 0, nullptr,
                                         reading ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        systemError = win32::systemErrorText(GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32File>(std::move(handle));
}

std::string fullPath(const std::string& path) { return win32::narrow(fullPathW(win32::widen(path))); }

void replaceFile(const std::string& source, const std::string& target) {
    if (!MoveFileExW(win32::widen(source).c_str(), win32::widen(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        throw cannotCreateFile(target, win32::systemErrorText(code));
    }
}

bool linkFile(const std::string& existing, const std::string& newName) noexcept {
    try {
        const std::wstring from = win32::widen(existing);
        // Sharing holds for the file, whatever its name: where another
        // handle refuses removal, neither name could be removed. Held while
        // linking, this handle keeps such a handle from coming in between.
        const win32::UniqueFile removable(CreateFileW(from.c_str(), DELETE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!removable) return false;
        return CreateHardLinkW(win32::widen(newName).c_str(), from.c_str(), nullptr) != 0;
    } catch (...) {
        return false;  // no memory for the paths
    }
}

std::optional<uint64_t> fileSize(const std::string& path) noexcept {
    try {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(win32::widen(path).c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::nullopt;
        return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    } catch (...) {
        return std::nullopt;
    }
}

bool isReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string accessDeniedText() { return win32::systemErrorText(ERROR_ACCESS_DENIED); }

void removeFile(const std::string& path) noexcept {
    try {
        DeleteFileW(win32::widen(path).c_str());
    } catch (...) {
        // Nothing to remove then.
    }
}

bool createDirectories(const std::string& path) {
    std::wstring full = fullPathW(win32::widen(path));
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return createDirectoriesW(full);
}

}  // namespace platform
