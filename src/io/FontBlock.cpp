/*
 * Stores a font as a stream of named properties and reads one back. Writing puts the signature,
 * the class name and an empty object name first, then entries such as "Font.Color", each a
 * length-prefixed name followed by a tag byte and its payload. Reading takes entries until an
 * empty name, splits each name at its dots and lets the attribute decide how the value is decoded.
 * Both directions share the name tables: a value found there is written as an identifier, another
 * one as an integer, and the reader takes either form for charset and colour. Failures inside an
 * entry are rethrown with the property's path in front.
 */
#include "io/FontBlock.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/AsciiCase.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Value tags of the component stream that a font block uses.
enum Tag : uint8_t {
    // The same zero byte as an empty short string, which is how readFontBlock recognises both the
    // end of the properties and the lack of child objects.
    vaNull = 0,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaSet = 11,
    vaLString = 12,
    vaWString = 18,
    vaUTF8String = 20,
};

constexpr std::string_view kSignature = "TPF0";
constexpr std::string_view kClassName = "TFontWrapper";

// A row of a table searched both ways, by name when reading and by value when writing.
struct NamedValue {
    std::string_view name;
    int32_t value;
};

// Red sits in the lowest byte: clRed is 0x0000FF and clBlue 0xFF0000. The entries with 0xFF in the
// top byte exceed the positive int32_t range, hence the casts; in a stream they are negative
// integers. The values are distinct, so a colour written by name reads back as the same number.
constexpr std::array<NamedValue, 52> kColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", int32_t(0xFF00000A)},
    {"clActiveCaption", int32_t(0xFF000002)},
    {"clAppWorkSpace", int32_t(0xFF00000C)},
    {"clBackground", int32_t(0xFF000001)},
    {"clBtnFace", int32_t(0xFF00000F)},
    {"clBtnHighlight", int32_t(0xFF000014)},
    {"clBtnShadow", int32_t(0xFF000010)},
    {"clBtnText", int32_t(0xFF000012)},
    {"clCaptionText", int32_t(0xFF000009)},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", int32_t(0xFF00001B)},
    {"clGradientInactiveCaption", int32_t(0xFF00001C)},
    {"clGrayText", int32_t(0xFF000011)},
    {"clHighlight", int32_t(0xFF00000D)},
    {"clHighlightText", int32_t(0xFF00000E)},
    {"clHotLight", int32_t(0xFF00001A)},
    {"clInactiveBorder", int32_t(0xFF00000B)},
    {"clInactiveCaption", int32_t(0xFF000003)},
    {"clInactiveCaptionText", int32_t(0xFF000013)},
    {"clInfoBk", int32_t(0xFF000018)},
    {"clInfoText", int32_t(0xFF000017)},
    {"clMenu", int32_t(0xFF000004)},
    {"clMenuBar", int32_t(0xFF00001E)},
    {"clMenuHighlight", int32_t(0xFF00001D)},
    {"clMenuText", int32_t(0xFF000007)},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", int32_t(0xFF000000)},
    {"cl3DDkShadow", int32_t(0xFF000015)},
    {"cl3DLight", int32_t(0xFF000016)},
    {"clWindow", int32_t(0xFF000005)},
    {"clWindowFrame", int32_t(0xFF000006)},
    {"clWindowText", int32_t(0xFF000008)},
}};

