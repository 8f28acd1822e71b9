#include "axes/GlyphReader.h"

#include <algorithm>
#include <cmath>

namespace axes {

namespace {

// Digits this small (pixels) need a margin over any other character.
constexpr double kTinyDigits = 6;
constexpr float kMinTinyMargin = 0.12f;
// Digits smaller than this (pixels) leave a + or x no more than its bar.
constexpr double kSignedDigits = 5.5;
// The templates' smallest digit height.
constexpr int kCoarsestTemplates = 5;
// A digit matched this well and this far ahead of any other is learnt.
constexpr float kSureGlyphScore = 0.7f, kSureGlyphMargin = 0.15f;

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

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The two template digit heights nearest to a glyph's.
void nearestSizes(const TemplateFace& face, double height, int& nearest, int& second) {
    auto distance = [&](int size) { return std::fabs(size - height); };
    // The coarsest templates only for glyphs smaller than the next size:
    // below it digits are told apart by a pixel or two, and a larger glyph
    // matches them by chance.
    auto usable = [&](int size) { return size > kCoarsestTemplates || height < kCoarsestTemplates + 0.5; };
    nearest = second = 0;
    for (const GlyphTemplate& t : face.glyphs)
        if (usable(t.digitHeight) && (nearest == 0 || distance(t.digitHeight) < distance(nearest))) nearest = t.digitHeight;
    for (const GlyphTemplate& t : face.glyphs)
        if (usable(t.digitHeight) && t.digitHeight != nearest && (second == 0 || distance(t.digitHeight) < distance(second)))
            second = t.digitHeight;
}

// The label's line of digits and the template sizes nearest to it.
struct Line {
    double top = 0, bottom = 0, digit = 1;
    int nearestSize = 0, secondSize = 0;
};

Line lineOf(const TextBox& label, const TemplateFace& face) {
    // The digits' height: the tallest blob's, unless that is a digit with
    // its superscript joined to it (wide, and well taller than the rest).
    std::vector<const Blob*> bySize;
    for (const Blob& b : label.blobs) bySize.push_back(&b);
    std::sort(bySize.begin(), bySize.end(), [](const Blob* a, const Blob* b) { return a->box.height() > b->box.height(); });
    int digitHeight = bySize[0]->box.height();
    if (bySize.size() > 1 && bySize[0]->box.width() > 0.9 * digitHeight && digitHeight > 1.25 * bySize[1]->box.height())
        digitHeight = bySize[1]->box.height();
    std::vector<int> tops, bottoms;
    for (const Blob& b : label.blobs)
        if (b.box.height() >= 0.75 * digitHeight) tops.push_back(b.box.top), bottoms.push_back(b.box.bottom);
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    Line line;
    line.top = tops[tops.size() / 2];
    line.bottom = bottoms[(bottoms.size() - 1) / 2];  // of two, the higher: a comma may hang from one
    line.digit = std::max(1.0, line.bottom - line.top);
    nearestSizes(face, line.digit, line.nearestSize, line.secondSize);
    return line;
}

// The box's rows that hold core ink, or an empty box.
platform::Rect shrinkToInk(const InkMap& map, platform::Rect r) {
    int top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (map.at(x, y) >= kTextInk) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    return bottom > top ? platform::Rect{r.left, top, r.right, bottom} : platform::Rect{};
}

// The holes of the glyph in the box: paper enclosed by its ink (at half its
// darkest). Blur closes holes but never opens one, so a glyph with more
// holes than a character's shape has is not that character.
int holesIn(const InkMap& map, const platform::Rect& r) {
    const int w = r.width() + 2, h = r.height() + 2;
    int darkest = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) darkest = std::max<int>(darkest, map.at(x, y));
    const int ink = darkest / 2;
    // Paper reached from outside the box (a frame of paper around it) is no hole.
    std::vector<uint8_t> state(size_t(w) * h, 0);  // 0 unknown, 1 ink, 2 reached
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int px = r.left + x - 1, py = r.top + y - 1;
            const bool inside = x > 0 && y > 0 && x < w - 1 && y < h - 1;
            if (inside && map.at(px, py) >= ink) state[size_t(y) * w + x] = 1;
        }
    auto fill = [&](int sx, int sy) {
        std::vector<int> stack{sy * w + sx};
        state[size_t(sy) * w + sx] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                uint8_t& s = state[size_t(n[1]) * w + n[0]];
                if (s == 0) s = 2, stack.push_back(n[1] * w + n[0]);
            }
        }
    };
    fill(0, 0);
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (state[size_t(y) * w + x] == 0) ++holes, fill(x, y);
    return holes;
}

