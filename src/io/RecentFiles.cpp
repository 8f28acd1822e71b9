#include "io/RecentFiles.h"

#include <algorithm>

#include "io/SafeSave.h"
#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/PathParts.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
template <typename Text>
std::vector<Text> splitLines(const Text& text) {
    std::vector<Text> lines;
    const size_t end = std::min(text.find(typename Text::value_type(0)), text.size());
    size_t start = 0;
    while (start < end) {
        size_t stop = start;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n') ++stop;
        lines.push_back(text.substr(start, stop - start));
        if (stop < end) stop += (text[stop] == '\r' && stop + 1 < end && text[stop + 1] == '\n') ? 2 : 1;
        start = stop;
    }
    return lines;
}

// Even 31 paths of 260 characters in UTF-8 take under 25 KB.
constexpr uint64_t kMaxListFileBytes = 64 * 1024;

// The file's first kMaxListFileBytes; cut says whether it holds more.
std::vector<uint8_t> readListFile(const std::string& path, bool& cut) {
    platform::File file = platform::File::openForReading(path);
    const uint64_t size = file.size();
    cut = size > kMaxListFileBytes;
    std::vector<uint8_t> bytes(static_cast<size_t>(cut ? kMaxListFileBytes : size));
    file.readExactly(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

ListText parseListText(const uint8_t* data, size_t size) {
    ListText result;
    auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        return size >= mark.size() && std::equal(mark.begin(), mark.end(), data);
    };
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        result.encoding = TextEncoding::Utf8;
        const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
        for (const std::string& line : splitLines(text))
            result.lines.push_back(platform::utf16ToUtf8(platform::utf8ToUtf16(line)));
    } else if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
        const bool bigEndian = data[0] == 0xFE;
        result.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        const std::endian order = bigEndian ? std::endian::big : std::endian::little;
        for (const std::u16string& line : splitLines(platform::utf16FromBytes(data + 2, size - 2, order)))
            result.lines.push_back(platform::utf16ToUtf8(line));
    } else {
        const std::string text(reinterpret_cast<const char*>(data), size);
        for (const std::string& line : splitLines(text)) result.lines.push_back(platform::ansiToUtf8(line));
    }
    return result;
}

std::vector<uint8_t> encodeListText(const std::vector<std::string>& lines, TextEncoding encoding) {
    std::vector<uint8_t> out;
    auto append = [&](const auto& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    switch (encoding) {
        case TextEncoding::Ansi: {
            std::vector<std::string> ansiLines;
            for (const std::string& line : lines) {
                std::optional<std::string> ansi = platform::utf8ToAnsiExactly(line);
                // A path the code page cannot hold would come back as another.
                if (!ansi) return encodeListText(lines, TextEncoding::Utf8);
                ansiLines.push_back(std::move(*ansi));
            }
            for (const std::string& line : ansiLines) append(line + "\r\n");
            break;
        }
        case TextEncoding::Utf8:
            out = {0xEF, 0xBB, 0xBF};
            for (const std::string& line : lines) append(line + "\r\n");
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const std::endian order = encoding == TextEncoding::Utf16BE ? std::endian::big : std::endian::little;
            append(platform::utf16Bytes(u"\uFEFF", order));
            for (const std::string& line : lines)
                append(platform::utf16Bytes(platform::utf8ToUtf16(line) + u"\r\n", order));
            break;
        }
    }
    return out;
}

bool sameRecentPath(const std::string& a, const std::string& b) { return platform::equalIgnoringAsciiCase(a, b); }

RecentFilesList::RecentFilesList(std::string aListFileName, int maxItems)
    : maxFilesCount(std::max(maxItems, 0)), listFileName(std::move(aListFileName)) {
    try {
        bool cut = false;
        const std::vector<uint8_t> bytes = readListFile(listFileName, cut);
        ListText text = parseListText(bytes.data(), bytes.size());
        if (cut && !text.lines.empty()) text.lines.pop_back();  // it may end inside its last line
        filesList = std::move(text.lines);
        encoding_ = text.encoding;
    } catch (const std::exception&) {
        filesList.clear();  // no list yet, or none that can be read: start empty
    }
}

void RecentFilesList::addFile(const std::string& fileName) {
    std::erase_if(filesList, [&](const std::string& entry) { return sameRecentPath(entry, fileName); });
    filesList.insert(filesList.begin(), fileName);
    if (filesList.size() > static_cast<size_t>(maxFilesCount)) filesList.resize(maxFilesCount);
}

void RecentFilesList::writeList() const {
    const std::string folder = platform::splitPath(listFileName).folder;
    if (!folder.empty()) platform::createDirectories(folder);
    const std::vector<uint8_t> bytes = encodeListText(filesList, encoding_);
    saveFileSafely(listFileName, [&](ByteSink& sink) { sink.write(bytes.data(), bytes.size()); });
}

}  // namespace io
