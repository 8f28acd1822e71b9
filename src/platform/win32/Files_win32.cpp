// win32 backend: openFileHandle, fullPath, replaceFile, isReadOnlyFile,
// accessDeniedText, removeFile, linkFile, fileSize, createDirectories. Files
// are opened without sharing, so a second open of a file held open fails
// with the system's sharing-violation text.
#include <windows.h>

#include <algorithm>

#include "platform/File.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Carries out file operations through the wide Win32 calls: paths are widened on entry, and
// fullPath narrows its result again. openFileHandle hands out a Win32File, which owns its handle
// and moves data in chunks; the other functions work on paths and keep no state between calls.
// Failures reach the caller in different ways: an error text beside a null pointer from
// openFileHandle, an exception from replaceFile, and a false, empty or silent result elsewhere.
constexpr DWORD kLargestTransfer = 1u << 30;

// The system has no scattered transfer for buffered files: see
// BlockedFileHandle.
class Win32File : public BlockedFileHandle {
public:
    explicit Win32File(win32::UniqueFile handle) : handle_(std::move(handle)) {}

    size_t read(void* buffer, size_t count) override {
        auto* p = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            // ReadFile counts in a DWORD, so the count is cut to 1 GiB before the cast and the
            // cast loses nothing. A read of 2.5 GiB asks for 1, 1 and 0.5 GiB when each chunk is
            // filled.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, kLargestTransfer));
            DWORD got = 0;
            // The end of the file is a success with zero bytes, so got has to be tested too or the
            // loop would never finish. An error ends it the same way: the caller sees a count
            // below the one asked for.
            if (!ReadFile(handle_.get(), p + done, chunk, &got, nullptr) || got == 0) break;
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
                // The code is taken at once, because a later system call may replace it. Chunks
                // written before the failure stay in the file.
                diskWasFull_ = win32::isDiskFullError(GetLastError());
                return false;
            }
            done += written;
        }
        return true;
    }

    bool diskWasFull() const override { return diskWasFull_; }

    uint64_t size() override {
        LARGE_INTEGER size{};
        // Zero stands for a failed query as well as for an empty file.
        return GetFileSizeEx(handle_.get(), &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }

private:
    win32::UniqueFile handle_;
    bool diskWasFull_ = false;
};

bool isDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring fullPathW(const std::wstring& path) {
    if (path.empty()) return path;
    // Without a buffer the call returns the length with the terminating null, the second call the
    // length without it: 5 and then 4 for "C:\a". Should the result have grown in between, n >=
    // needed catches it and the path comes back unchanged.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD n = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

// Works from the outermost missing folder inwards: for "C:\a\b" it first calls itself with "C:\a",
// whose parent "C:" is skipped, then makes "C:\a" and last "C:\a\b".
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
    // What counts is that the folder is there, not that this call made it: one created by another
    // process meanwhile is a success, a file of that name is not.
    return isDirectory(path);
}

}  // namespace

std::unique_ptr<FileHandle> openFileHandle(const std::string& path, FileMode mode, std::string& systemError) {
    const std::wstring wide = win32::widen(path);
    const bool reading = mode == FileMode::Read;
    // CREATE_ALWAYS empties an existing file as soon as it is opened for writing, before the first
    // write.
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
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, and so ends in the exception.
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
        // An existing newName is not replaced, and both names must lie on one volume; otherwise
        // the call fails.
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
        // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32.
        // High 1 and low 5 give 4294967301.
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
    // Trailing separators would leave an empty last name. The limit of 3 keeps the root: "C:\a\"
    // becomes "C:\a", but "C:\" stays.
    std::wstring full = fullPathW(win32::widen(path));
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return createDirectoriesW(full);
}

}  // namespace platform
