#pragma once
// Reads a tick label's glyphs with the templates of one face. Dots, commas,
// dashes and superscripts are told by their size and place on the label's
// line of digits; every other glyph by its best template. The text uses a
// plain form: digits, '.', ',', '-' (hyphen or minus), '+', 'e' (e or E),
// 'x' (x or ×), and '^' before a run of superscript characters.
#include <string>
#include <vector>

#include "axes/GlyphTemplates.h"
#include "axes/InkMap.h"
#include "axes/TextBoxes.h"

namespace axes {

struct GlyphReading {
    char character = 0;      // plain form; '^'-runs are marked by superscript
    bool superscript = false;
    float score = 0;         // 1: a perfect match; shapes told by place score 1
    float margin = 0;        // over the best other character
    bool holesAsShape = true;  // the glyph has as many holes as the character's shape
    platform::Rect box;        // of a glyph matched with templates, its ink (map pixels)
};

struct LabelReading {
    std::string text;                // plain form
    std::vector<GlyphReading> glyphs;
    float score = 0;                 // the worst glyph's
    float margin = 0;                // the smallest margin
    bool complete = false;           // every blob became a glyph that matched well enough
    double lineTop = 0, digit = 0;   // the label's line of digits: top row and height
};

// A match this good at least is a glyph of the face.
inline constexpr float kMinGlyphScore = 0.65f;

LabelReading readLabel(const InkMap& map, const TextBox& label, const TemplateFace& face);

// The labels of one axis share one font: the face with templates added of
// the digits the readings matched beyond doubt, cut from the picture
// itself, so that the same digits in labels read less well match them.
TemplateFace withLearnedDigits(const InkMap& map, const std::vector<LabelReading>& readings, const TemplateFace& face);

}  // namespace axes
