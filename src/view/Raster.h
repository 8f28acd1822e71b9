#pragma once
// Our own exact drawing operations on a platform::Bitmap (0x00RRGGBB,
// top-down); the picture's scaling is PictureScaler's.
// Every one clips to the bitmap, so coordinates may lie anywhere in the int
// range.
//
// Drawing rules:
// - A rectangle (left, top, right, bottom) covers x from left to right - 1
//   and y from top to bottom - 1; its outline is its outer ring of pixels.
//   A rectangle with right <= left or bottom <= top covers nothing.
// - A line from A to B covers A and stops one pixel short of B.
// - Inverting operations XOR each covered pixel with 0xFFFFFF and cover each
//   pixel at most once, so drawing one twice restores the pixels.
#include <array>
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace view {

constexpr uint32_t kInvertMask = 0xFFFFFF;

// The whole bitmap as a clip rectangle.
platform::Rect wholeOf(const platform::Bitmap& target);

// The operations below change only the pixels inside clip (the whole bitmap
// when none is given), and inside it exactly those that the unclipped
// operation changes, so that a part of a frame can be drawn again alone.
void fillBitmap(platform::Bitmap& target, uint32_t colour);
void fillRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour, const platform::Rect& clip);
// The same for an area that is mostly not drawn over before the present
// reads it (the white around the picture): its rows go past the caches.
void fillRectWrittenOnce(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour,
                         const platform::Rect& clip);
inline void fillRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour) {
    fillRect(target, rect, colour, wholeOf(target));
}
void outlineRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour, const platform::Rect& clip);
inline void outlineRect(platform::Bitmap& target, const platform::Rect& rect, uint32_t colour) {
    outlineRect(target, rect, colour, wholeOf(target));
}

// A 1-pixel inverting line from a to b (a covered, b not), in any direction.
// The minor coordinate at step i of the major one is the nearest integer to
// the exact line, halves rounded forward along the line.
void invertLine(platform::Bitmap& target, platform::Point a, platform::Point b, const platform::Rect& clip);
inline void invertLine(platform::Bitmap& target, platform::Point a, platform::Point b) {
    invertLine(target, a, b, wholeOf(target));
}

// The dash pattern of invertDashedRect: along the outline, starting at the
// top-left corner and going clockwise, kDashOn pixels are inverted, then
// kDashOff pixels are left untouched, and so on; the pattern runs on across
// the corners.
constexpr int kDashOn = 4;
constexpr int kDashOff = 2;

// The dashed inverting outline of the rectangle that spans the corners a and
// b, in whichever order they come: x from min to max - 1, y likewise.
void invertDashedRect(platform::Bitmap& target, platform::Point a, platform::Point b, const platform::Rect& clip);
inline void invertDashedRect(platform::Bitmap& target, platform::Point a, platform::Point b) {
    invertDashedRect(target, a, b, wholeOf(target));
}

// The outline of rect drawn with a solid pen penWidth pixels wide centred on
// it: each of the outline's four lines (x = left, x = right - 1, y = top,
// y = bottom - 1) is widened to cover from line - penWidth / 2 to
// line + (penWidth - 1) / 2 (for 10: line - 5 to line + 4), and the top and
// bottom bands reach sideways as far as the left and right ones.
void strokeRect(platform::Bitmap& target, const platform::Rect& rect, int penWidth, uint32_t colour, const platform::Rect& clip);
inline void strokeRect(platform::Bitmap& target, const platform::Rect& rect, int penWidth, uint32_t colour) {
    strokeRect(target, rect, penWidth, colour, wholeOf(target));
}
// The four bands that strokeRect fills (top, bottom, left, right).
std::array<platform::Rect, 4> strokeBands(const platform::Rect& rect, int penWidth);

}  // namespace view
