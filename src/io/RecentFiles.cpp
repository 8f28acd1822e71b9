/*
 * Keeps a list of file paths in memory and converts it to and from the bytes of its text file. The
 * constructor loads the file through parseListText, which picks the decoding from the leading
 * bytes and hands on UTF-8 lines together with the encoding found. addFile changes only the list
 * in memory; nothing reaches the disk until writeList encodes the lines again in that remembered
 * encoding.
 */
#include "io/RecentFiles.h"

#include <algorithm>

#include "io/SafeSave.h"
#include "platform/File.h"
#include "platform/Strings.h"

namespace io {

namespace {

// An odd last byte is dropped by size / 2. The bytes 41 00 give 0x0041 when bigEndian is false and
// 0x4100 when it is true.
std::u16string utf16FromBytes(const uint8_t* p, size_t size, bool bigEndian) {
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t a = p[2 * i], b = p[2 * i + 1];
        text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : a | (b << 8));
    }
    return text;
}

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
template <typename Text>
std::vector<Text> splitLines(const Text& text) {
    std::vector<Text> lines;
    // find gives npos when there is no NUL, and min turns that into the text's size.
    const size_t end = std::min(text.find(typename Text::value_type(0)), text.size());
    size_t start = 0;
    while (start < end) {
        size_t stop = start;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n') ++stop;
        lines.push_back(text.substr(start, stop - start));
        // Steps over one line end, so "a\r\n\r\nb" gives "a", "" and "b": blank lines stay as
        // entries, while a line end at the very end adds none. The bound on stop + 1 keeps a final
        // CR from being paired with a character past end.
        if (stop < end) stop += (text[stop] == '\r' && stop + 1 < end && text[stop + 1] == '\n') ? 2 : 1;
        start = stop;
    }
    return lines;
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    platform::File file = platform::File::openForReading(path);
    std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
    file.readExactly(bytes.data(), bytes.size());
    return bytes;
}

// A bare file name gives an empty string, which writeList takes as no folder to create.
std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ListText parseListText(const uint8_t* data, size_t size) {
    ListText result;
    // The size is compared first, so short or empty input is never read past its end.
    auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        return size >= mark.size() && std::equal(mark.begin(), mark.end(), data);
    };
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        result.encoding = TextEncoding::Utf8;
        const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
        // Splitting the raw bytes is sound: within a multi-byte UTF-8 character no byte equals CR,
        // LF or NUL.
        for (const std::string& line : splitLines(text))
            result.lines.push_back(platform::utf16ToUtf8(platform::utf8ToUtf16(line)));
    } else if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
        const bool bigEndian = data[0] == 0xFE;
        result.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        for (const std::u16string& line : splitLines(utf16FromBytes(data + 2, size - 2, bigEndian)))
            result.lines.push_back(platform::utf16ToUtf8(line));
    } else {
        // Empty input ends up here too and gives no lines; encoding keeps its Ansi default.
        const std::string text(reinterpret_cast<const char*>(data), size);
        for (const std::string& line : splitLines(text)) result.lines.push_back(platform::ansiToUtf8(line));
    }
    return result;
}

std::vector<uint8_t> encodeListText(const std::vector<std::string>& lines, TextEncoding encoding) {
    std::vector<uint8_t> out;
    auto append = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
    auto appendUtf16 = [&](const std::u16string& s, bool bigEndian) {
        for (char16_t c : s) {
            const uint8_t hi = static_cast<uint8_t>(c >> 8), lo = static_cast<uint8_t>(c & 0xFF);
            out.push_back(bigEndian ? hi : lo);
            out.push_back(bigEndian ? lo : hi);
        }
    };
    switch (encoding) {
        case TextEncoding::Ansi:
            for (const std::string& line : lines) append(platform::utf8ToAnsi(line) + "\r\n");
            break;
        case TextEncoding::Utf8:
            out = {0xEF, 0xBB, 0xBF};
            for (const std::string& line : lines) append(line + "\r\n");
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const bool bigEndian = encoding == TextEncoding::Utf16BE;
            // The mark goes through the same byte ordering as the text, giving FF FE or FE FF, the
            // pairs parseListText looks for.
            appendUtf16(u"\uFEFF", bigEndian);
            for (const std::string& line : lines) appendUtf16(platform::utf8ToUtf16(line) + u"\r\n", bigEndian);
            break;
        }
    }
    return out;
}

// Bytes outside a to z must match exactly, so accented letters differing in case, or "/" against
// "\", make two paths different.
bool sameRecentPath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

// A negative maxItems becomes 0; unclamped, the cast to size_t in addFile would make it a huge
// limit.
RecentFilesList::RecentFilesList(std::string aListFileName, int maxItems)
    : maxFilesCount(std::max(maxItems, 0)), listFileName(std::move(aListFileName)) {
    try {
        const std::vector<uint8_t> bytes = readWholeFile(listFileName);
        ListText text = parseListText(bytes.data(), bytes.size());
        filesList = std::move(text.lines);
        encoding_ = text.encoding;
    } catch (const std::exception&) {
        // After a failed read encoding_ is still Ansi, so a later writeList writes without a mark.
        filesList.clear();  // no list yet, or none that can be read: start empty
    }
}

void RecentFilesList::addFile(const std::string& fileName) {
    // Erasing comes before inserting, or the new entry would match and go too. With a limit of 3,
    // adding C to A, B, C gives C, A, B; adding D then gives D, C, A.
    std::erase_if(filesList, [&](const std::string& entry) { return sameRecentPath(entry, fileName); });
    filesList.insert(filesList.begin(), fileName);
    if (filesList.size() > static_cast<size_t>(maxFilesCount)) filesList.resize(maxFilesCount);
}

void RecentFilesList::writeList() const {
    const std::string folder = parentFolder(listFileName);
    if (!folder.empty()) platform::createDirectories(folder);
    // The text is encoded in full before saving begins, so a conversion that throws does so before
    // saveFileSafely is called.
    const std::vector<uint8_t> bytes = encodeListText(filesList, encoding_);
    saveFileSafely(listFileName, [&](ByteSink& sink) { sink.write(bytes.data(), bytes.size()); });
}

}  // namespace io
