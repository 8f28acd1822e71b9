#include "io/Handoff.h"

#include "platform/Strings.h"

namespace io {

std::vector<uint8_t> handoffPayload(const std::string& path) {
    std::u16string text = platform::utf8ToUtf16(path);
    text.push_back(u'\0');
    return platform::utf16Bytes(text);
}

std::string pathFromCopyData(const uint8_t* data, uint32_t cbData) {
    const int64_t count = static_cast<int64_t>(cbData / 2) - 1;
    if (count <= 0 || !data) return {};
    return platform::utf16ToUtf8(platform::utf16FromBytes(data, 2 * static_cast<size_t>(count)));
}

}  // namespace io
