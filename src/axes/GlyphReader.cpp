#include "axes/GlyphReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace axes {

namespace {

struct Glyph {
    platform::Rect box;
};

// Splits a blob that is too wide for one glyph (digits that touch) at its
// faintest columns.
void splitWide(const InkMap& map, const platform::Rect& box, int lineHeight, std::vector<Glyph>& out) {
    const int w = box.width();
    if (box.height() < 0.7 * lineHeight || w <= 1.05 * lineHeight || w < 6) {
        out.push_back({box});
        return;
    }
    // Between two glyphs no column holds a glyph's full ink; inside an 0
    // the top and bottom strokes do: the split goes where the darkest pixel
    // of the column is faintest (the fewest ink as the tie-break).
    int bestX = -1;
    double bestInk = 1e300;
    for (int x = box.left + w / 4; x < box.right - w / 4; ++x) {
        int darkest = 0, sum = 0;
        for (int y = box.top; y < box.bottom; ++y) darkest = std::max<int>(darkest, map.at(x, y)), sum += map.at(x, y);
        const double ink = darkest * 10000.0 + sum;
        if (ink < bestInk) bestInk = ink, bestX = x;
    }
    if (bestX < 0) {
        out.push_back({box});
        return;
    }
    // Each part shrinks to its own ink; a part without any is dropped.
    auto splitPart = [&](platform::Rect r) {
        int top = r.bottom, bottom = r.top;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (map.at(x, y) >= kTextInk) top = std::min(top, y), bottom = std::max(bottom, y + 1);
        if (bottom > top && r.right > r.left) splitWide(map, {r.left, top, r.right, bottom}, lineHeight, out);
    };
    splitPart({box.left, box.top, bestX, box.bottom});
    splitPart({bestX + 1, box.top, box.right, box.bottom});
}

struct Match {
    char32_t character = 0;
    float score = -1e9f;
};

char plainForm(char32_t c) {
    switch (c) {
        case U'E': return 'e';
        case U'\u00d7': return 'x';
        default: return char(c);
    }
}

}  // namespace