// The values all fit the single byte that readFontAttribute stores in font.Charset.
constexpr std::array<NamedValue, 18> kCharsetNames = {{
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};

// A name's position here is the numeric value of its enumerator: the writer indexes with the enum
// and the reader casts the index back. Reordering these lists, or the enums alone, would change
// what existing files mean. The quality names work the same way.
constexpr std::array<std::string_view, 3> kPitchNames = {"fpDefault", "fpVariable", "fpFixed"};
constexpr std::array<std::string_view, 7> kQualityNames = {
    "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqClearType", "fqClearTypeNatural"};
// The values are bits to be combined, and the order of the rows is the order in which
// writeFontBlock lists the set's members.
constexpr std::array<NamedValue, 4> kStyleNames = {{
    {"fsBold", platform::fontStyle::bold},
    {"fsItalic", platform::fontStyle::italic},
    {"fsUnderline", platform::fontStyle::underline},
    {"fsStrikeOut", platform::fontStyle::strikeOut},
}};

// Identifiers of the stream compare without regard to the case of letters.
bool sameText(std::string_view a, std::string_view b) { return platform::equalIgnoringAsciiCase(a, b); }

template <size_t N>
std::optional<int32_t> valueOfName(const std::array<NamedValue, N>& table, std::string_view name) {
    for (const auto& row : table)
        if (sameText(row.name, name)) return row.value;
    return std::nullopt;
}

// The first row with the value wins, so a second name for the same number would be understood when
// read but not written.
template <size_t N>
std::optional<std::string_view> nameOfValue(const std::array<NamedValue, N>& table, int32_t value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    return std::nullopt;
}

template <size_t N>
std::optional<size_t> indexOfName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (sameText(names[i], name)) return i;
    return std::nullopt;
}

// ---- writing ----

void writeShortString(ByteWriter& out, std::string_view s) {
    // The length has one byte, so a longer text is cut to its first 255 bytes; otherwise the
    // length would not match what follows.
    const size_t n = std::min<size_t>(s.size(), 255);
    out.u8(static_cast<uint8_t>(n));
    out.write(s.data(), n);
}

// Picks the narrowest tag that holds the value: -11 takes one payload byte (0xF5), 200 is above
// 127 and takes two, and 40000 is above 32767 and takes four.
void writeInteger(ByteWriter& out, int32_t v) {
    if (v >= -128 && v <= 127) {
        out.u8(vaInt8);
        out.u8(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= -32768 && v <= 32767) {
        out.u8(vaInt16);
        out.i16(static_cast<int16_t>(v));
    } else {
        out.u8(vaInt32);
        out.i32(v);
    }
}

void writeIdent(ByteWriter& out, std::string_view name) {
    out.u8(vaIdent);
    writeShortString(out, name);
}

template <size_t N>
void writeNamedOrInteger(ByteWriter& out, const std::array<NamedValue, N>& table, int32_t value) {
    if (auto name = nameOfValue(table, value))
        writeIdent(out, *name);
    else
        writeInteger(out, value);
}

// The shortest of the string forms: UTF-8 unless UTF-16 is no longer.
void writeFaceName(ByteWriter& out, const std::string& utf8) {
    // "Arial" is 5 bytes in UTF-8 against 10 in UTF-16, so it stays in bytes. Three Japanese kana
    // are 9 against 6 and become vaWString, as does a purely Cyrillic name, where both forms are
    // equally long.
    const std::u16string utf16 = platform::utf8ToUtf16(utf8);
    if (utf8.size() < 2 * utf16.size()) {
        bool ascii = true;
        for (unsigned char c : utf8) ascii = ascii && c < 0x80;
        // The reader decodes vaString and vaLString from the ANSI code page, so only pure ASCII
        // may use them; "Café", 5 bytes against 8, needs the UTF-8 tag to read the same on every
        // system.
        if (!ascii) {
            out.u8(vaUTF8String);
            out.count32(utf8.size());
            out.bytes(utf8);
        } else if (utf8.size() <= 255) {
            out.u8(vaString);
            out.u8(static_cast<uint8_t>(utf8.size()));
            out.bytes(utf8);
        } else {
            out.u8(vaLString);
            out.count32(utf8.size());
            out.bytes(utf8);
        }
    } else {
        out.u8(vaWString);
        // The count is in 16-bit units, not bytes; readText doubles it again.
        out.count32(utf16.size());
        const std::vector<uint8_t> bytes = platform::utf16Bytes(utf16);
        out.write(bytes.data(), bytes.size());
    }
}

// ---- reading ----

class ReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn, it can end the value-returning readers below without a dummy return. The
// exception reaches readFontBlock, which adds the property's path.
[[noreturn]] void invalidValue() { throw ReadFailure("Invalid property value"); }

// Far taller than any screen (an 8K one is 4320 pixels high), and still
// far within the 32-bit pixel arithmetic of the overlay's text extents:
// its longest text, a value with a 255-byte symbol and unit, is some 540
// glyphs of at most 2^15 pixels.
constexpr int32_t kMaxFontHeight = 65536;

// Passes the height through unchanged, with both limits allowed. Comparing against two bounds
// avoids negating the height, which would overflow for the lowest int32_t.
int32_t drawableHeight(int32_t height) {
    if (height < -kMaxFontHeight || height > kMaxFontHeight) invalidValue();
    return height;
}

std::string readShortString(ByteReader& in) { return in.bytes(in.u8()); }

// A letter or underscore first, then letters, digits or underscores, ASCII only. An empty text is
// not an identifier, so readFontBlock tests for an empty object name separately.
bool isIdent(std::string_view s) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !letter(s[0])) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// A text of the stream as UTF-8; ill-formed sequences become U+FFFD.
std::string wellFormed(const std::string& utf8) { return platform::utf16ToUtf8(platform::utf8ToUtf16(utf8)); }

