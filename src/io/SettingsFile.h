#pragma once
// The user's settings: a small key=value text file (one setting a line)
// that each feature reads its own keys from.
//
//   [Velmora]
//   Hotkey=Ctrl+Alt+Shift+V
//
// The file is read line by line: a line that cannot be taken (no "=", a key
// with a blank, bytes that are not UTF-8, a NUL, a line over
// kSettingsLineLimit) is passed over, and the others count. The file may be
// UTF-8 (with or without its BOM) or UTF-16 with its BOM. A write changes
// only the lines of the keys it sets and keeps every other byte as it was,
// in the file's own encoding; a key new to the file is added at its end.
// A missing or unreadable file means the defaults: it is not worth a
// message.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace io {

class Settings {
public:
    // A key given twice has its last value, and a change goes there.
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    // Every key once, where it first stands, with its value.
    std::vector<std::pair<std::string, std::string>> entries() const;
    bool operator==(const Settings& other) const { return entries() == other.entries(); }

    // False for a UTF-16 file that ends in half a unit: a line added after
    // it could not be read.
    bool canTakeLines() const;

private:
    friend Settings parseSettings(const std::string& bytes);
    friend std::string formatSettings(const Settings& settings);
    enum class Encoding { utf8, utf16le, utf16be };
    struct Line {
        std::string bytes;  // as in the file, the line break included
        std::optional<std::pair<std::string, std::string>> setting;  // key and value, when taken
    };
    std::string encoded(const std::string& utf8) const;
    Line* lastLineOf(const std::string& key);
    const Line* lastLineOf(const std::string& key) const;

    Encoding encoding_ = Encoding::utf8;
    std::string byteOrderMark_;
    std::vector<Line> lines_;
};

// A line longer than this (in UTF-8, without its break) is passed over.
inline constexpr size_t kSettingsLineLimit = 64 * 1024;
// A larger file is not read, and not written over either.
inline constexpr size_t kSettingsFileLimit = 4 * 1024 * 1024;

// The settings in a file's bytes, and those bytes with the changes made
// since.
Settings parseSettings(const std::string& bytes);
std::string formatSettings(const Settings& settings);

Settings readSettingsFile(const std::string& path);
// Creates the folder when missing and replaces the file only once the new
// one is complete; throws as saveFileSafely does.
void writeSettingsFile(const std::string& path, const Settings& settings);

// The one way the program changes the file: these keys take these values,
// in this order, in what the file holds now, and every other line stays as it is. A file that
// exists but cannot be read (too large, held by another program, UTF-16 cut
// within a unit) is left alone.
void updateSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& changes);

}  // namespace io
