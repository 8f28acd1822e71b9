/*
 * Reads, changes and writes back a key=value text file without disturbing what it does not change.
 * parseSettings cuts the bytes into lines and keeps each one raw, next to the key and value found
 * in it; set() rewrites or appends raw lines, and formatSettings joins them again behind the byte
 * order mark. Keys and values are held as UTF-8 whatever the file's encoding, so encoded() stands
 * between them and the raw lines. An update goes through readIfReadable, then set(), then
 * saveFileSafely.
 */
#include "io/SettingsFile.h"

#include <algorithm>

#include "io/SafeSave.h"
#include "platform/File.h"

namespace io {

namespace {

constexpr const char* kSection = "[Velmora]";
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kUtf16LeBom = "\xFF\xFE";
constexpr const char* kUtf16BeBom = "\xFE\xFF";

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of a lead byte give the length of its sequence: E2 (1110 0010) starts three
        // bytes. A continuation byte in the lead's place gives 0 and is refused.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // C0 and C1 could only spell ASCII in two bytes. The length is tested before the loop
        // below, which reads s[i + k] unchecked.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// U+20AC takes the three-byte branch: E0 | 2, 80 | 2 and 80 | 2C give E2 82 AC.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 units as UTF-8; none for a lone surrogate or an odd byte.
std::optional<std::string> utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    if (bytes.size() % 2) return std::nullopt;
    auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? uint32_t(a << 8 | b) : uint32_t(b << 8 | a);
    };
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xDC00 && c < 0xE000) return std::nullopt;
        if (c >= 0xD800 && c < 0xDC00) {
            // The size is even, so a unit that starts within the bytes is whole.
            if (i + 2 >= bytes.size()) return std::nullopt;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Valid UTF-8 (our own texts) as UTF-16 units.
std::string utf8ToUtf16(const std::string& s, bool bigEndian) {
    std::string out;
    auto put = [&](uint32_t unit) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Too large for one unit: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
        // and whose lower ten, 0x200, give DE00.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return out;
}

// The key and value of one line (without its break), when it holds one.
std::optional<std::pair<std::string, std::string>> settingOf(const std::string& text) {
    if (text.find('\0') != std::string::npos || !isValidUtf8(text)) return std::nullopt;
    const std::string line = trimmed(text);
    if (line.empty() || line[0] == ';' || line[0] == '#') return std::nullopt;
    // Tested before the search for '=', so "[a=b]" is a section heading and not a setting.
    if (line.front() == '[' && line.back() == ']') return std::nullopt;
    // The first '=' divides, later ones belong to the value: " Path = a=b " gives "Path" and
    // "a=b". The value may be empty, the key may not.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string key = trimmed(line.substr(0, equals));
    if (key.empty() || !std::all_of(key.begin(), key.end(), isKeyCharacter)) return std::nullopt;
    return std::pair{std::move(key), trimmed(line.substr(equals + 1))};
}

std::string withoutBreak(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // A CR goes even without an LF after it, as in a file that ends between the two.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

// Raw lines are in the file's encoding, so a text passes through here before it is compared with
// their endings or added to them.
std::string Settings::encoded(const std::string& utf8) const {
    return encoding_ == Encoding::utf8 ? utf8 : utf8ToUtf16(utf8, encoding_ == Encoding::utf16be);
}

// get() and set() both search through here, so they agree on the line that counts when a key
// stands twice.
const Settings::Line* Settings::lastLineOf(const std::string& key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->setting && it->setting->first == key) return &*it;
    return nullptr;
}

Settings::Line* Settings::lastLineOf(const std::string& key) {
    // Casting const away is allowed because this overload runs on a Settings that is not const.
    return const_cast<Line*>(static_cast<const Settings*>(this)->lastLineOf(key));
}

std::optional<std::string> Settings::get(const std::string& key) const {
    const Line* line = lastLineOf(key);
    if (!line) return std::nullopt;
    return line->setting->second;
}

void Settings::set(const std::string& key, const std::string& value) {
    const std::string text = key + "=" + value;
    if (Line* line = lastLineOf(key)) {
        // The line keeps its own break (or none, at the end of the file).
        const std::string& bytes = line->bytes;
        const std::string lf = encoded("\n"), crlf = encoded("\r\n");
        // CRLF is tried first, since a line that ends in it ends in LF too. The ending is a copy,
        // because bytes refers to the string replaced next.
        const std::string ending = bytes.ends_with(crlf) ? crlf : bytes.ends_with(lf) ? lf : "";
        line->bytes = encoded(text) + ending;
        // Changed together with the bytes: get() answers from the setting, formatSettings writes
        // the bytes.
        line->setting->second = value;
        return;
    }
    // The section heading is added just where there are no lines at all; a file with other lines
    // is extended as it is.
    if (lines_.empty()) lines_.push_back({encoded(std::string(kSection) + "\r\n"), std::nullopt});
    std::string& last = lines_.back().bytes;
    // The new line must not run on from the last one: "A=1" gets a CRLF, while "A=1" with a lone
    // CR gets the LF that completes it.
    if (!last.ends_with(encoded("\n"))) last += encoded(last.ends_with(encoded("\r")) ? "\n" : "\r\n");
    lines_.push_back({encoded(text + "\r\n"), std::pair{key, value}});
}

std::vector<std::pair<std::string, std::string>> Settings::entries() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const Line& line : lines_) {
        if (!line.setting) continue;
        const std::string& key = line.setting->first;
        // A key is listed at its first line but valued from its last: A=1, B=2, A=3 gives A=3,
        // B=2. get() finds a value for certain, as this very line holds the key.
        if (std::none_of(all.begin(), all.end(), [&](const auto& e) { return e.first == key; }))
            all.emplace_back(key, *get(key));
    }
    return all;
}