LabelReading readLabel(const InkMap& map, const TextBox& label, const TemplateFace& face) {
    LabelReading reading;
    int lineHeight = 0;
    for (const Blob& b : label.blobs) lineHeight = std::max(lineHeight, b.box.height());
    std::vector<Glyph> glyphs;
    for (const Blob& b : label.blobs) splitWide(map, b.box, lineHeight, glyphs);
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.box.left < b.box.left; });

    // The line of digits: the tall glyphs' tops and bottoms.
    std::vector<int> tops, bottoms;
    if (glyphs.empty()) return reading;
    int tallest = 0;
    for (const Glyph& g : glyphs) tallest = std::max(tallest, g.box.height());
    for (const Glyph& g : glyphs)
        if (g.box.height() >= 0.75 * tallest) tops.push_back(g.box.top), bottoms.push_back(g.box.bottom);
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    const double digitTop = tops[tops.size() / 2], digitBottom = bottoms[bottoms.size() / 2];
    const double digit = std::max(1.0, digitBottom - digitTop);

    // The sizes of the face nearest to the label's.
    int nearest = 0, second = 0;
    for (const GlyphTemplate& t : face.glyphs) {
        const int d = std::abs(t.digitHeight - int(std::lround(digit)));
        if (nearest == 0 || d < std::abs(nearest - int(std::lround(digit)))) nearest = t.digitHeight;
    }
    for (const GlyphTemplate& t : face.glyphs)
        if (t.digitHeight != nearest && (second == 0 || std::abs(t.digitHeight - digit) < std::abs(second - digit)))
            second = t.digitHeight;

    reading.complete = !glyphs.empty();
    reading.score = 1;
    reading.margin = 1;
    for (const Glyph& g : glyphs) {
        const platform::Rect& r = g.box;
        const double top = (r.top - digitTop) / digit, bottom = (r.bottom - digitTop) / digit;
        const double h = r.height() / digit, w = r.width() / digit, aspect = double(r.width()) / r.height();
        GlyphReading gr;
        if (getenv("AXES_GLYPHS")) fprintf(stderr, "glyph box %d,%d-%d,%d top %.2f bottom %.2f h %.2f w %.2f digit %.1f\n", r.left, r.top, r.right, r.bottom, top, bottom, h, w, digit);
        gr.score = 1;
        gr.margin = 1;
        // A comma's tail reaches below the digits' line (faintly, at small
        // sizes), a dot sits on it; a mark in between is neither for sure.
        int tail = 0, faintTail = 0;
        for (int y = int(digitBottom); y < int(digitBottom) + 3; ++y)
            for (int x = r.left - 1; x <= r.right; ++x) {
                const int ink = map.atClipped(x, y);
                tail += ink >= kTextInk;
                faintTail += ink >= kTextEdge / 2;
            }
        const bool small = h <= 0.6 && w <= 0.42 && top >= 0.5;
        if (h <= 0.3 && aspect >= 1.6 && (top + bottom) / 2 >= 0.2 && (top + bottom) / 2 <= 0.85) {
            gr.character = '-';
        } else if (h <= 0.3 && aspect >= 1.6 && (top + bottom) / 2 < 0.2) {
            gr.character = '-';
            gr.superscript = true;
        } else if (small && (r.bottom - digitBottom >= 1 || tail >= 1)) {
            gr.character = ',';
        } else if (small && h <= 0.32 && aspect <= 2.5) {
            gr.character = '.';
            if (faintTail > 0) reading.complete = false;
        } else {
            // Template match; a superscript is a smaller digit raised above the line.
            const bool raised = h <= 0.85 && (bottom <= 0.7 || (top < -0.15 && bottom <= 0.85));
            const GlyphGrid grid = gridOfBox(map.row(0), map.width(), r.left, r.top, r.right, r.bottom);
            std::vector<Match> best;  // the best per character
            for (const GlyphTemplate& t : face.glyphs) {
                if (t.digitHeight != nearest && t.digitHeight != second) continue;
                const bool digitCharacter = t.character >= U'0' && t.character <= U'9';
                if (raised && !digitCharacter) continue;
                // Digits fill the line; e, x and × stand lower, + inside it.
                const double slack = std::max(1.0, 0.12 * digit);
                const bool fullHeight = std::fabs(r.top - digitTop) <= slack && std::fabs(r.bottom - digitBottom) <= slack;
                if (!raised && digitCharacter && !fullHeight) continue;
                const bool lowStanding = t.character == U'e' || t.character == U'x' || t.character == U'\u00d7';
                if (!raised && lowStanding && r.top - digitTop < std::max(1.0, 0.2 * digit)) continue;
                if (!raised && t.character == U'+' && fullHeight) continue;
                float ncc = 0;
                for (int i = 0; i < kGridCells; ++i) ncc += grid[i] * t.grid[i];
                float s = ncc - 0.5f * float(std::fabs(std::log(aspect / t.aspect)));
                if (!raised) s -= 0.5f * float(std::fabs(top - t.top) + std::fabs(bottom - t.bottom));
                auto it = std::find_if(best.begin(), best.end(), [&](const Match& m) { return m.character == t.character; });
                if (it == best.end()) best.push_back({t.character, s});
                else it->score = std::max(it->score, s);
            }
            std::sort(best.begin(), best.end(), [](const Match& a, const Match& b) { return a.score > b.score; });
            if (best.empty()) {
                reading.complete = false;
                continue;
            }
            gr.character = plainForm(best[0].character);
            gr.superscript = raised;
            gr.score = best[0].score;
            gr.margin = best.size() > 1 ? best[0].score - best[1].score : 1.f;
            if (gr.score < kMinGlyphScore) reading.complete = false;
        }
        reading.score = std::min(reading.score, gr.score);
        reading.margin = std::min(reading.margin, gr.margin);
        reading.glyphs.push_back(gr);
    }
    // Ink on the label's line that no glyph explains (a faint minus sign or
    // decimal point) makes the reading incomplete: read without it, the
    // label would stand for another value.
    const int reachLeft = int(std::lround(0.8 * digit));
    int unexplained = 0;
    for (int y = int(digitTop); y < int(digitBottom) + 1; ++y)
        for (int x = label.box.left - reachLeft; x < label.box.right + 1; ++x) {
            if (x < 0 || y < 0 || x >= map.width() || y >= map.height() || map.at(x, y) < kTextEdge) continue;
            bool inGlyph = false;
            for (const Glyph& g : glyphs)
                if (x >= g.box.left - 1 && x <= g.box.right && y >= g.box.top - 1 && y <= g.box.bottom) inGlyph = true;
            unexplained += !inGlyph;
        }
    if (unexplained >= 2) reading.complete = false;
    // A dash just before a superscript is its sign.
    for (size_t i = 0; i + 1 < reading.glyphs.size(); ++i)
        if (reading.glyphs[i].character == '-' && reading.glyphs[i + 1].superscript) reading.glyphs[i].superscript = true;
    bool inSuperscript = false;
    for (const GlyphReading& g : reading.glyphs) {
        if (g.superscript && !inSuperscript) reading.text += '^';
        inSuperscript = g.superscript;
        reading.text += g.character;
    }
    return reading;
}

}  // namespace axes
