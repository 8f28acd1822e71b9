/*
 * Finds glyph-sized patches of ink in a region of the map and joins neighbouring ones into lines
 * of text. findBlobs flood-fills connected pixels and returns boxes in the map's coordinates, with
 * right and bottom exclusive. groupIntoTexts takes such blobs in any order, sorts them by left
 * edge and grows one text at a time, putting each blob into exactly one text.
 */
#include "axes/TextBoxes.h"

#include <algorithm>

namespace axes {

std::vector<Blob> findBlobs(const InkMap& map, const platform::Rect& r) {
    const platform::Rect region{std::max(0, r.left), std::max(0, r.top), std::min(map.width(), r.right),
                                std::min(map.height(), r.bottom)};
    std::vector<Blob> blobs;
    if (region.width() <= 0 || region.height() <= 0) return blobs;
    const int w = region.width(), h = region.height();
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    std::vector<int> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A fill starts only at a pixel of at least kTextInk, so a patch made of faint edge
            // pixels alone gives no blob.
            if (seen[size_t(y) * w + x] || map.at(region.left + x, region.top + y) < kTextInk) continue;
            Blob b{{x, y, x + 1, y + 1}, 0};
            stack.assign(1, y * w + x);
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int px = i % w, py = i / w;
                // The box is the core's, as the templates' boxes are.
                if (map.at(region.left + px, region.top + py) >= kTextInk) {
                    ++b.pixels;
                    b.box = {std::min(b.box.left, px), std::min(b.box.top, py), std::max(b.box.right, px + 1),
                             std::max(b.box.bottom, py + 1)};
                }
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        uint8_t& s = seen[size_t(ny) * w + nx];
                        // Pixels of at least kTextEdge carry the fill onward, so strokes joined by
                        // a faint bridge, even diagonally, become one blob, though the faint
                        // pixels count towards neither the box nor the pixel count.
                        if (s || map.at(region.left + nx, region.top + ny) < kTextEdge) continue;
                        // Marked when pushed, not when popped, so a pixel enters the stack once
                        // and is counted once.
                        s = 1;
                        stack.push_back(ny * w + nx);
                    }
            }
            // Oversized patches are dropped whole; their pixels stay marked as seen, so no part of
            // them starts a blob later.
            if (b.box.width() > kMaxGlyphSize || b.box.height() > kMaxGlyphSize) continue;
            b.box = {b.box.left + region.left, b.box.top + region.top, b.box.right + region.left, b.box.bottom + region.top};
            blobs.push_back(b);
        }
    return blobs;
}

std::vector<TextBox> groupIntoTexts(std::vector<Blob> blobs) {
    // The order by left edge is what allows the early break below: each later blob starts at least
    // as far right.
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.box.left < b.box.left; });
    std::vector<TextBox> texts;
    std::vector<bool> used(blobs.size(), false);
    for (size_t i = 0; i < blobs.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        TextBox t{blobs[i].box, {blobs[i]}};
        for (size_t j = i + 1; j < blobs.size(); ++j) {
            if (used[j]) continue;
            const platform::Rect& b = blobs[j].box;
            const int lineHeight = std::max(t.box.height(), b.height());
            // For a line height of 10, a gap of up to 6 pixels may join, 7 to 30 skips this blob,
            // and more than 30 ends the text. The floor of 2 lets very small marks join.
            if (b.left - t.box.right > std::max(2, lineHeight * 6 / 10)) {
                if (b.left - t.box.right > 3 * lineHeight) break;
                continue;
            }
            // On the text's line: overlapping rows, or a dot or dash within
            // them, or a dash in the upper half beside it (an exponent's sign).
            const int overlap = std::min(t.box.bottom, b.bottom) - std::max(t.box.top, b.top);
            // At line height 10, a dash 2 high and 5 wide qualifies if it lies within 5 rows above
            // or below the text's top.
            const bool sign = b.height() <= 0.3 * lineHeight && b.width() >= 2 * b.height() &&
                              b.top >= t.box.top - lineHeight / 2 && b.bottom <= t.box.top + lineHeight / 2;
            // One shared row is enough to pass; with none, only a sign does.
            if (overlap < 0.3 * std::min(t.box.height(), b.height()) && overlap < 1 && !sign) continue;
            // Leaves room for a raised exponent, up to a full line height above the text but only
            // half of one below.
            if (b.top < t.box.top - lineHeight || b.bottom > t.box.bottom + lineHeight / 2) continue;
            used[j] = true;
            t.blobs.push_back(blobs[j]);
            // The grown box is what the next blobs are measured against, so a text can extend
            // glyph by glyph.
            t.box = {std::min(t.box.left, b.left), std::min(t.box.top, b.top), std::max(t.box.right, b.right),
                     std::max(t.box.bottom, b.bottom)};
        }
        texts.push_back(std::move(t));
    }
    return texts;
}

}  // namespace axes
