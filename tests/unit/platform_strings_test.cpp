// ASCII letter case and UTF-16 as bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/Strings.h"

namespace {

TEST(AsciiCase, OnlyTheLettersAToZFold) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Font.Charset", "FONT.charset", true},
        {"azAZ", "AZaz", true},
        {"@[", "`{", false},              // the letters' neighbours, 32 apart as A and a are
        {"\xC4", "\xE4", false},          // Ä and ä in code page 1252, 32 apart too
        {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä in UTF-8
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::equalIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;

    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) continue;
        EXPECT_EQ(platform::asciiUpper(c), c) << i;
        EXPECT_EQ(platform::asciiLower(c), c) << i;
    }
}

TEST(Utf16Bytes, LowByteFirstUnlessBigEndianIsAsked) {
    const std::u16string text = u"a\u20AC\U0001F600";  // a, the euro sign, a surrogate pair
    const std::vector<uint8_t> little = {0x61, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    const std::vector<uint8_t> big = {0x00, 0x61, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00};
    EXPECT_EQ(platform::utf16Bytes(text), little);
    EXPECT_EQ(platform::utf16Bytes(text, std::endian::big), big);
    EXPECT_EQ(platform::utf16FromBytes(little.data(), little.size()), text);
    EXPECT_EQ(platform::utf16FromBytes(big.data(), big.size(), std::endian::big), text);
}

TEST(Utf16Bytes, AnOddLastByteIsLeftOut) {
    const uint8_t bytes[] = {0x61, 0x00, 0x62};
    EXPECT_EQ(platform::utf16FromBytes(bytes, 3), u"a");
    EXPECT_EQ(platform::utf16FromBytes(bytes, 1), u"");
}

}  // namespace
