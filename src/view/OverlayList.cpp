/*
 * Records a frame's overlay drawing as a list of steps and replays it, whole or one step at a
 * time, within a clip. An adding call first appends the rectangles its step may touch to rects_
 * and only then calls next, which closes that range in firstRect_ and hands out the slot to fill;
 * in the other order the rectangles would fall to the following step. clear comes first for each
 * frame, since the size it sets clips the footprints. Slots past count_ are leftovers kept for
 * their memory.
 */
#include "view/OverlayList.h"

#include "view/PointMarkers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Text.h"
#include "view/Compositor.h"
#include "view/Raster.h"

namespace view {

namespace {

__extension__ typedef __int128 Int128;
using i64 = long long;

// A long line's footprint is cut into pieces of this many steps, so that a
// slanted axis does not claim its whole bounding box.
constexpr i64 kLineChunk = 48;

}  // namespace

bool isEmpty(const platform::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give a result whose right is not beyond its left, or bottom not
// beyond its top, so check it with isEmpty before using its size.
platform::Rect intersection(const platform::Rect& a, const platform::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool intersects(const platform::Rect& a, const platform::Rect& b) { return !isEmpty(intersection(a, b)); }

// Widened before multiplying: 70000 by 70000 pixels is 4.9 billion, more than a 32-bit int holds.
long long area(const platform::Rect& r) { return isEmpty(r) ? 0 : (long long)(r.right - r.left) * (r.bottom - r.top); }

void OverlayList::clear(int frameWidth, int frameHeight) {
    width_ = frameWidth;
    height_ = frameHeight;
    // steps_ keeps its slots for next to fill again; only the count says how many are in the list.
    count_ = 0;
    rects_.clear();
    firstRect_.assign(1, 0);
}

// The measured extents stay where they are: they belong to whoever lists.
void OverlayList::swap(OverlayList& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    steps_.swap(other.steps_);
    std::swap(count_, other.count_);
    rects_.swap(other.rects_);
    firstRect_.swap(other.firstRect_);
}

void OverlayList::addFootprintRect(const platform::Rect& r) {
    // A step wholly outside the frame is still listed, with an empty footprint, so step indices do
    // not depend on what is visible.
    const platform::Rect clipped = intersection(r, {0, 0, width_, height_});
    if (!isEmpty(clipped)) rects_.push_back(clipped);
}

OverlayStep& OverlayList::next(OverlayStep::Kind kind) {
    if (count_ == steps_.size()) steps_.emplace_back();
    // A list that was never cleared lacks the opening 0 from which the first footprint starts.
    if (firstRect_.empty()) firstRect_.push_back(0);
    firstRect_.push_back(rects_.size());
    OverlayStep& s = steps_[count_++];
    // What the slot held before must not tell two equal steps apart.
    s.kind = kind;
    s.a = s.b = {};
    s.rect = {};
    s.opaque = false;
    s.markers.reset();
    // A text step overwrites both fields itself, so its old string stays and lends its memory to
    // the new one.
    if (kind != OverlayStep::Kind::Text) {
        s.text.clear();
        s.font = platform::Font{};
    }
    return s;
}

// The pixels invertLine covers, in pieces along the line: the minor offset
// at step i is floor((2·i·minorDelta + n) / (2·n)), as invertLine steps it.
void OverlayList::addLineFootprint(platform::Point a, platform::Point b) {
    const i64 dx = i64(b.x) - a.x, dy = i64(b.y) - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 n = xMajor ? std::llabs(dx) : std::llabs(dy);
    // Both ends on one pixel: no steps, so no footprint, and no division by zero in minorAt.
    if (n == 0) return;
    const i64 minorDelta = xMajor ? std::llabs(dy) : std::llabs(dx);
    const i64 major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const i64 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 majorLimit = xMajor ? width_ : height_;
    // Only the steps whose major coordinate lies in the frame.
    const i64 lo = majorStep > 0 ? std::max<i64>(0, -major0) : std::max<i64>(0, major0 - majorLimit + 1);
    // Step n, the far end, is excluded. Going down from 105 in a frame 100 long, lo is 6
    // (coordinate 99) and hi is at most 106, just past coordinate 0.
    const i64 hi = majorStep > 0 ? std::min<i64>(n, majorLimit - major0) : std::min<i64>(n, major0 + 1);
    // 128 bits because both factors can approach 2^32, and twice their product overflows 64. With
    // n = 4 and minorDelta = 2, steps 0 to 3 give offsets 0, 1, 1, 2: halves round away from the
    // start.
    auto minorAt = [&](i64 i) { return minor0 + minorStep * i64((Int128(2) * i * minorDelta + n) / (2 * n)); };
    // 100 visible steps make pieces of 48, 48 and 4. The minor coordinate only moves one way along
    // the line, so a piece's two end steps bound it.
    for (i64 i0 = lo; i0 < hi; i0 += kLineChunk) {
        const i64 i1 = std::min(hi, i0 + kLineChunk) - 1;
        const i64 ma = major0 + majorStep * i0, mb = major0 + majorStep * i1;
        const i64 na = minorAt(i0), nb = minorAt(i1);
        const i64 majorLow = std::min(ma, mb), majorHigh = std::max(ma, mb) + 1;
        // Clamped to just outside the frame, so the casts to int32_t cannot wrap a distant line
        // back into view, while a piece off the frame still clips to nothing.
        const i64 minorLow = std::clamp<i64>(std::min(na, nb), -1, (xMajor ? height_ : width_) + 1);
        const i64 minorHigh = std::clamp<i64>(std::max(na, nb) + 1, -1, (xMajor ? height_ : width_) + 1);
        const platform::Rect r = xMajor ? platform::Rect{int32_t(majorLow), int32_t(minorLow), int32_t(majorHigh), int32_t(minorHigh)}
                               : platform::Rect{int32_t(minorLow), int32_t(majorLow), int32_t(minorHigh), int32_t(majorHigh)};
        addFootprintRect(r);
    }
}

void OverlayList::invertLine(platform::Point a, platform::Point b) {
    addLineFootprint(a, b);
    OverlayStep& s = next(OverlayStep::Kind::InvertLine);
    s.a = a;
    s.b = b;
}

void OverlayList::invertDashedRect(platform::Point a, platform::Point b) {
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (r > l && bottom > t) {
        addFootprintRect({l, t, r, t + 1});
        addFootprintRect({l, bottom - 1, r, bottom});
        // The sides leave out the corner rows already listed. Corners (10,10) and (20,15) give
        // rows 10 and 14, then rows 11 to 13 in columns 10 and 19.
        addFootprintRect({l, t + 1, l + 1, bottom - 1});
        addFootprintRect({r - 1, t + 1, r, bottom - 1});
    }
    OverlayStep& s = next(OverlayStep::Kind::InvertDashedRect);
    s.a = a;
    s.b = b;
}

void OverlayList::text(int x, int y, const std::string& text, const platform::Font& font, bool opaque) {
    if (!text.empty()) {
        // Glyphs may reach beyond the extent (italic overhangs, smoothing
        // fringes), and a turned text anywhere within its length around
        // its origin: the footprint allows for both.
        const platform::Size e = extents_.of(font, text);
        // No point of the turned extent is farther from the origin than its diagonal, which is
        // less than width plus height. Upright text of 60 by 16 at (100,50) has no reach and
        // claims x 82 to 178, y 44 to 72.
        const i64 reach = font.Orientation != 0 ? i64(e.width) + e.height : 0;
        const i64 side = e.height + 2, below = e.height / 4 + 2;
        auto narrow = [](i64 v) { return int32_t(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
        addFootprintRect({narrow(i64(x) - side - reach), narrow(i64(y) - below - reach),
                          narrow(i64(x) + e.width + side + reach), narrow(i64(y) + e.height + below + reach)});
    }
    OverlayStep& s = next(OverlayStep::Kind::Text);
    s.a = {x, y};
    s.text = text;
    s.font = font;
    s.opaque = opaque;
}

void OverlayList::helpBox(const platform::Rect& box) {
    addFootprintRect(box);
    OverlayStep& s = next(OverlayStep::Kind::HelpBox);
    s.rect = box;
}

void OverlayList::redFrame() {
    const platform::Rect outline{0, 0, width_ - 1, height_ - 1};
    // Uses the same outline and pen width as drawStep's strokeRect; change them together, or the
    // footprint no longer matches the drawing.
    for (const platform::Rect& band : strokeBands(outline, kRedFramePenWidth)) addFootprintRect(band);
    OverlayStep& s = next(OverlayStep::Kind::RedFrame);
    s.rect = outline;
}

void OverlayList::markerParts(MarkerParts parts) {
    // Copied without clipping, so the batch must have been built for this frame's size. parts must
    // not be null, and is read here before being moved into the step.
    rects_.insert(rects_.end(), parts->footprint.begin(), parts->footprint.end());
    OverlayStep& s = next(OverlayStep::Kind::MarkerParts);
    s.markers = std::move(parts);
}

OverlayList::Footprint OverlayList::footprint(size_t i) const {
    // Points into rects_, so adding a step or clearing the list can invalidate it. The last step's
    // end comes from the extra entry in firstRect_.
    return {rects_.data() + firstRect_[i], rects_.data() + firstRect_[i + 1]};
}

void OverlayList::drawStep(platform::Bitmap& target, size_t i, const platform::Rect& clip) const {
    const OverlayStep& s = steps_[i];
    switch (s.kind) {
        // The view:: is needed: the member functions of the same names would hide the free ones
        // that draw.
        case OverlayStep::Kind::InvertLine: view::invertLine(target, s.a, s.b, clip); break;
        case OverlayStep::Kind::InvertDashedRect: view::invertDashedRect(target, s.a, s.b, clip); break;
        case OverlayStep::Kind::Text: {
            const platform::Rect c = intersection(clip, wholeOf(target));
            if (isEmpty(c)) break;
            platform::drawTextClipped(target, c, s.a.x, s.a.y, s.text, s.font, s.opaque);
            break;
        }
        case OverlayStep::Kind::HelpBox:
            fillRect(target, s.rect, platform::kWhite, clip);
            outlineRect(target, s.rect, platform::kRed, clip);
            break;
        case OverlayStep::Kind::RedFrame: strokeRect(target, s.rect, kRedFramePenWidth, platform::kRed, clip); break;
        case OverlayStep::Kind::MarkerParts:
            for (const MarkerPart& m : s.markers->parts)
                if (intersects(m.within, clip))
                    drawPointMarker(target, m.centre, m.colour, m.selected, intersection(m.within, clip));
            break;
    }
}

void OverlayList::draw(platform::Bitmap& target, const platform::Rect& clip) const {
    // Order matters, since an inverted line depends on the pixels the earlier steps left.
    for (size_t i = 0; i < count_; ++i) drawStep(target, i, clip);
}

}  // namespace view
