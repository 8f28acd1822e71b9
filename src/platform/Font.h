#pragma once
// The font object of the form library: eight stored attributes and the
// derived Size in points.
#include <cstdint>
#include <string>

namespace platform {

enum class FontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum class FontQuality : uint8_t {
    fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};
enum FontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// TColor values: 00BBGGRR, or FF0000nn for system colour nn.
constexpr int32_t clWindowText = static_cast<int32_t>(0xFF000008u);
constexpr int32_t clNone = 0x1FFFFFFF;
constexpr int32_t clDefault = 0x20000000;
constexpr uint8_t DEFAULT_CHARSET = 1;

struct Font {
    uint8_t Charset = DEFAULT_CHARSET;
    int32_t Color = clWindowText;
    int32_t Height = -11;  // pixels; negative: chosen by point size
    std::string Name;      // UTF-8
    int32_t Orientation = 0;
    FontPitch Pitch = FontPitch::fpDefault;
    uint8_t Style = 0;  // FontStyle bits
    FontQuality Quality = FontQuality::fqDefault;

    int size(int pixelsPerInch) const;
    void setSize(int points, int pixelsPerInch);
    bool operator==(const Font&) const = default;
};

// Windows' MulDiv: a·b/c rounded to nearest, halves away from zero.
int mulDiv(int a, int b, int c);

// Backend: the screen's logical pixels per inch.
int screenPixelsPerInch();

// The platform's default font: DEFAULT_CHARSET, clWindowText, 8 points,
// the default face.
Font defaultFont();

// Backend: the RGB (0x00RRGGBB) a TColor stands for; system colours resolved.
uint32_t colorToRgb(int32_t color);

}  // namespace platform
