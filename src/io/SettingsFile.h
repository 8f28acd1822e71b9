#pragma once
// The user's settings: a small key=value text file (UTF-8, one setting a
// line) that each feature reads its own keys from. Keys this program does
// not know are kept when it writes the file again.
//
//   [Velmora]
//   Hotkey=Ctrl+Alt+Shift+V
//
// A missing, unreadable or damaged file means the defaults: it is not worth
// a message, and the next change writes a whole new file.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace io {

class Settings {
public:
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);  // keeps the key's place
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    bool operator==(const Settings&) const = default;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Larger files are taken as damaged.
inline constexpr size_t kSettingsFileLimit = 64 * 1024;

// Empty settings unless every line is blank, a comment (";" or "#"), a
// section header or key=value with a key of letters, digits, ".", "-" and
// "_", and the text is valid UTF-8 without NUL bytes. A key given twice
// takes its last value.
Settings parseSettings(const std::string& text);
std::string formatSettings(const Settings& settings);

Settings readSettingsFile(const std::string& path);
// Creates the folder when missing and replaces the file only once the new
// one is complete; throws as saveFileSafely does.
void writeSettingsFile(const std::string& path, const Settings& settings);

}  // namespace io
