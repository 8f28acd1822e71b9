// win32 backend: screenPixelsPerInch, defaultFont, colorToRgb; LOGFONT
// conversions and the font cache.
#include "platform/win32/Font_win32.h"

#include <array>
#include <cwchar>
#include <utility>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace win32 {

namespace {

// Converts fonts and colours between the platform's types and GDI's, and keeps the few GDI fonts
// last created. A font to draw with goes through the cache, which calls logFontOf on a miss; the
// font dialog's result comes back through fontOf. Colours are resolved by colorRefOf, on which
// colorToRgb builds. Qualities are mapped by a pair of switches, and a value without a match
// becomes the default in both directions.
BYTE qualityOf(platform::FontQuality q) {
    using Q = platform::FontQuality;
    switch (q) {
        case Q::Draft: return DRAFT_QUALITY;
        case Q::Proof: return PROOF_QUALITY;
        case Q::NonAntialiased: return NONANTIALIASED_QUALITY;
        case Q::Antialiased: return ANTIALIASED_QUALITY;
        case Q::ClearType: return CLEARTYPE_QUALITY;
        case Q::ClearTypeNatural: return CLEARTYPE_NATURAL_QUALITY;
        case Q::Default: break;
    }
    return DEFAULT_QUALITY;
}

platform::FontQuality qualityFrom(BYTE q) {
    using Q = platform::FontQuality;
    switch (q) {
        case DRAFT_QUALITY: return Q::Draft;
        case PROOF_QUALITY: return Q::Proof;
        case NONANTIALIASED_QUALITY: return Q::NonAntialiased;
        case ANTIALIASED_QUALITY: return Q::Antialiased;
        case CLEARTYPE_QUALITY: return Q::ClearType;
        case CLEARTYPE_NATURAL_QUALITY: return Q::ClearTypeNatural;
        default: return Q::Default;
    }
}

// Labels use one or two fonts at a time; a few entries cover a font change
// without thrashing. Oldest entry goes first.
class FontCache {
public:
    // Slot 0 holds the newest font, and a hit does not move its entry. A returned handle belongs
    // to the cache and lasts until the fourth font created after it pushes it out, so callers
    // should fetch it again for each use and not delete it.
    HFONT get(const platform::Font& font) {
        for (auto& entry : entries_)
            if (entry.handle && entry.font == font) return entry.handle.get();
        const LOGFONTW lf = logFontOf(font);
        // The font is created before the entries move, so a failure leaves the cache as it was.
        UniqueFont handle(CreateFontIndirectW(&lf));
        if (!handle) throwLastError("Cannot create the font \"" + font.Name + "\"");
        // Runs from the back so that no entry is overwritten before it has moved on; the oldest,
        // in slot 3, is replaced.
        for (size_t i = entries_.size() - 1; i > 0; --i) entries_[i] = std::move(entries_[i - 1]);
        entries_[0].font = font;
        entries_[0].handle = std::move(handle);
        return entries_[0].handle.get();
    }

private:
    struct Entry {
        platform::Font font;
        UniqueFont handle;
    };
    std::array<Entry, 4> entries_;
};

}  // namespace

LOGFONTW logFontOf(const platform::Font& font) {
    LOGFONTW lf{};
    // The sign is kept: GDI takes a negative height as the character height and a positive one as
    // the cell height, which includes internal leading.
    lf.lfHeight = font.Height;
    lf.lfEscapement = font.Orientation;
    lf.lfOrientation = font.Orientation;
    lf.lfWeight = (font.Style & platform::fontStyle::bold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.Style & platform::fontStyle::italic) ? TRUE : FALSE;
    lf.lfUnderline = (font.Style & platform::fontStyle::underline) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.Style & platform::fontStyle::strikeOut) ? TRUE : FALSE;
    lf.lfCharSet = font.Charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = qualityOf(font.Quality);
    const BYTE pitch = font.Pitch == platform::FontPitch::Fixed      ? FIXED_PITCH
                       : font.Pitch == platform::FontPitch::Variable ? VARIABLE_PITCH
                                                                     : DEFAULT_PITCH;
    lf.lfPitchAndFamily = pitch | FF_DONTCARE;
    const std::wstring name = widen(font.Name);
    // Copies at most 31 characters. The structure was zeroed, so a longer name is cut but still
    // terminated.
    wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return lf;
}

platform::Font fontOf(const LOGFONTW& lf, COLORREF color) {
    platform::Font font;
    font.Height = lf.lfHeight;
    font.Name = narrow(std::wstring(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    font.Charset = lf.lfCharSet;
    font.Orientation = lf.lfOrientation;
    // Weights are reduced to bold or not: 700 and above count as bold, while a semibold 600 comes
    // back as regular.
    font.Style = static_cast<uint8_t>((lf.lfWeight >= FW_BOLD ? platform::fontStyle::bold : 0) |
                                      (lf.lfItalic ? platform::fontStyle::italic : 0) |
                                      (lf.lfUnderline ? platform::fontStyle::underline : 0) |
                                      (lf.lfStrikeOut ? platform::fontStyle::strikeOut : 0));
    // The low two bits hold the pitch; the higher ones hold the family, which is dropped.
    switch (lf.lfPitchAndFamily & 3) {
        case FIXED_PITCH: font.Pitch = platform::FontPitch::Fixed; break;
        case VARIABLE_PITCH: font.Pitch = platform::FontPitch::Variable; break;
        default: font.Pitch = platform::FontPitch::Default; break;
    }
    font.Quality = qualityFrom(lf.lfQuality);
    // The top byte is cleared, so the result is a plain colour and colorRefOf will not take it for
    // a system colour.
    font.Color = static_cast<int32_t>(color & 0xFFFFFF);
    return font;
}

HFONT cachedFont(const platform::Font& font) {
    // Shared by all callers and not locked, so fonts must be requested from one thread at a time.
    static FontCache cache;
    return cache.get(font);
}

COLORREF colorRefOf(int32_t color) {
    const uint32_t c = static_cast<uint32_t>(color);
    // A top byte of FF marks a system colour whose index is in the low byte: 0xFF000005 gives
    // GetSysColor(5), the window background.
    if ((c & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(c & 0xFF));
    if (color == platform::fontColor::none || color == platform::fontColor::controlDefault) return RGB(0, 0, 0);
    return c & 0xFFFFFF;
}

}  // namespace win32

namespace platform {

int screenPixelsPerInch() {
    // A null window stands for the whole screen. Without a device context or a usable value the
    // result is 96, the standard Windows density.
    win32::WindowDC screen(nullptr);
    const int ppi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return ppi > 0 ? ppi : 96;
}

uint32_t colorToRgb(int32_t color) {
    const COLORREF c = win32::colorRefOf(color);
    // COLORREF has red in the low byte, the result has it in the high one: 0x000000FF becomes
    // 0xFF0000.
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace platform
