/*
 * Builds the glyph templates of each face and the normalised grids by which a glyph is compared
 * with them. Templates come from two sources, a packed table unpacked cell by cell or fonts drawn
 * to a bitmap and measured, and both end as the same GlyphTemplate. Drawn templates and glyphs cut
 * from a picture go through gridOfBox, so they are resampled alike whatever their pixel size.
 * Every grid ends in normaliseGrid, which lets a plain dot product of two grids serve as their
 * correlation.
 */
#include "axes/GlyphTemplates.h"

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Text.h"

namespace axes {

// Shifts the cells to mean 0 and scales them to length 1, so neither overall darkness nor contrast
// affects a match. A uniform grid has no length to divide by and becomes all zeros, which scores 0
// against any template.
void normaliseGrid(GlyphGrid& grid) {
    float mean = 0;
    for (float v : grid) mean += v;
    mean /= kGridCells;
    float length2 = 0;
    for (float& v : grid) {
        v -= mean;
        length2 += v * v;
    }
    const float scale = length2 > 1e-12f ? 1.f / std::sqrt(length2) : 0.f;
    for (float& v : grid) v *= scale;
}

// Each cell is the mean coverage of the area it spans, with pixels weighted by overlap: a cell
// from x = 1.25 to 2.5 takes 0.75 of pixel 1 and 0.5 of pixel 2. x1 and y1 are exclusive. The box
// must not be empty, or the division by the cell's area is 0/0, and must lie inside the coverage,
// as nothing is clipped here.
GlyphGrid gridOfBox(const uint8_t* coverage, int stride, int x0, int y0, int x1, int y1) {
    GlyphGrid grid{};
    const double cw = double(x1 - x0) / kGridWidth, ch = double(y1 - y0) / kGridHeight;
    for (int gy = 0; gy < kGridHeight; ++gy) {
        const double ay0 = y0 + ch * gy, ay1 = ay0 + ch;
        for (int gx = 0; gx < kGridWidth; ++gx) {
            const double ax0 = x0 + cw * gx, ax1 = ax0 + cw;
            double total = 0;
            for (int y = int(ay0); y < std::min(double(y1), ay1); ++y) {
                const double oy = std::min(ay1, y + 1.0) - std::max(ay0, double(y));
                if (oy <= 0) continue;
                for (int x = int(ax0); x < std::min(double(x1), ax1); ++x) {
                    const double ox = std::min(ax1, x + 1.0) - std::max(ax0, double(x));
                    if (ox > 0) total += ox * oy * coverage[size_t(y) * stride + x];
                }
            }
            grid[gy * kGridWidth + gx] = float(total / (cw * ch));
        }
    }
    normaliseGrid(grid);
    return grid;
}

std::vector<TemplateFace> BuiltInTemplates::faces() const {
    const TemplateTable table = builtInTemplateTable();
    std::vector<TemplateFace> faces(size_t(table.faceCount));
    for (int i = 0; i < table.faceCount; ++i) faces[size_t(i)].name = table.faceNames[i];
    for (int i = 0; i < table.templateCount; ++i) {
        const PackedTemplate& p = table.templates[i];
        GlyphTemplate t{p.character, p.digitHeight, p.aspect, p.top, p.bottom, {}};
        // Two cells share a byte, the even one in the high four bits: cell 5 is the low half of
        // byte 2. The 0 to 15 range needs no rescaling, since normalising removes it.
        for (int c = 0; c < kGridCells; ++c) t.grid[c] = float((p.cells[c / 2] >> (c % 2 ? 0 : 4)) & 0xF);
        normaliseGrid(t.grid);
        faces[p.face].glyphs.push_back(t);
    }
    return faces;
}

const std::vector<TemplateFace>& builtInFaces() {
    // Unpacked on the first call only; the reference stays valid until the program ends.
    static const std::vector<TemplateFace> faces = BuiltInTemplates().faces();
    return faces;
}

size_t builtInTemplateBytes() {
    const TemplateTable table = builtInTemplateTable();
    return sizeof(PackedTemplate) * size_t(table.templateCount);
}

namespace {

// UTF-8 of one character of the template set.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else {
        // Two bytes reach up to U+07FF, enough for ×: U+00D7 gives C3 97.
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

struct InkBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Coverage (0..255) of black text on white, and the box of what is darker
// than half.
InkBox coverageOf(const platform::Bitmap& b, std::vector<uint8_t>& coverage) {
    coverage.assign(size_t(b.width()) * b.height(), 0);
    // Starts inside out, so a bitmap without ink leaves a box that empty() reports.
    InkBox box{b.width(), b.height(), 0, 0};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t p = b.at(x, y);
            // The weights add up to 256, so white comes out as exactly 255 and its coverage as 0.
            const int lum = (int((p >> 16) & 0xFF) * 77 + int((p >> 8) & 0xFF) * 150 + int(p & 0xFF) * 29) >> 8;
            coverage[size_t(y) * b.width() + x] = uint8_t(255 - lum);
            if (255 - lum >= 96) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    return box;
}

}  // namespace

std::vector<TemplateFace> RenderedTemplates::faces() const {
    std::vector<TemplateFace> faces;
    for (const platform::Font& base : fonts_) {
        TemplateFace face{base.Name, {}};
        // Nominal heights only: integer division makes them font heights of 10, 12 and 17, and the
        // digit height stored is the one measured on the drawn 0.
        for (int height : {7, 9, 12}) {
            platform::Font font = base;
            font.Color = 0;  // black
            font.Height = -(height * 10 / 7);  // digits are about 0.7 of the em
            std::vector<uint8_t> coverage;
            InkBox zero{};
            // The digit's box fixes top and bottom for every character drawn at the same place.
            auto draw = [&](char32_t c, InkBox& box) {
                const std::string text = utf8(c);
                const platform::Size extent = platform::textExtent(font, text);
                platform::Bitmap b(std::max(1, extent.width + 4), std::max(1, extent.height + 4));
                for (int y = 0; y < b.height(); ++y) std::fill(b.row(y), b.row(y) + b.width(), platform::kWhite);
                platform::drawText(b, 2, 2, text, font, false);
                box = coverageOf(b, coverage);
                return b.width();
            };
            // The 0 goes first because the other characters are placed relative to it; without its
            // ink there is no height to divide by, so the size is skipped.
            draw(U'0', zero);
            if (zero.empty()) continue;
            const float digit = float(zero.y1 - zero.y0);
            for (const char32_t* c = kTemplateCharacters; *c; ++c) {
                InkBox box{};
                const int stride = draw(*c, box);
                if (box.empty()) continue;
                // With a 0 on rows 4 to 13, a character on rows 7 to 13 gets top 3/9 = 0.33 and
                // bottom 1. The grid must be taken before the next draw, which overwrites
                // coverage.
                GlyphTemplate t{*c, zero.y1 - zero.y0, float(box.x1 - box.x0) / float(box.y1 - box.y0),
                                float(box.y0 - zero.y0) / digit, float(box.y1 - zero.y0) / digit,
                                gridOfBox(coverage.data(), stride, box.x0, box.y0, box.x1, box.y1)};
                face.glyphs.push_back(t);
            }
        }
        if (!face.glyphs.empty()) faces.push_back(std::move(face));
    }
    return faces;
}

}  // namespace axes
