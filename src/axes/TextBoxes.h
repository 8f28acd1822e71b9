#pragma once
// Small blobs of ink (glyph parts) in a region of the map and the text
// boxes they make: blobs side by side on one line, close together.
#include <vector>

#include "axes/InkMap.h"
#include "platform/Geometry.h"

namespace axes {

inline constexpr int kTextInk = 100;  // darkness a glyph's core pixels have
inline constexpr int kTextEdge = 60;  // and the pixels that join its parts (hairlines)
inline constexpr int kFaintInk = 50;   // a mark too small to have a core still has this
inline constexpr int kMaxGlyphSize = 40;

struct Blob {
    platform::Rect box;  // map pixels
    int pixels = 0;
};

struct TextBox {
    platform::Rect box;
    std::vector<Blob> blobs;  // left to right
    double height() const { return box.height(); }
    double middleX() const { return (box.left + box.right) / 2.0; }
    double middleY() const { return (box.top + box.bottom) / 2.0; }
};

// The 8-connected blobs of ink inside the region: core pixels joined
// through edge pixels (a thin serif glyph's faint hairlines), no larger than
// kMaxGlyphSize either way (lines, curves and their attachments are larger).
std::vector<Blob> findBlobs(const InkMap& map, const platform::Rect& region);

// Blobs grouped into one-line texts.
std::vector<TextBox> groupIntoTexts(std::vector<Blob> blobs);

}  // namespace axes