// For callers that have already consumed the tag. The cast to int8_t restores the sign: the byte
// 0xF5 becomes -11, not 245.
int32_t readIntegerPayload(ByteReader& in, uint8_t tag) {
    switch (tag) {
        case vaInt8: return static_cast<int8_t>(in.u8());
        case vaInt16: return in.i16();
        case vaInt32: return in.i32();
        default: invalidValue();
    }
}

int32_t readInteger(ByteReader& in) { return readIntegerPayload(in, in.u8()); }

// The tag can be read only once, so it is looked at here and passed on when it is not an
// identifier. An identifier missing from the table is an error, not a fallback to some default.
template <size_t N>
int32_t readNamedOrInteger(ByteReader& in, const std::array<NamedValue, N>& table) {
    const uint8_t tag = in.u8();
    if (tag != vaIdent) return readIntegerPayload(in, tag);
    if (auto v = valueOfName(table, readShortString(in))) return *v;
    invalidValue();
}

// Stricter than readNamedOrInteger: only an identifier is accepted, so the index returned is below
// N and the callers can cast it to their enum.
template <size_t N>
size_t readEnumIdent(ByteReader& in, const std::array<std::string_view, N>& names) {
    if (in.u8() != vaIdent) invalidValue();
    if (auto i = indexOfName(names, readShortString(in))) return *i;
    invalidValue();
}

// A count of 0 or below is the empty text.
std::string readCountedBytes(ByteReader& in, uint64_t unitSize) {
    const int32_t count = in.i32();
    if (count <= 0) return {};
    // Widened before multiplying, since a count near 2^31 times 2 would overflow 32 bits.
    return in.bytes(uint64_t(count) * unitSize);
}

// The tag settles the encoding, and each form comes back as UTF-8. Another tag, such as an
// integer's, is an invalid value.
std::string readText(ByteReader& in) {
    switch (in.u8()) {
        case vaString: return platform::ansiToUtf8(readShortString(in));
        case vaLString: return platform::ansiToUtf8(readCountedBytes(in, 1));
        case vaUTF8String: return wellFormed(readCountedBytes(in, 1));
        case vaWString: {
            // The count is doubled in here, so raw holds whole UTF-16 units.
            const std::string raw = readCountedBytes(in, 2);
            const auto* bytes = reinterpret_cast<const uint8_t*>(raw.data());
            return platform::utf16ToUtf8(platform::utf16FromBytes(bytes, raw.size()));
        }
        default: invalidValue();
    }
}

