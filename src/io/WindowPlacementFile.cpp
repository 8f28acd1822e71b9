/*
 * Stores a window's rectangle as four key=value lines and reads it back strictly: a missing,
 * malformed or out-of-range value yields no rectangle at all, not a partly filled one. The size is
 * stored in place of the right and bottom edges. Writing goes through saveFileSafely, so an old
 * placement stays until the new one is complete.
 */
#include "io/WindowPlacementFile.h"

#include <charconv>
#include <map>

#include "io/SafeSave.h"
#include "platform/File.h"

namespace io {

namespace {

constexpr uint64_t kLongestFile = 4096;

}  // namespace

std::optional<platform::Rect> readWindowPlacement(const std::string& fileName) {
    std::string text;
    try {
        platform::File file = platform::File::openForReading(fileName);
        if (file.size() > kLongestFile) return std::nullopt;
        text.resize(static_cast<size_t>(file.size()));
        file.readExactly(text.data(), text.size());
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    std::map<std::string, int> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Without a line feed end is the text's size, so this steps past it and ends the loop.
        start = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        int v = 0;
        const char* first = line.data() + eq + 1;
        const char* last = line.data() + line.size();
        if (last > first && last[-1] == '\r') --last;
        const auto r = std::from_chars(first, last, v);
        // The number must fill the whole rest of the line: "12px" stops early and is passed over,
        // as is an empty value. A later good line for the same key wins.
        if (r.ec == std::errc() && r.ptr == last) values[line.substr(0, eq)] = v;
    }
    // Tested before values[] is used below, since that would add a missing key as 0.
    if (!values.count("Left") || !values.count("Top") || !values.count("Width") || !values.count("Height"))
        return std::nullopt;
    const platform::Rect b = platform::Rect::withSize(values["Left"], values["Top"], values["Width"], values["Height"]);
    // An edge beyond an int's range is no place a window can have.
    if (b.width() != values["Width"] || b.height() != values["Height"]) return std::nullopt;
    // Sizes of exactly 50 and 20000 pass.
    if (b.width() < 50 || b.height() < 50 || b.width() > 20000 || b.height() > 20000) return std::nullopt;
    return b;
}

void writeWindowPlacement(const std::string& fileName, const platform::Rect& b) {
    const size_t slash = fileName.find_last_of("\\/");
    if (slash != std::string::npos) platform::createDirectories(fileName.substr(0, slash));
    const std::string text = "Left=" + std::to_string(b.left) + "\r\nTop=" + std::to_string(b.top) +
                             "\r\nWidth=" + std::to_string(b.width()) + "\r\nHeight=" + std::to_string(b.height()) + "\r\n";
    saveFileSafely(fileName, [&](ByteSink& sink) { sink.write(text.data(), text.size()); });
}

}  // namespace io
