#pragma once
// The shapes the tick-label reader compares glyphs with. A template is a
// glyph's ink box resampled to a kGridWidth x kGridHeight coverage grid,
// with the box's aspect ratio and its top and bottom relative to the face's
// digits (0: a digit's top, 1: its bottom). Templates come in faces: the
// labels of one axis are read with one face. Sources: the faces prepared at
// build time (builtInTemplates) and faces rendered at run time from the
// installed fonts through the platform layer (renderedTemplates).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Font.h"

namespace axes {

inline constexpr int kGridWidth = 10, kGridHeight = 14, kGridCells = kGridWidth * kGridHeight;

// A grid ready for correlation: zero mean, unit length (all zeros when the
// glyph is one flat block).
using GlyphGrid = std::array<float, kGridCells>;

struct GlyphTemplate {
    char32_t character = 0;
    int digitHeight = 0;  // pixels, of the rendering it was made from
    float aspect = 0;     // ink box width / height
    float top = 0, bottom = 0;
    GlyphGrid grid{};
};

struct TemplateFace {
    std::string name;
    std::vector<GlyphTemplate> glyphs;
};

// The characters templates are made of; dots, commas and dashes are told
// by place and shape instead.
inline constexpr char32_t kTemplateCharacters[] = U"0123456789+eEx\u00d7";

// The generated table's layout: 4-bit cells, two to a byte.
struct PackedTemplate {
    uint8_t face;
    uint8_t digitHeight;
    char32_t character;
    float aspect, top, bottom;
    uint8_t cells[kGridCells / 2];
};
struct TemplateTable {
    const char* const* faceNames;
    int faceCount;
    const PackedTemplate* templates;
    int templateCount;
};
TemplateTable builtInTemplateTable();  // generated

// Where faces come from.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    virtual std::vector<TemplateFace> faces() const = 0;
};

// The faces plotting tools use most, prepared at build time.
class BuiltInTemplates : public TemplateSource {
public:
    std::vector<TemplateFace> faces() const override;
};

// The given fonts, drawn through the platform layer at a few digit heights.
class RenderedTemplates : public TemplateSource {
public:
    explicit RenderedTemplates(std::vector<platform::Font> fonts) : fonts_(std::move(fonts)) {}
    std::vector<TemplateFace> faces() const override;

private:
    std::vector<platform::Font> fonts_;
};

// The built-in faces, made once (the table is unpacked on first use).
const std::vector<TemplateFace>& builtInFaces();

// The grid of the ink box (x0, y0)..(x1, y1) of a coverage image (0..255,
// `stride` bytes a row), resampled by area.
GlyphGrid gridOfBox(const uint8_t* coverage, int stride, int x0, int y0, int x1, int y1);

// Makes a grid from raw cell values (any scale): zero mean, unit length.
void normaliseGrid(GlyphGrid& grid);

// Bytes of the built-in table (what the recogniser adds to the program).
size_t builtInTemplateBytes();

}  // namespace axes