// Holes of each character's shape in every face (a 4 may be open: 1 counts).
int shapeHoles(char32_t c) {
    switch (c) {
        case U'0': case U'4': case U'6': case U'9': case U'e': return 1;
        case U'8': return 2;
        default: return 0;
    }
}

// The best and the second-best character for the box, by template, among
// those its place on the line allows: digits fill the line, a superscript
// is a smaller digit raised above it, e, x and × stand lower, + within it.
std::pair<Match, Match> matchBox(const InkMap& map, const platform::Rect& r, const Line& line, const TemplateFace& face,
                                 bool& raised, int* holesFound = nullptr) {
    const double top = (r.top - line.top) / line.digit, bottom = (r.bottom - line.top) / line.digit;
    const double h = r.height() / line.digit, aspect = double(r.width()) / r.height();
    // A superscript's size rounds up at small sizes; standing above the
    // line and ending well above its bottom still tells it.
    raised = (h <= 0.85 && (bottom <= 0.7 || (top < -0.15 && bottom <= 0.85))) || (h <= 1 && top < -0.15 && bottom <= 0.7);
    // Whether a glyph fills the line is told from its faint ink too: a
    // serif 2's thin top may hold no core pixel at small sizes.
    auto faintRow = [&](int y) {
        for (int x = r.left; x < r.right; ++x)
            if (map.atClipped(x, y) >= kFaintInk) return true;
        return false;
    };
    int faintTop = r.top, faintBottom = r.bottom;
    while (faintTop > r.top - 2 && faintRow(faintTop - 1)) --faintTop;
    while (faintBottom < r.bottom + 2 && faintRow(faintBottom)) ++faintBottom;
    const double slack = std::max(1.0, 0.12 * line.digit);
    const bool fullHeight = std::fabs(faintTop - line.top) <= slack && std::fabs(faintBottom - line.bottom) <= slack;
    const bool lowered = r.top - line.top >= std::max(1.0, 0.2 * line.digit) && !fullHeight;
    const GlyphGrid grid = gridOfBox(map.row(0), map.width(), r.left, r.top, r.right, r.bottom);
    const int holes = holesIn(map, r);
    if (holesFound) *holesFound = holes;
    // A superscript is matched with the templates of its own size.
    int nearestSize = line.nearestSize, secondSize = line.secondSize;
    if (raised) nearestSizes(face, r.height(), nearestSize, secondSize);
    std::vector<Match> best;  // per character
    for (const GlyphTemplate& t : face.glyphs) {
        if (holes > shapeHoles(t.character)) continue;
        if (t.digitHeight != nearestSize && t.digitHeight != secondSize) continue;
        const bool digit = isDigit(t.character);
        if (raised && !digit) continue;
        // Math text sets × as high as the digits; text faces, lower.
        const bool times = t.character == U'\u00d7';
        if (!raised) {
            if (digit && !fullHeight) continue;
            const bool lowStanding = t.character == U'e' || t.character == U'x';
            if (lowStanding && !lowered) continue;
        }
        float ncc = 0;
        for (int i = 0; i < kGridCells; ++i) ncc += grid[size_t(i)] * t.grid[size_t(i)];
        float s = ncc - 0.5f * float(std::fabs(std::log(aspect / t.aspect)));
        if (!raised) {
            double place = std::fabs(top - t.top) + std::fabs(bottom - t.bottom);
            if (times) place = std::min(place, std::fabs(top) + std::fabs(bottom - 1));
            s -= 0.5f * float(place);
        }
        auto it = std::find_if(best.begin(), best.end(), [&](const Match& m) { return m.character == t.character; });
        if (it == best.end()) best.push_back({t.character, s});
        else it->score = std::max(it->score, s);
    }
    std::sort(best.begin(), best.end(), [](const Match& a, const Match& b) { return a.score > b.score; });
    return {best.empty() ? Match{} : best[0], best.size() > 1 ? best[1] : Match{}};
}

