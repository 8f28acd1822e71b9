#pragma once
// Fonts between the form library's attributes and GDI's LOGFONT.
#include <windows.h>

#include "platform/Font.h"

namespace win32 {

LOGFONTW logFontOf(const platform::Font& font);

// The attributes of a LOGFONT (as the font dialog returns it) with the
// given colour, 00BBGGRR.
platform::Font fontOf(const LOGFONTW& logFont, COLORREF color);

// The GDI font for these attributes. Owned by a small cache that keeps the
// fonts the last redraws used, so drawing a label does not make a font.
HFONT cachedFont(const platform::Font& font);

// A TColor as GDI's COLORREF (00BBGGRR), system colours resolved.
COLORREF colorRefOf(int32_t color);

}  // namespace win32
