// What is on the desktop and the clipboard, and a window that puts a known
// picture on the desktop.
#pragma once

#include <cstdint>
#include <string>

#include "pictures.h"

namespace e2e {

// Two grabs of the desktop that agree: the programs have finished drawing.
bool stableScreen(Image& out, double seconds);
bool screenPixel(int x, int y, uint32_t& c);

// A borderless window over the whole desktop showing a known picture
// (renderKnown) or a BMP file, until it is closed or killed.
int showPicture(const std::wstring& what);

// The clipboard's bitmap as a BMP file: 0 written, 1 no bitmap there.
int clipboardToBmp(const std::wstring& out);
int clearClipboard();
// The clipboard's CF_UNICODETEXT up to its terminating zero: 0 read, 1 no
// text there.
int clipboardText(std::wstring& out);
// The clipboard's contents replaced by a file: kind "png" puts its bytes as
// the "PNG" format, "dib" a BMP file's DIB (without its 14-byte header) as
// CF_DIB.
int setClipboardFromFile(const std::wstring& kind, const std::wstring& path);

}  // namespace e2e
