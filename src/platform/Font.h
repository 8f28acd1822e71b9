#pragma once
// The font object of the form library: eight stored attributes and the
// derived Size in points.
#include <cstdint>
#include <string>

namespace platform {

enum class FontPitch : uint8_t { Default, Variable, Fixed };
enum class FontQuality : uint8_t { Default, Draft, Proof, NonAntialiased, Antialiased, ClearType, ClearTypeNatural };

// The bits of Font::Style.
namespace fontStyle {
inline constexpr uint8_t bold = 1, italic = 2, underline = 4, strikeOut = 8;
}

// TColor values: 00BBGGRR, or FF0000nn for system colour nn.
namespace fontColor {
inline constexpr int32_t windowText = static_cast<int32_t>(0xFF000008u);
inline constexpr int32_t none = 0x1FFFFFFF;
inline constexpr int32_t controlDefault = 0x20000000;
}  // namespace fontColor

// Values of Font::Charset.
namespace fontCharset {
inline constexpr uint8_t systemDefault = 1;  // the character set of the system's locale
}

struct Font {
    uint8_t Charset = fontCharset::systemDefault;
    int32_t Color = fontColor::windowText;
    int32_t Height = -11;  // pixels; negative: chosen by point size
    std::string Name;      // UTF-8
    int32_t Orientation = 0;
    FontPitch Pitch = FontPitch::Default;
    uint8_t Style = 0;  // fontStyle bits
    FontQuality Quality = FontQuality::Default;

    int size(int pixelsPerInch) const;
    void setSize(int points, int pixelsPerInch);
    bool operator==(const Font&) const = default;
};

// Windows' MulDiv: a·b/c rounded to nearest, halves away from zero.
int mulDiv(int a, int b, int c);

// Backend: the screen's logical pixels per inch.
int screenPixelsPerInch();

// The platform's default font: the system's charset, the window text
// colour, 8 points, the default face.
Font defaultFont();

// Backend: the RGB (0x00RRGGBB) a TColor stands for; system colours resolved.
uint32_t colorToRgb(int32_t color);

}  // namespace platform