// A blob too wide for one glyph holds digits that touch: it is cut where
// both parts read best (the worse part's score is the cut's), again while a
// part is still too wide.
void splitWide(const InkMap& map, const platform::Rect& box, const Line& line, const TemplateFace& face,
               std::vector<platform::Rect>& out) {
    const int w = box.width();
    if (box.height() < 0.7 * line.digit || w <= 1.0 * line.digit || w < 5) {
        out.push_back(box);
        return;
    }
    const int margin = std::max(2, int(0.25 * line.digit));
    float bestScore = -1e9f;
    platform::Rect bestLeft{}, bestRight{};
    for (int x = box.left + margin; x <= box.right - margin; ++x) {
        const platform::Rect left = shrinkToInk(map, {box.left, box.top, x, box.bottom});
        const platform::Rect right = shrinkToInk(map, {x, box.top, box.right, box.bottom});
        if (left.width() <= 0 || right.width() <= 0) continue;
        bool raised = false;
        // A part still too wide reads badly as one glyph but may be split further: it scores its half.
        auto partScore = [&](const platform::Rect& p) {
            // A minus sign touching its digit is told by its shape: a dash
            // as wide as half a digit is high (an arm of a + is not).
            const double middle = ((p.top + p.bottom) / 2.0 - line.top) / line.digit;
            if (p.height() <= 0.3 * line.digit && p.width() >= 1.6 * p.height() && p.width() >= 0.5 * line.digit &&
                middle >= 0.2 && middle <= 0.85)
                return 1.f;
            if (p.width() > 1.0 * line.digit) {
                const platform::Rect half = shrinkToInk(map, {p.left, p.top, p.left + p.width() / 2, p.bottom});
                return half.width() > 0 ? matchBox(map, half, line, face, raised).first.score : -1e9f;
            }
            return matchBox(map, p, line, face, raised).first.score;
        };
        const float s = std::min(partScore(left), partScore(right));
        if (s > bestScore) bestScore = s, bestLeft = left, bestRight = right;
    }
    if (bestLeft.width() <= 0) {
        out.push_back(box);
        return;
    }
    splitWide(map, bestLeft, line, face, out);
    splitWide(map, bestRight, line, face, out);
}

// A comma touching a digit (small serif labels): the blob reaches below
// the digits' line only where the comma's tail is, at one end. It is cut
// off there when the rest is a digit standing on the line that reads well;
// a digit's own overshoot lies under its middle and keeps the blob whole.
bool detachComma(const InkMap& map, const platform::Rect& box, const Line& line, const TemplateFace& face,
                 std::vector<platform::Rect>& out) {
    const int base = int(line.bottom);
    if (box.bottom <= base || box.height() < 0.7 * line.digit || box.width() < 0.6 * line.digit) return false;
    int tailLeft = box.right, tailRight = box.left;
    for (int y = base; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (map.at(x, y) >= kTextInk) tailLeft = std::min(tailLeft, x), tailRight = std::max(tailRight, x + 1);
    const int narrow = std::max(2, int(std::lround(0.3 * line.digit)));
    if (tailRight - tailLeft > narrow) return false;
    const bool atRight = box.right - tailRight <= 1, atLeft = tailLeft - box.left <= 1;
    if (atRight == atLeft) return false;
    float best = kMinGlyphScore;
    platform::Rect digit{}, comma{};
    for (int d = -1; d <= 1; ++d) {
        const int cut = atRight ? tailLeft + d : tailRight + d;
        const platform::Rect rest = shrinkToInk(map, atRight ? platform::Rect{box.left, box.top, cut, box.bottom}
                                                             : platform::Rect{cut, box.top, box.right, box.bottom});
        const platform::Rect mark = shrinkToInk(map, atRight ? platform::Rect{cut, box.top, box.right, box.bottom}
                                                             : platform::Rect{box.left, box.top, cut, box.bottom});
        if (rest.width() <= 0 || mark.width() <= 0 || rest.bottom > base) continue;
        if (mark.width() > 0.45 * line.digit || mark.top - line.top < 0.5 * line.digit) continue;
        bool raised = false;
        const float score = matchBox(map, rest, line, face, raised).first.score;
        if (score > best) best = score, digit = rest, comma = mark;
    }
    if (digit.width() <= 0) return false;
    out.push_back(digit);
    out.push_back(comma);
    return true;
}

// A decimal point touching a digit (small sizes, where the point is one
// row on the digits' line beside the digit's foot or curve): the blob's
// last (or first) columns hold ink on the line's bottom rows only. They are
// cut off when the blob reads badly as one glyph and the rest reads well
// as a digit filling the line; a digit that reads well keeps its foot.
bool detachPoint(const InkMap& map, const platform::Rect& box, const Line& line, const TemplateFace& face,
                 std::vector<platform::Rect>& out) {
    if (box.height() < 0.7 * line.digit || box.width() < 0.6 * line.digit) return false;
    bool raised = false;
    const float whole = matchBox(map, box, line, face, raised).first.score;
    if (whole >= kMinGlyphScore + 0.1f) return false;
    float best = std::max(kMinGlyphScore + 0.05f, whole + 0.15f);
    platform::Rect digit{}, point{};
    const int widest = std::max(2, int(std::lround(0.35 * line.digit)));
    for (bool atRight : {true, false})
        for (int w = 1; w <= widest; ++w) {
            const int cut = atRight ? box.right - w : box.left + w;
            const platform::Rect mark = shrinkToInk(map, atRight ? platform::Rect{cut, box.top, box.right, box.bottom}
                                                                 : platform::Rect{box.left, box.top, cut, box.bottom});
            if (mark.width() <= 0 || mark.height() > std::max(1.0, 0.3 * line.digit)) continue;
            if (std::fabs(mark.bottom - line.bottom) > 1) continue;
            const platform::Rect rest = shrinkToInk(map, atRight ? platform::Rect{box.left, box.top, cut, box.bottom}
                                                                 : platform::Rect{cut, box.top, box.right, box.bottom});
            if (rest.width() <= 0 || rest.height() < 0.75 * line.digit) continue;
            const auto [match, second] = matchBox(map, rest, line, face, raised);
            if (match.character == 0 || !isDigit(match.character) || raised) continue;
            if (match.score > best) best = match.score, digit = rest, point = mark;
        }
    if (digit.width() <= 0) return false;
    out.push_back(digit);
    out.push_back(point);
    return true;
}

bool insideAny(const std::vector<platform::Rect>& boxes, int x, int y) {
    for (const platform::Rect& g : boxes)
        if (x >= g.left - 1 && x <= g.right && y >= g.top - 1 && y <= g.bottom) return true;
    return false;
}

// Marks too faint to have a core (a small size's decimal point or minus
// sign, anti-aliased across pixels) on the label's line, beside its glyphs:
// each joins the glyphs with the box of its faint ink.
void addFaintMarks(const InkMap& map, const TextBox& label, const Line& line, std::vector<platform::Rect>& glyphs) {
    const int x0 = std::max(0, label.box.left - int(std::lround(0.8 * line.digit))), x1 = std::min(map.width(), label.box.right);
    const int y0 = std::max(0, int(line.top)), y1 = std::min(map.height(), int(line.bottom) + 2);
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0;
    std::vector<uint8_t> seen(size_t(w) * (y1 - y0), 0);
    const std::vector<platform::Rect> cores = glyphs;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (seen[size_t(y - y0) * w + (x - x0)] || map.at(x, y) < kFaintInk || insideAny(cores, x, y)) continue;
            platform::Rect box{x, y, x + 1, y + 1};
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[size_t(y - y0) * w + (x - x0)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px + 1), std::max(box.bottom, py + 1)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
                        uint8_t& s = seen[size_t(ny - y0) * w + (nx - x0)];
                        if (s || map.at(nx, ny) < kFaintInk || insideAny(cores, nx, ny)) continue;
                        s = 1;
                        stack.push_back({nx, ny});
                    }
            }
            glyphs.push_back(box);
        }
}

}  // namespace