// A set is a run of short strings closed by an empty one: "fsBold", "fsItalic" and a zero byte
// give bold | italic. A repeated member changes nothing, and an unknown one makes the whole value
// invalid.
uint8_t readStyle(ByteReader& in) {
    if (in.u8() != vaSet) invalidValue();
    uint8_t style = 0;
    for (;;) {
        const std::string member = readShortString(in);
        if (member.empty()) return style;
        const auto bit = valueOfName(kStyleNames, member);
        if (!bit) invalidValue();
        style |= static_cast<uint8_t>(*bit);
    }
}

// Reads the value belonging to one attribute and stores it in font. The branch must consume the
// payload exactly, because the next entry's name starts right after it. When an attribute occurs
// twice, the later one replaces the earlier. A name added here belongs in isFontAttribute too.
void readFontAttribute(ByteReader& in, std::string_view attribute, platform::Font& font) {
    if (sameText(attribute, "Charset")) {
        font.Charset = static_cast<uint8_t>(readNamedOrInteger(in, kCharsetNames));
    } else if (sameText(attribute, "Color")) {
        font.Color = readNamedOrInteger(in, kColorNames);
    } else if (sameText(attribute, "Height")) {
        font.Height = drawableHeight(readInteger(in));
    } else if (sameText(attribute, "Name")) {
        std::string name = readText(in);
        // An empty face name leaves the one already in font, which at first is the default font's.
        if (!name.empty()) font.Name = std::move(name);
    } else if (sameText(attribute, "Orientation")) {
        font.Orientation = readInteger(in);
    } else if (sameText(attribute, "Pitch")) {
        font.Pitch = static_cast<platform::FontPitch>(readEnumIdent(in, kPitchNames));
    } else if (sameText(attribute, "Size")) {
        font.setSize(readInteger(in), platform::screenPixelsPerInch());
        // The height follows from the size and the screen's resolution, so it can be checked only
        // after setSize. If the check throws, readFontBlock gives up its local font and the caller
        // never sees the value.
        drawableHeight(font.Height);
    } else if (sameText(attribute, "Style")) {
        font.Style = readStyle(in);
    } else if (sameText(attribute, "Quality")) {
        font.Quality = static_cast<platform::FontQuality>(readEnumIdent(in, kQualityNames));
    } else {
        throw ReadFailure("Property " + std::string(attribute) + " does not exist");
    }
}

// Serves only to choose the message for a path that is too long: "Font.Color.X" is an invalid
// path, whereas "Font.Colr.X" names a property that does not exist.
bool isFontAttribute(std::string_view name) {
    for (std::string_view a : {"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Size", "Style", "Quality"})
        if (sameText(a, name)) return true;
    return false;
}

// One property entry of the wrapper, its name already read. The path walks
// from the wrapper through object properties; only Font is one.
void readEntry(ByteReader& in, const std::string& path, platform::Font& font) {
    // The parts are views into path and must not outlive it. "Font.Color" gives "Font" and
    // "Color"; a trailing dot gives an empty last part, which later fails as an unknown property.
    // There is at least one part whatever the text, so front() is valid.
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = path.find('.', start);
        parts.emplace_back(std::string_view(path).substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    const std::string_view first = parts.front();
    const bool wrapperProperty = sameText(first, "Name") || sameText(first, "Tag");
    if (!sameText(first, "Font") && !wrapperProperty) throw ReadFailure("Property " + path + " does not exist");

    // Even the values without effect have to be read, or the loop in readFontBlock would take
    // their bytes for the next name.
    if (parts.size() == 1) {
        // The wrapper's own Name and Tag are read and have no effect.
        if (sameText(first, "Name"))
            readText(in);
        else if (sameText(first, "Tag"))
            readInteger(in);
        else
            invalidValue();  // the Font object itself is no simple value
        return;
    }
    // Name and Tag are plain values, so nothing can follow them after a dot.
    if (wrapperProperty) throw ReadFailure("Invalid property path");
    if (parts.size() > 2) {
        // Font's attributes are plain values: a path cannot go on through them.
        if (!isFontAttribute(parts[1])) throw ReadFailure("Property " + std::string(parts[1]) + " does not exist");
        throw ReadFailure("Invalid property path");
    }
    readFontAttribute(in, parts.back(), font);
}

}  // namespace

