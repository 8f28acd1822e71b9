// headless backend: real POSIX files, with another process's exclusive
// handle simulated through Desktop::lockedPaths, and the code page 1252.
// A file without its owner's write permission stands for a read-only one;
// replaceFile replaces it all the same, as rename() and Wine's MoveFileEx do.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/File.h"
#include "platform/Strings.h"
#include "platform/headless/HeadlessDesktop.h"

namespace platform {

namespace {

const char* const kSharingViolation = "The process cannot access the file because it is being used by another process.";

// Scattered transfers go through one block, as the win32 backend's do.
class PosixFile : public BlockedFileHandle {
public:
    PosixFile(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) { headless::desktop().lockedPaths.insert(path_); }
    ~PosixFile() override {
        std::fclose(f_);
        headless::desktop().lockedPaths.erase(path_);
    }
    size_t read(void* buffer, size_t count) override { return std::fread(buffer, 1, count, f_); }

    bool seek(uint64_t offset) override {
#ifdef _WIN32
        return _fseeki64(f_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
        return fseeko(f_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    }
    bool write(const void* buffer, size_t count) override {
        if (headless::desktop().diskFull) return failFull();
        return std::fwrite(buffer, 1, count, f_) == count || failed();
    }
    bool diskWasFull() const override { return diskWasFull_; }
    uint64_t size() override {
        const long pos = std::ftell(f_);
        std::fseek(f_, 0, SEEK_END);
        const long end = std::ftell(f_);
        std::fseek(f_, pos, SEEK_SET);
        return end < 0 ? 0 : static_cast<uint64_t>(end);
    }

private:
    bool failFull() {
        diskWasFull_ = true;
        return false;
    }
    bool failed() {
#ifdef EDQUOT
        diskWasFull_ = errno == ENOSPC || errno == EDQUOT;
#else
        diskWasFull_ = errno == ENOSPC;
#endif
        return false;
    }
    std::FILE* f_;
    std::string path_;
    bool diskWasFull_ = false;
};

// Paths come in the program's Windows form; here '\' is a delimiter too.
std::string posixPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string errnoText(int e) {
    switch (e) {
        case ENOENT: return "The system cannot find the file specified.";
        case EACCES: return "Access is denied.";
        default: return std::strerror(e);
    }
}

}  // namespace

std::unique_ptr<FileHandle> openFileHandle(const std::string& windowsPath, FileMode mode, std::string& systemError) {
    const std::string path = posixPath(windowsPath);
    const std::string full = fullPath(path);
    if (headless::desktop().lockedPaths.count(full)) {
        systemError = kSharingViolation;
        return nullptr;
    }
    if (path.empty()) {
        systemError = "The system cannot find the path specified.";
        return nullptr;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        systemError = "Access is denied.";
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), mode == FileMode::Read ? "rb" : "wb");
    if (!f) {
        const int e = errno;
        systemError = (e == ENOENT && mode == FileMode::Create) ? "The system cannot find the path specified."
                                                                 : errnoText(e);
        return nullptr;
    }
    return std::make_unique<PosixFile>(f, full);
}

std::string fullPath(const std::string& windowsPath) {
    // A path with a drive is a Windows one's absolute form already; a system
    // without drives has nothing to resolve it against.
    const bool drive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(windowsPath[0]));
    if (drive && !std::filesystem::path(windowsPath).is_absolute()) return windowsPath;
    const std::string path = posixPath(windowsPath);
    if (path.empty()) return path;
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

void replaceFile(const std::string& source, const std::string& target) {
    if (headless::desktop().lockedPaths.count(fullPath(target)))
        throw cannotCreateFile(target, kSharingViolation);
    std::error_code ec;  // replaces an existing target on every system, unlike rename()
    std::filesystem::rename(posixPath(source), posixPath(target), ec);
    if (ec) throw cannotCreateFile(target, errnoText(ec.default_error_condition().value()));
}

bool isReadOnlyFile(const std::string& windowsPath) {
    std::error_code ec;
    const auto status = std::filesystem::status(posixPath(windowsPath), ec);
    return !ec && std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

std::string accessDeniedText() { return errnoText(EACCES); }

void removeFile(const std::string& path) noexcept { std::remove(posixPath(path).c_str()); }

bool linkFile(const std::string& existing, const std::string& newName) noexcept {
    try {
        if (headless::desktop().lockedPaths.count(fullPath(existing))) return false;
        std::error_code ec;
        std::filesystem::create_hard_link(posixPath(existing), posixPath(newName), ec);
        return !ec;
    } catch (...) {
        return false;  // no memory for the paths
    }
}

std::optional<uint64_t> fileSize(const std::string& path) noexcept {
    try {
        std::error_code ec;  // a folder or nothing is an error too
        const uintmax_t size = std::filesystem::file_size(posixPath(path), ec);
        return ec ? std::nullopt : std::optional<uint64_t>(size);
    } catch (...) {
        return std::nullopt;
    }
}

bool createDirectories(const std::string& windowsPath) {
    const std::string path = posixPath(windowsPath);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

// Code page 1252: 0x80-0x9F map to these; unassigned ones to themselves as
// the system does (U+0081, ...).
namespace {
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

std::string ansiToUtf8(const std::string& ansi) {
    std::u16string u;
    for (unsigned char c : ansi) u += (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
    return utf16ToUtf8(u);
}

namespace {
// The byte of c in code page 1252, if it has one.
std::optional<char> cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
    return std::nullopt;
}
}  // namespace

// No best fit here: whatever has no byte of its own becomes '?'.
std::string utf8ToAnsi(const std::string& utf8) {
    std::string out;
    for (char16_t c : utf8ToUtf16(utf8)) out += cp1252Byte(c).value_or('?');
    return out;
}

std::optional<std::string> utf8ToAnsiExactly(const std::string& utf8) {
    std::string out;
    for (char16_t c : utf8ToUtf16(utf8)) {
        const std::optional<char> b = cp1252Byte(c);
        if (!b) return std::nullopt;
        out += *b;
    }
    return out;
}

}  // namespace platform