LabelReading readLabel(const InkMap& map, const TextBox& label, const TemplateFace& face) {
    LabelReading reading;
    if (label.blobs.empty()) return reading;
    const Line line = lineOf(label, face);
    reading.lineTop = line.top;
    reading.digit = line.digit;
    std::vector<platform::Rect> glyphs;
    for (const Blob& b : label.blobs)
        if (!detachComma(map, b.box, line, face, glyphs) && !detachPoint(map, b.box, line, face, glyphs))
            splitWide(map, b.box, line, face, glyphs);
    addFaintMarks(map, label, line, glyphs);
    std::sort(glyphs.begin(), glyphs.end(), [](const platform::Rect& a, const platform::Rect& b) { return a.left < b.left; });

    reading.complete = true;
    reading.score = 1;
    reading.margin = 1;
    for (const platform::Rect& r : glyphs) {
        const double top = (r.top - line.top) / line.digit, bottom = (r.bottom - line.top) / line.digit;
        const double h = r.height() / line.digit, w = r.width() / line.digit, aspect = double(r.width()) / r.height();
        GlyphReading gr;
        gr.score = 1;
        gr.margin = 1;
        // A comma's tail reaches below the digits' line (faintly, at small
        // sizes), a dot sits on it; a mark in between is neither for sure.
        int tail = 0, faintTail = 0;
        for (int y = int(line.bottom); y < int(line.bottom) + 3; ++y)
            for (int x = r.left - 1; x <= r.right; ++x) {
                const int ink = map.atClipped(x, y);
                tail += ink >= kTextInk;
                faintTail += ink >= kFaintInk;
            }
        const bool small = h <= 0.6 && w <= 0.42 && top >= 0.5;
        const double middle = (top + bottom) / 2;
        if (h <= 0.3 && aspect >= 1.6 && middle >= 0.2 && middle <= 0.85) {
            gr.character = '-';
            if (line.digit < kSignedDigits) reading.complete = false;
        } else if (h <= 0.3 && aspect >= 1.6 && middle < 0.2) {
            gr.character = '-';
            gr.superscript = true;
        } else if (small && (r.bottom - line.bottom >= 1 || tail >= 1)) {
            gr.character = ',';
        } else if (small && h <= 0.32 && aspect <= 2.5) {
            gr.character = '.';
            if (faintTail > 0) reading.complete = false;
        } else {
            bool raised = false;
            int holes = 0;
            const auto [best, second] = matchBox(map, r, line, face, raised, &holes);
            if (best.character == 0) {
                reading.complete = false;
                continue;
            }
            gr.character = plainForm(best.character);
            gr.superscript = raised;
            gr.score = best.score;
            gr.margin = second.character ? best.score - second.score : 1.f;
            gr.holesAsShape = holes == shapeHoles(best.character);
            gr.box = r;
        }
        reading.glyphs.push_back(gr);
    }
    // Ink on the label's line that no glyph explains (a faint minus sign or
    // decimal point) makes the reading incomplete: read without it, the
    // label would stand for another value. So does ink above the line of a
    // label with superscripts: an exponent's sign left out flips it.
    const bool superscripts = std::any_of(reading.glyphs.begin(), reading.glyphs.end(), [](const GlyphReading& g) { return g.superscript; });
    const int firstRow = superscripts ? std::min(int(line.top), label.box.top - 1) : int(line.top);
    const int reachLeft = int(std::lround(0.8 * line.digit));
    int unexplained = 0;
    for (int y = firstRow; y <= int(line.bottom); ++y)
        for (int x = label.box.left - reachLeft; x <= label.box.right; ++x) {
            if (map.atClipped(x, y) >= kFaintInk && !insideAny(glyphs, x, y)) ++unexplained;
        }
    if (unexplained > 0) reading.complete = false;
    // A dash just before a superscript is its sign.
    for (size_t i = 0; i + 1 < reading.glyphs.size(); ++i)
        if (reading.glyphs[i].character == '-' && reading.glyphs[i + 1].superscript) reading.glyphs[i].superscript = true;
    // The × of m×10^k stands for nothing but itself there (no label puts
    // a digit before 10^k), in whichever face or size it is set: how well it
    // matches does not count.
    const std::vector<GlyphReading>& read = reading.glyphs;
    for (size_t i = 0; i < read.size(); ++i) {
        const bool times = read[i].character == 'x' && read[i].score >= 0.3f && i + 3 < read.size() &&
                           read[i + 1].character == '1' && read[i + 2].character == '0' && !read[i + 1].superscript &&
                           !read[i + 2].superscript && read[i + 3].superscript;
        if (times) continue;
        // At the smallest sizes digits differ by a pixel or two: a match
        // barely better than another character's is a guess.
        const bool tiny = line.digit <= kTinyDigits && read[i].margin < kMinTinyMargin;
        reading.complete = reading.complete && read[i].score >= kMinGlyphScore && !tiny;
        reading.score = std::min(reading.score, read[i].score);
        reading.margin = std::min(reading.margin, read[i].margin);
    }
    bool inSuperscript = false;
    for (const GlyphReading& g : reading.glyphs) {
        if (g.superscript && !inSuperscript) reading.text += '^';
        inSuperscript = g.superscript;
        reading.text += g.character;
    }
    return reading;
}

TemplateFace withLearnedDigits(const InkMap& map, const std::vector<LabelReading>& readings, const TemplateFace& face) {
    TemplateFace learned = face;
    for (const LabelReading& r : readings) {
        if (!r.complete) continue;
        for (const GlyphReading& g : r.glyphs) {
            const bool sure = g.score >= kSureGlyphScore && g.margin >= kSureGlyphMargin && g.holesAsShape;
            if (g.superscript || !sure || g.character < '0' || g.character > '9' || g.box.width() <= 0) continue;
            const platform::Rect& b = g.box;
            learned.glyphs.push_back({char32_t(g.character), int(std::lround(r.digit)), float(b.width()) / float(b.height()),
                                      float((b.top - r.lineTop) / r.digit), float((b.bottom - r.lineTop) / r.digit),
                                      gridOfBox(map.row(0), map.width(), b.left, b.top, b.right, b.bottom)});
        }
    }
    return learned;
}

}  // namespace axes