// Charset, colour, height and style are written for each font. The other attributes are left out
// when empty, zero or default, and the reader then keeps what platform::defaultFont() has for
// them.
void writeFontBlock(ByteWriter& out, const platform::Font& font) {
    out.write(kSignature.data(), kSignature.size());
    writeShortString(out, kClassName);
    // The object name is empty, so the reader's messages name the class instead.
    writeShortString(out, "");

    writeShortString(out, "Font.Charset");
    writeNamedOrInteger(out, kCharsetNames, font.Charset);
    writeShortString(out, "Font.Color");
    writeNamedOrInteger(out, kColorNames, font.Color);
    writeShortString(out, "Font.Height");
    writeInteger(out, font.Height);
    if (!font.Name.empty()) {
        writeShortString(out, "Font.Name");
        writeFaceName(out, font.Name);
    }
    if (font.Orientation != 0) {
        writeShortString(out, "Font.Orientation");
        writeInteger(out, font.Orientation);
    }
    if (font.Pitch != platform::FontPitch::Default) {
        writeShortString(out, "Font.Pitch");
        writeIdent(out, kPitchNames[static_cast<size_t>(font.Pitch)]);
    }
    writeShortString(out, "Font.Style");
    // A font without styles still writes the tag and the closing zero, which reads back as an
    // empty set.
    out.u8(vaSet);
    for (const auto& member : kStyleNames)
        if (font.Style & member.value) writeShortString(out, member.name);
    out.u8(0);
    if (font.Quality != platform::FontQuality::Default) {
        writeShortString(out, "Font.Quality");
        writeIdent(out, kQualityNames[static_cast<size_t>(font.Quality)]);
    }
    out.u8(vaNull);  // end of the properties
    out.u8(vaNull);  // no child objects
}

std::vector<uint8_t> encodeFontBlock(const platform::Font& font) {
    std::vector<uint8_t> bytes;
    VectorSink sink(bytes);
    ByteWriter out(sink);
    writeFontBlock(out, font);
    return bytes;
}

// Leaves the stream right after the block's last zero byte, so a caller can go on reading what
// follows. A failure throws and no partly filled font is returned.
platform::Font readFontBlock(ByteReader& in) {
    platform::Font font = platform::defaultFont();

    char signature[4];
    in.readExactly(signature, sizeof signature);
    if (std::string_view(signature, 4) != kSignature) throw std::runtime_error("Invalid stream format");
    // Read to get past it; the name is not compared with kClassName.
    readShortString(in);  // the class name
    const std::string objectName = readShortString(in);
    if (!objectName.empty() && !isIdent(objectName))
        throw std::runtime_error("''" + objectName + "'' is not a valid component name");
    // Used in messages only: the object's own name where it has one, otherwise the class name.
    const std::string owner = objectName.empty() ? std::string(kClassName) : objectName;

    for (;;) {
        // Outside the try block, so a failure while reading a name is passed on without a property
        // path.
        const std::string name = readShortString(in);
        if (name.empty()) break;
        try {
            readEntry(in, name, font);
        } catch (const std::runtime_error& e) {
            // The base class is caught, so a runtime_error other than ReadFailure raised while the
            // value is read gets the path as well.
            throw std::runtime_error("Error reading " + owner + "." + name + ": " + e.what());
        }
    }
    // A child object would begin here with its class name. No class can be created from the
    // stream, so anything but the empty name is refused.
    const std::string child = readShortString(in);
    if (!child.empty()) throw std::runtime_error("Class " + child + " not found");
    return font;
}

}  // namespace io
