/*
 * Converts text between UTF-8, UTF-16 and raw bytes, and splits command lines. Malformed text
 * never makes a conversion fail: the UTF-8 and UTF-16 converters put U+FFFD in its place and go
 * on, while the byte functions copy code units unchecked.
 */
#include "platform/Strings.h"

#include "platform/Process.h"

namespace platform {

std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        const unsigned char c = byte(i);
        // These values stand unless a branch below accepts a whole sequence. A bad byte thus costs
        // one U+FFFD and decoding resumes at the next byte: a cut-off E2 82 gives two of them.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        // The bounds test comes first, so a sequence cut off by the end of the string is not read
        // past it.
        auto cont = [&](size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            // The range starts at C2 because C0 and C1 could only spell values below 0x80. C3 A9
            // gives 0xE9.
            cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            const char32_t v = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            // Refuses values that fit in fewer bytes, and surrogates, which are no characters of
            // their own.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                cp = v;
                len = 3;
            }
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            const char32_t v = ((c & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
                               (byte(i + 3) & 0x3Fu);
            // F0 can still lead a value below 0x10000, and F4 one above 0x10FFFF.
            if (v >= 0x10000 && v <= 0x10FFFF) {
                cp = v;
                len = 4;
            }
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate counts only with a low one right after it, and the pair is consumed
        // together; one left alone becomes U+FFFD below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::vector<uint8_t> utf16Bytes(std::u16string_view utf16, std::endian order) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * utf16.size());
    for (const char16_t c : utf16) {
        const uint8_t low = static_cast<uint8_t>(c & 0xFF), high = static_cast<uint8_t>(c >> 8);
        bytes.push_back(order == std::endian::little ? low : high);
        bytes.push_back(order == std::endian::little ? high : low);
    }
    return bytes;
}

std::u16string utf16FromBytes(const uint8_t* bytes, size_t size, std::endian order) {
    // Halving drops an odd last byte: 5 bytes give 2 units.
    std::u16string utf16(size / 2, u'\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        const uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        utf16[i] = static_cast<char16_t>(order == std::endian::little ? first | (second << 8) : (first << 8) | second);
    }
    return utf16;
}

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, inArg = false;
    for (const char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            // Set at the quote itself, so "" yields an empty argument. Quotes may also open inside
            // a word: a"b c"d is the single argument ab cd.
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            // Without inArg, leading or repeated blanks would add empty arguments.
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    // The last argument has no blank after it; an unclosed quote runs to here as well.
    if (inArg) args.push_back(current);
    return args;
}

}  // namespace platform