bool Settings::canTakeLines() const {
    // The byte order mark and each whole unit take two bytes, so an odd total shows a unit cut in
    // half. Units added behind it would be read shifted by one byte.
    return encoding_ == Encoding::utf8 || formatSettings(*this).size() % 2 == 0;
}

Settings parseSettings(const std::string& bytes) {
    Settings settings;
    using Encoding = Settings::Encoding;
    if (bytes.starts_with(kUtf8Bom)) {
        settings.byteOrderMark_ = kUtf8Bom;
    } else if (bytes.starts_with(kUtf16LeBom)) {
        settings.byteOrderMark_ = kUtf16LeBom;
        settings.encoding_ = Encoding::utf16le;
    } else if (bytes.starts_with(kUtf16BeBom)) {
        settings.byteOrderMark_ = kUtf16BeBom;
        settings.encoding_ = Encoding::utf16be;
    }
    size_t at = settings.byteOrderMark_.size();
    const size_t unit = settings.encoding_ == Encoding::utf8 ? 1 : 2;
    // encoded() depends on encoding_, so the byte order mark has to be settled before this.
    const std::string lineFeed = settings.encoded("\n");
    // Stepping by whole units matters: in UTF-16LE, U+0A41 U+4200 is 41 0A 00 42, where the bytes
    // 0A 00 straddle two characters and are no line feed.
    while (at < bytes.size()) {
        // The next line feed on a unit's boundary; an odd last byte stays
        // with the last line (which it spoils).
        size_t end = at;
        while (end + unit <= bytes.size() && bytes.compare(end, unit, lineFeed) != 0) end += unit;
        end = end + unit <= bytes.size() ? end + unit : bytes.size();
        Settings::Line line{bytes.substr(at, end - at), std::nullopt};
        at = end;
        const std::optional<std::string> text = settings.encoding_ == Encoding::utf8
                                                    ? std::optional<std::string>(line.bytes)
                                                    : utf16ToUtf8(line.bytes, settings.encoding_ == Encoding::utf16be);
        if (text) {
            const std::string content = withoutBreak(*text);
            if (content.size() <= kSettingsLineLimit) line.setting = settingOf(content);
        }
        // A line is kept even without a setting, so comments, headings and undecodable lines come
        // back unchanged. The mark and the lines joined are exactly the bytes given, until set()
        // is called.
        settings.lines_.push_back(std::move(line));
    }
    return settings;
}

std::string formatSettings(const Settings& settings) {
    std::string text = settings.byteOrderMark_;
    for (const Settings::Line& line : settings.lines_) text += line.bytes;
    return text;
}

namespace {

// None for a file that exists but cannot be read whole: writing over it
// would lose what it holds.
std::optional<Settings> readIfReadable(const std::string& path) {
    if (!platform::fileSize(path)) return Settings{};  // no such file
    try {
        platform::File file = platform::File::openForReading(path);
        const uint64_t size = file.size();
        // Tested before memory for the text is allocated.
        if (size > kSettingsFileLimit) return std::nullopt;
        std::string text(static_cast<size_t>(size), '\0');
        file.readExactly(text.data(), text.size());
        return parseSettings(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// An unreadable file looks the same as an empty one here, which is why updateSettingsFile calls
// readIfReadable itself.
Settings readSettingsFile(const std::string& path) { return readIfReadable(path).value_or(Settings{}); }

void writeSettingsFile(const std::string& path, const Settings& settings) {
    const size_t slash = path.find_last_of("\\/");
    // The folder has to exist first, since saveFileSafely makes its temporary file beside the
    // target. A path without a slash names no folder to create.
    if (slash != std::string::npos) platform::createDirectories(path.substr(0, slash));
    const std::string text = formatSettings(settings);
    saveFileSafely(path, [&](ByteSink& sink) { sink.write(text.data(), text.size()); });
}

void updateSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& changes) {
    std::optional<Settings> settings = readIfReadable(path);
    // Gives up silently, so the caller does not learn that nothing was stored; a failure in the
    // write below does throw.
    if (!settings || !settings->canTakeLines()) return;
    // Each set() works on the result of the one before, so a key listed twice ends with its later
    // value. The file is written even when there are no changes.
    for (const auto& [key, value] : changes) settings->set(key, value);
    writeSettingsFile(path, *settings);
}

}  // namespace io
