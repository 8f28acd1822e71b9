/*
 * Gives tests a reset desktop, a throwaway folder and raw access to file bytes. A fixture derived
 * from IoTest resets the headless desktop before each test body. A TempFolder exists on disk as
 * long as its object does, and the paths from its file() go to readBytes and writeBytes. Bytes
 * builds binary content through chained calls, and its v can be passed on as file content.
 */
#pragma once
// Shared by the io tests: a private temporary folder and whole-file access.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/headless/HeadlessDesktop.h"

namespace iotest {

// The label font of a new chart at 96 pixels per inch: Tahoma, 12 points,
// the window text colour, the system's charset, no style, defaults elsewhere.
inline platform::Font tahoma12() {
    platform::Font f;
    f.Name = "Tahoma";
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels.
    f.Height = -16;
    return f;
}

class TempFolder {
public:
    TempFolder() {
        // Shared by all folders of the process, so that two made within the same clock tick still
        // get different names.
        static std::atomic<int> counter{0};
        const char* base = std::getenv("VELMORA_TEST_TMP");
        // An empty variable counts as unset.
        std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = root / ("io-" + std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    // Lists direct children only, in no particular order; sort before comparing more than one
    // name.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    // Opening at the end makes tellg() the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened reads as empty, so callers cannot tell the two apart.
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian building of fixtures.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint8_t b) { v.push_back(b); return *this; }
    // The wider writers split into halves, low half first: u32(0x11223344) appends 44 33 22 11.
    Bytes& u16(uint16_t x) { return u8(x & 0xFF).u8(x >> 8); }
    Bytes& u32(uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
    Bytes& i32(int32_t x) { return u32(static_cast<uint32_t>(x)); }
    Bytes& str(const std::string& s) { v.insert(v.end(), s.begin(), s.end()); return *this; }
    // The length prefix is one byte, so s may hold at most 255 bytes.
    Bytes& shortStr(const std::string& s) { return u8(static_cast<uint8_t>(s.size())).str(s); }
    Bytes& raw(const std::vector<uint8_t>& b) { v.insert(v.end(), b.begin(), b.end()); return *this; }
    Bytes& zeros(size_t n) { v.insert(v.end(), n, 0); return *this; }
};

class IoTest : public ::testing::Test {
protected:
    void SetUp() override { headless::resetDesktop(); }
};

}  // namespace iotest
