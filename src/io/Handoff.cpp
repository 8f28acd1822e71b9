/*
 * Turns a path into UTF-16 bytes, low byte first and closed by a zero unit, and such a record back
 * into UTF-8.
 */
#include "io/Handoff.h"

#include "platform/Strings.h"

namespace io {

std::vector<uint8_t> handoffPayload(const std::string& path) {
    std::u16string text = platform::utf8ToUtf16(path);
    text.push_back(u'\0');
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

std::string pathFromCopyData(const uint8_t* data, uint32_t cbData) {
    // Signed, so a cbData of 0 or 1 gives -1 instead of wrapping; "C:" arrives as 6 bytes, and 6 /
    // 2 - 1 = 2.
    const int64_t count = static_cast<int64_t>(cbData / 2) - 1;
    if (count <= 0 || !data) return {};
    std::u16string text(static_cast<size_t>(count), u'\0');
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return platform::utf16ToUtf8(text);
}

}  // namespace io
