/*
 * Converts between key=value text and an ordered list of settings. Reading runs from the file
 * through a size check to parseSettings, which yields either the whole list or nothing, so one bad
 * line or a failed read ends as empty Settings. Writing builds the full text in memory from the
 * entries under one fixed header, then passes it to saveFileSafely as a single write; comments and
 * other headers are not carried over.
 */
#include "io/SettingsFile.h"

#include <algorithm>

#include "io/SafeSave.h"
#include "platform/File.h"

namespace io {

namespace {

constexpr const char* kSection = "[Velmora]";

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The lead byte's high bits give the sequence length: in 0xE2 0x82 0xAC the top four bits of the
// lead are 0xE, so n is 3 and two continuation bytes must follow.
bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 could only spell values that one byte already covers. The length test
        // keeps the loop below inside the string.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

// set never stores a key twice, so the first match is the only one.
std::optional<std::string> Settings::get(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return std::nullopt;
}

void Settings::set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = value;
            return;
        }
    entries_.emplace_back(key, value);
}

Settings parseSettings(const std::string& raw) {
    std::string text = raw;
    // Left in place, the mark would hide the "[" of a first header, and that line, having no "=",
    // would void the whole text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text.size() > kSettingsFileLimit || text.find('\0') != std::string::npos || !isValidUtf8(text)) return {};
    Settings settings;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') continue;
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return {};
        const std::string key = trimmed(line.substr(0, equals));
        if (key.empty() || !std::all_of(key.begin(), key.end(), isKeyCharacter)) return {};
        settings.set(key, trimmed(line.substr(equals + 1)));
    }
    return settings;
}

std::string formatSettings(const Settings& settings) {
    std::string text = std::string(kSection) + "\r\n";
    for (const auto& [key, value] : settings.entries()) text += key + "=" + value + "\r\n";
    return text;
}

Settings readSettingsFile(const std::string& path) {
    try {
        platform::File file = platform::File::openForReading(path);
        const uint64_t size = file.size();
        if (size > kSettingsFileLimit) return {};
        std::string text(static_cast<size_t>(size), '\0');
        file.readExactly(text.data(), text.size());
        return parseSettings(text);
    } catch (const std::exception&) {
        return {};
    }
}

void writeSettingsFile(const std::string& path, const Settings& settings) {
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos) platform::createDirectories(path.substr(0, slash));
    const std::string text = formatSettings(settings);
    // The lambda may hold text by reference because saveFileSafely calls it before returning.
    saveFileSafely(path, [&](ByteSink& sink) { sink.write(text.data(), text.size()); });
}

}  // namespace io
