/*
 * Checks the font block in both directions against streams built by hand: the bytes the encoder
 * writes, and what the reader accepts, fills in from the default font or refuses. Most inputs
 * start from a common header to which entries are appended. Reading goes through one helper that
 * can report the bytes consumed; a second wraps it and turns an exception into its message, which
 * the failure tests compare as text. Sizes in points also depend on the resolution held by the
 * shared headless desktop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "io/FontBlock.h"
#include "unit/io_testing.h"

namespace {

using iotest::Bytes;
using iotest::tahoma12;

// "TPF0", class TFontWrapper, an empty object name, then the entries.
Bytes blockStart(const std::string& objectName = "") {
    Bytes b;
    // With an empty object name this makes 18 bytes: 4 for the signature, which has no length
    // byte, 13 for the class name with its length byte and 1 for the zero length.
    b.str("TPF0").shortStr("TFontWrapper").shortStr(objectName);
    return b;
}

platform::Font read(const std::vector<uint8_t>& bytes, size_t* consumed = nullptr) {
    io::MemorySource source(bytes.data(), bytes.size());
    io::ByteReader in(source);
    platform::Font f = io::readFontBlock(in);
    // Set only when the block was read to its end, as a failure leaves by exception. Bytes behind
    // the block are still with the reader and so do not count.
    if (consumed) *consumed = bytes.size() - in.remaining();
    return f;
}

std::string readError(const std::vector<uint8_t>& bytes) {
    try {
        read(bytes);
    } catch (const std::exception& e) {
        return e.what();
    }
    // A marker for success, so that the table of failures can also hold an input that must pass.
    return "(no error)";
}

bool contains(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

using FontBlockTest = iotest::IoTest;

TEST_F(FontBlockTest, LabelFontExampleIsExactly120Bytes) {
    // By entry, name and value together: header 18, Charset 30, Color 25, Height 14, Name 18,
    // Style 13 and the two closing zeros make 120. The height byte F0 is -16 as a signed byte, and
    // the zero after tag 11 ends an empty set.
    Bytes expected = blockStart();
    expected.shortStr("Font.Charset").u8(7).shortStr("DEFAULT_CHARSET");
    expected.shortStr("Font.Color").u8(7).shortStr("clWindowText");
    expected.shortStr("Font.Height").u8(2).u8(0xF0);
    expected.shortStr("Font.Name").u8(6).shortStr("Tahoma");
    expected.shortStr("Font.Style").u8(11).u8(0);
    expected.u8(0).u8(0);
    ASSERT_EQ(expected.v.size(), 120u);
    EXPECT_EQ(io::encodeFontBlock(tahoma12()), expected.v);

    // Reading stops right behind the final 00.
    std::vector<uint8_t> withMore = expected.v;
    withMore.push_back(0x55);
    size_t consumed = 0;
    EXPECT_EQ(read(withMore, &consumed), tahoma12());
    EXPECT_EQ(consumed, 120u);
}

TEST_F(FontBlockTest, ValuesTakeTheirTableNamesOrTheSmallestTags) {
    struct Case {
        const char* what;
        void (*change)(platform::Font&);
        std::vector<uint8_t> entry;
    };
    auto entry = [](const std::string& name, const std::vector<uint8_t>& value) {
        return Bytes().shortStr(name).raw(value).v;
    };
    // Integers take the narrowest signed form that holds them, low byte first: -300 misses Int8
    // and becomes D4 FE under tag 3, 40000 misses Int16 and takes tag 4, and charset 163 needs tag
    // 3 because Int8 ends at 127. An ASCII name has a one-byte length under tag 6 or, at 300
    // characters, a four-byte one under tag 12. The other two names use their shorter encoding:
    // the accented one is 5 bytes in UTF-8 against 8 in UTF-16, the Japanese one 6 against 4.
    const std::vector<Case> cases = {
        {"colour outside the table", [](platform::Font& f) { f.Color = 0x00102030; },
         entry("Font.Color", {4, 0x30, 0x20, 0x10, 0x00})},
        {"clRed by name", [](platform::Font& f) { f.Color = 0x0000FF; },
         entry("Font.Color", Bytes().u8(7).shortStr("clRed").v)},
        {"system colour by name", [](platform::Font& f) { f.Color = int32_t(0xFF00000F); },
         entry("Font.Color", Bytes().u8(7).shortStr("clBtnFace").v)},
        {"charset outside the table", [](platform::Font& f) { f.Charset = 163; },
         entry("Font.Charset", {3, 0xA3, 0x00})},
        {"charset by name", [](platform::Font& f) { f.Charset = 204; },
         entry("Font.Charset", Bytes().u8(7).shortStr("RUSSIAN_CHARSET").v)},
        {"bold italic", [](platform::Font& f) { f.Style = platform::fontStyle::bold | platform::fontStyle::italic; },
         entry("Font.Style", Bytes().u8(11).shortStr("fsBold").shortStr("fsItalic").u8(0).v)},
        {"every style in order", [](platform::Font& f) { f.Style = 15; },
         entry("Font.Style",
               Bytes().u8(11).shortStr("fsBold").shortStr("fsItalic").shortStr("fsUnderline").shortStr("fsStrikeOut").u8(0).v)},
        {"height as Int16", [](platform::Font& f) { f.Height = -300; }, entry("Font.Height", {3, 0xD4, 0xFE})},
        {"height as Int32", [](platform::Font& f) { f.Height = 40000; }, entry("Font.Height", {4, 0x40, 0x9C, 0, 0})},
        {"orientation", [](platform::Font& f) { f.Orientation = 900; }, entry("Font.Orientation", {3, 0x84, 0x03})},
        {"accented name as UTF-8", [](platform::Font& f) { f.Name = "Caf\xC3\xA9"; },
         entry("Font.Name", Bytes().u8(20).i32(5).str("Caf\xC3\xA9").v)},
        {"Japanese name as UTF-16", [](platform::Font& f) { f.Name = "\xE6\x97\xA5\xE6\x9C\xAC"; },
         entry("Font.Name", Bytes().u8(18).i32(2).u16(0x65E5).u16(0x672C).v)},
        {"ASCII name as short string", [](platform::Font& f) { f.Name = "Arial"; },
         entry("Font.Name", Bytes().u8(6).shortStr("Arial").v)},
        {"long ASCII name", [](platform::Font& f) { f.Name = std::string(300, 'a'); },
         entry("Font.Name", Bytes().u8(12).i32(300).str(std::string(300, 'a')).v)},
        {"quality", [](platform::Font& f) { f.Quality = platform::FontQuality::ClearType; },
         entry("Font.Quality", Bytes().u8(7).shortStr("fqClearType").v)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Font font = tahoma12();
        c.change(font);
        const std::vector<uint8_t> block = io::encodeFontBlock(font);
        // The exact bytes are checked besides the round trip, since writer and reader could agree
        // on a wrong tag and still give the font back.
        EXPECT_TRUE(contains(block, c.entry));
        EXPECT_EQ(read(block), font);
    }
}

TEST_F(FontBlockTest, OptionalEntriesOnlyWhenNotDefault) {
    const std::vector<uint8_t> plain = io::encodeFontBlock(tahoma12());
    for (const char* name : {"Font.Orientation", "Font.Pitch", "Font.Quality", "Font.Size"})
        EXPECT_FALSE(contains(plain, Bytes().shortStr(name).v)) << name;

    platform::Font fixed = tahoma12();
    fixed.Pitch = platform::FontPitch::Fixed;
    const std::vector<uint8_t> block = io::encodeFontBlock(fixed);
    const std::vector<uint8_t> pitch = Bytes().shortStr("Font.Pitch").u8(7).shortStr("fpFixed").v;
    const auto at = std::search(block.begin(), block.end(), pitch.begin(), pitch.end());
    // Must end the test on failure: the comparisons below step from this position and would leave
    // the block if the entry were missing.
    ASSERT_NE(at, block.end());
    const std::vector<uint8_t> name = Bytes().shortStr("Font.Name").u8(6).shortStr("Tahoma").v;
    EXPECT_TRUE(std::equal(name.begin(), name.end(), at - name.size()));  // right after Name
    const std::vector<uint8_t> style = Bytes().shortStr("Font.Style").v;
    EXPECT_TRUE(std::equal(style.begin(), style.end(), at + pitch.size()));  // right before Style

    platform::Font noName = tahoma12();
    noName.Name.clear();
    EXPECT_FALSE(contains(io::encodeFontBlock(noName), Bytes().shortStr("Font.Name").v));
}

TEST_F(FontBlockTest, ReadingTakesAnyOrderCaseAndWiderTags) {
    // The same font as the encoder would write, but with the entries shuffled, names in other
    // letter cases, -16 in four bytes where one would do, and the charset as the number 1 instead
    // of its name.
    Bytes b = blockStart();
    b.shortStr("Font.Style").u8(11).u8(0);
    b.shortStr("Font.Height").u8(4).i32(-16);
    b.shortStr("font.name").u8(6).shortStr("Tahoma");
    b.shortStr("Font.Color").u8(7).shortStr("CLWINDOWTEXT");
    b.shortStr("FONT.CHARSET").u8(2).u8(1);
    b.u8(0).u8(0);
    EXPECT_EQ(read(b.v), tahoma12());

    Bytes other = blockStart("Wrapper_1");
    other.shortStr("Name").u8(6).shortStr("Wrapper_1");  // the wrapper's own: no effect
    other.shortStr("Tag").u8(2).u8(7);
    other.shortStr("Font.Style").u8(11).shortStr("FSUNDERLINE").shortStr("fsbold").u8(0);
    other.shortStr("Font.Pitch").u8(7).shortStr("FPVARIABLE");
    other.shortStr("Font.Quality").u8(7).shortStr("fqdraft");
    other.shortStr("Font.Name").u8(12).i32(5).str("Arial");
    other.shortStr("Font.Name").u8(6).u8(0);  // an empty name leaves the face
    other.shortStr("Font.Color").u8(3).u16(0x1234);
    other.shortStr("Font.Color").u8(2).u8(0x7F);  // a repeated entry overrides
    other.u8(0).u8(0);
    // Starts from the default font because Height and Charset have no entry above and must keep
    // its values.
    platform::Font expected = platform::defaultFont();
    expected.Style = platform::fontStyle::underline | platform::fontStyle::bold;
    expected.Pitch = platform::FontPitch::Variable;
    expected.Quality = platform::FontQuality::Draft;
    expected.Name = "Arial";
    expected.Color = 0x7F;
    EXPECT_EQ(read(other.v), expected);
}

TEST_F(FontBlockTest, MissingAttributesKeepTheDefaultFont) {
    Bytes b = blockStart();
    b.u8(0).u8(0);
    EXPECT_EQ(read(b.v), platform::defaultFont());
}

TEST_F(FontBlockTest, ANSIAndUTF16NamesBecomeUTF8) {
    Bytes b = blockStart();
    b.shortStr("Font.Name").u8(6).u8(4).str("Caf\xE9");  // code page 1252
    b.u8(0).u8(0);
    EXPECT_EQ(read(b.v).Name, "Caf\xC3\xA9");
}

TEST_F(FontBlockTest, SizeEntrySetsHeightFromPointsAndHeightStaysInPixels) {
    Bytes b = blockStart();
    b.shortStr("Font.Size").u8(2).u8(12);
    b.u8(0).u8(0);
    // Points become pixels at the desktop's resolution, negated: 12 * 96 / 72 = 16 gives -16, and
    // at 120 per inch the same bytes give -20, so the conversion happens at each load.
    EXPECT_EQ(read(b.v).Height, -16);
    headless::desktop().pixelsPerInch = 120;
    EXPECT_EQ(read(b.v).Height, -20);

    // A size whose height overflows takes MulDiv's -1, as on Windows.
    Bytes huge = blockStart();
    huge.shortStr("Font.Size").u8(4).i32(INT32_MAX);
    huge.u8(0).u8(0);
    // The height is the negated result, so -1 comes out as 1.
    EXPECT_EQ(read(huge.v).Height, 1);

    // The desktop is still at 120 here. A stored height is taken as it is, so -16 stays, and its
    // size is 16 * 72 / 120 = 9.6, rounded to 10 points.
    const platform::Font loaded = read(io::encodeFontBlock(tahoma12()));
    EXPECT_EQ(loaded.Height, -16);
    EXPECT_EQ(loaded.size(120), 10);
}

TEST_F(FontBlockTest, FailuresGiveTheComponentStreamMessages) {
    // With close false the two ending zeros are left off, so the input stops where the entries do
    // and the reader runs out of bytes.
    auto block = [](const std::string& objectName, const Bytes& entries, bool close = true) {
        Bytes b = blockStart(objectName);
        b.raw(entries.v);
        if (close) b.u8(0).u8(0);
        return b.v;
    };
    // Messages about an entry start with the object name, or with the class name when that is
    // empty. An unknown last part is named alone (Colr), an unknown first part with the whole path
    // (Fnt.Color), and a path that goes on past a plain value such as Tag is invalid. Heights may
    // reach 65536 either way.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {Bytes().str("TPF1").shortStr("TFontWrapper").u8(0).u8(0).u8(0).v, "Invalid stream format"},
        {block("1st", Bytes()), "''1st'' is not a valid component name"},
        {block("a b", Bytes()), "''a b'' is not a valid component name"},
        {block("", Bytes().shortStr("Font.Colr").u8(2).u8(0)),
         "Error reading TFontWrapper.Font.Colr: Property Colr does not exist"},
        {block("Wrap1", Bytes().shortStr("Font.Colr").u8(2).u8(0)),
         "Error reading Wrap1.Font.Colr: Property Colr does not exist"},
        {block("", Bytes().shortStr("Colr").u8(2).u8(0)), "Error reading TFontWrapper.Colr: Property Colr does not exist"},
        {block("", Bytes().shortStr("Fnt.Color").u8(2).u8(0)),
         "Error reading TFontWrapper.Fnt.Color: Property Fnt.Color does not exist"},
        {block("", Bytes().shortStr("Tag.Color").u8(2).u8(0)), "Error reading TFontWrapper.Tag.Color: Invalid property path"},
        {block("", Bytes().shortStr("Font.Color.Red").u8(2).u8(0)),
         "Error reading TFontWrapper.Font.Color.Red: Invalid property path"},
        {block("", Bytes().shortStr("Font.Height").u8(6).shortStr("x")),
         "Error reading TFontWrapper.Font.Height: Invalid property value"},
        {block("", Bytes().shortStr("Font.Height").u8(4).i32(-65537)),
         "Error reading TFontWrapper.Font.Height: Invalid property value"},
        {block("", Bytes().shortStr("Font.Height").u8(4).i32(INT32_MIN)),
         "Error reading TFontWrapper.Font.Height: Invalid property value"},
        {block("", Bytes().shortStr("Font.Size").u8(4).i32(49153)),  // 65537 pixels at 96 per inch
         "Error reading TFontWrapper.Font.Size: Invalid property value"},
        {block("", Bytes().shortStr("Font.Height").u8(4).i32(65536).shortStr("Font.Height").u8(4).i32(-65536)),
         "(no error)"},
        {block("", Bytes().shortStr("Font.Color").u8(7).shortStr("clPink")),
         "Error reading TFontWrapper.Font.Color: Invalid property value"},
        {block("", Bytes().shortStr("Font.Charset").u8(7).shortStr("KLINGON_CHARSET")),
         "Error reading TFontWrapper.Font.Charset: Invalid property value"},
        {block("", Bytes().shortStr("Font.Style").u8(11).shortStr("fsShadow").u8(0)),
         "Error reading TFontWrapper.Font.Style: Invalid property value"},
        {block("", Bytes().shortStr("Font.Style").u8(2).u8(1)),
         "Error reading TFontWrapper.Font.Style: Invalid property value"},
        {block("", Bytes().shortStr("Font.Pitch").u8(2).u8(1)),
         "Error reading TFontWrapper.Font.Pitch: Invalid property value"},
        {block("", Bytes().shortStr("Font.Name").u8(2).u8(1)),
         "Error reading TFontWrapper.Font.Name: Invalid property value"},
        {block("", Bytes().shortStr("Font.Height").u8(4).u8(0xF0).u8(0xFF), false),
         "Error reading TFontWrapper.Font.Height: Stream read error"},
        {block("", Bytes().shortStr("Font.Name").u8(20).i32(1000).str("abc"), false),
         "Error reading TFontWrapper.Font.Name: Stream read error"},
        {block("", Bytes().shortStr("Font.Height"), false), "Error reading TFontWrapper.Font.Height: Stream read error"},
        {block("", Bytes().u8(11).str("Font.H"), false), "Stream read error"},
        {block("", Bytes().u8(0), false), "Stream read error"},
        {Bytes().str("TPF").v, "Stream read error"},
        {blockStart().u8(0).shortStr("TEdit").u8(0).u8(0).v, "Class TEdit not found"},
    };
    // Running out of bytes in a value or before its tag names the entry; within an entry's name,
    // or after the entries, the bare message appears. Data after the zero that ends the entries is
    // read as a child object, so TEdit fails as an unknown class.
    for (const auto& [bytes, message] : cases) EXPECT_EQ(readError(bytes), message);
}

TEST_F(FontBlockTest, EveryTruncationFails) {
    const std::vector<uint8_t> block = io::encodeFontBlock(tahoma12());
    // Cuts run from 0 to 119 of the 120 bytes. The last one loses only the second closing zero and
    // must still fail, so the reader may not stop after the first.
    for (size_t n = 0; n < block.size(); ++n) {
        const std::string message = readError(std::vector<uint8_t>(block.begin(), block.begin() + n));
        EXPECT_TRUE(message == "Stream read error" ||
                    (message.rfind("Error reading TFontWrapper.Font.", 0) == 0 &&
                     message.ends_with(": Stream read error")))
            << n << ": " << message;
    }
}

}  // namespace
