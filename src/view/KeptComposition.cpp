#include "view/KeptComposition.h"

#include <algorithm>
#include <cstring>

#include "view/Raster.h"

namespace view {

namespace {

// Beyond this share of the frame, composing afresh and showing the whole
// frame costs no more than mending it piece by piece.
constexpr long long kMendLimitDenominator = 2;

// Patches kept for reuse beyond those of one frame's changed steps.
constexpr size_t kSpareLimit = 64;

// Copies the rows of r between the frame and a patch laid out row by row.
template <class Copy>
void forEachRow(const platform::Rect& r, Copy&& copy) {
    const size_t width = static_cast<size_t>(r.right - r.left);
    size_t at = 0;
    for (int y = r.top; y < r.bottom; ++y, at += width) copy(y, at, width);
}

}  // namespace

uint32_t* KeptComposition::Patch::reserve(size_t count) {
    if (count > capacity) {
        pixels.reset(new uint32_t[count]);
        capacity = count;
    }
    return pixels.get();
}

KeptComposition::Patch KeptComposition::sparePatch() {
    if (spare_.empty()) return {};
    Patch p = std::move(spare_.back());
    spare_.pop_back();
    return p;
}

template <class FillRect>
void KeptComposition::Patch::fill(const OverlayList& list, size_t step, FillRect&& fillRect) {
    size_t total = 0;
    for (const platform::Rect& r : list.footprint(step)) total += static_cast<size_t>(area(r));
    uint32_t* into = reserve(total);
    for (const platform::Rect& r : list.footprint(step)) {
        fillRect(r, into);
        into += static_cast<size_t>(area(r));
    }
    remade = false;
}

KeptComposition::Patch KeptComposition::keepUnder(const platform::Bitmap& frame, const OverlayList& list,
                                                  size_t step) {
    Patch kept = sparePatch();
    kept.fill(list, step, [&](const platform::Rect& r, uint32_t* into) {
        forEachRow(r, [&](int y, size_t at, size_t width) {
            std::memcpy(into + at, frame.row(y) + r.left, width * 4);
        });
    });
    return kept;
}

void KeptComposition::composeAfresh(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                                    const CompositionLayer& layer, const OverlayList& overlays) {
    compositor_.composeBase(frame, picture, view);
    if (layer.draw) layer.draw(frame, view);
    // A frame just composed is written past the caches, so reading back what
    // lies under every step costs more than its share of the frame (a miss
    // per row of a tall narrow footprint). A bare composition is made from
    // the picture for a step when it is first needed: most steps never
    // need it.
    keepUnderAndDraw(frame, overlays, /*remadeWhenNeeded=*/!layer.draw);
}

void KeptComposition::keepUnderAndDraw(platform::Bitmap& frame, const OverlayList& overlays, bool remadeWhenNeeded) {
    for (Patch& p : under_) spare_.push_back(std::move(p));
    under_.resize(overlays.size());
    for (size_t i = 0; i < overlays.size(); ++i) {
        if (remadeWhenNeeded) {
            under_[i] = sparePatch();
            under_[i].remade = true;
        } else {
            under_[i] = keepUnder(frame, overlays, i);
        }
    }
    if (spare_.size() > kSpareLimit) spare_.resize(kSpareLimit);
    overlays.draw(frame, wholeOf(frame));
}

void KeptComposition::remake(size_t k, const platform::Bitmap& frame, const platform::Bitmap& picture) {
    under_[k].fill(shown_, k, [&](const platform::Rect& r, uint32_t* into) {
        compositor_.composeRectInto(into, r, picture, key_.view, frame.width(), frame.height());
    });
}

void KeptComposition::putBackUnderShown(platform::Bitmap& frame) const {
    // Every patch holds pure composition, so their order does not matter
    // where steps overlap.
    for (size_t k = 0; k < shown_.size(); ++k) {
        const uint32_t* from = under_[k].data();
        for (const platform::Rect& r : shown_.footprint(k)) {
            forEachRow(r, [&](int y, size_t at, size_t width) {
                std::memcpy(frame.row(y) + r.left, from + at, width * 4);
            });
            from += static_cast<size_t>(area(r));
        }
    }
}

FrameDamage KeptComposition::update(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                                    const CompositionLayer& layer, OverlayList& overlays) {
    const Key key{picture.identity(), frame.identity(), layer.key, bool(layer.draw), view};
    const bool wasValid = valid_ && key == key_;
    // A layer is drawn at positions rounded from the view, which need not
    // move by whole pixels with it, so only a bare composition is moved.
    const bool movable = valid_ && !wasValid && !layer.draw && !key_.layered && key.picture == key_.picture &&
                         key.frame == key_.frame && key.view.zoom == key_.view.zoom;
    // Whatever fails half way leaves nothing to build on.
    valid_ = false;
    FrameDamage damage;
    if (!wasValid) {
        // Before the maps are moved on: they are still the shown view's.
        if (movable)
            for (size_t k = 0; k < shown_.size(); ++k)
                if (under_[k].remade) remake(k, frame, picture);
        const std::optional<platform::Point> move =
            movable ? compositor_.prepareMove(frame, picture, view) : std::nullopt;
        if (move) {
            putBackUnderShown(frame);
            compositor_.composeMoved(frame, picture, view, *move);
            // The moved frame went through the caches: reading it back is cheap.
            keepUnderAndDraw(frame, overlays, /*remadeWhenNeeded=*/false);
        } else {
            composeAfresh(frame, picture, view, layer, overlays);
        }
        damage.whole = true;
    } else {
        // Steps found in both lists in the same order keep their pixels;
        // the others are the damage.
        match_.assign(overlays.size(), -1);
        std::vector<bool>& oldKept = oldKept_;
        oldKept.assign(shown_.size(), false);
        size_t from = 0;
        for (size_t j = 0; j < overlays.size() && from < shown_.size(); ++j)
            for (size_t k = from; k < shown_.size(); ++k)
                if (shown_[k] == overlays[j]) {
                    match_[j] = static_cast<int>(k);
                    oldKept[k] = true;
                    from = k + 1;
                    break;
                }
        dirty_.clear();
        for (size_t k = 0; k < shown_.size(); ++k)
            if (!oldKept[k])
                for (const platform::Rect& r : shown_.footprint(k)) addDisjoint(dirty_, r);
        for (size_t j = 0; j < overlays.size(); ++j)
            if (match_[j] < 0)
                for (const platform::Rect& r : overlays.footprint(j)) addDisjoint(dirty_, r);
        long long dirtyArea = 0;
        platform::Rect dirtyBounds{0, 0, 0, 0};
        for (const platform::Rect& d : dirty_) {
            dirtyArea += area(d);
            dirtyBounds = isEmpty(dirtyBounds) ? d
                                               : platform::Rect{std::min(dirtyBounds.left, d.left), std::min(dirtyBounds.top, d.top),
                                                       std::max(dirtyBounds.right, d.right),
                                                       std::max(dirtyBounds.bottom, d.bottom)};
        }

        if (dirtyArea * kMendLimitDenominator > (long long)frame.width() * frame.height()) {
            composeAfresh(frame, picture, view, layer, overlays);
            damage.whole = true;
        } else {
            // Mended and presented in few rectangles: a text is drawn
            // again once per rectangle it reaches, and each piece is a call
            // into the system.
            dirty_ = mergeForPresent(dirty_);
            // The composition back in every dirty rectangle: from what was
            // kept under the shown steps, and elsewhere the frame holds it.
            for (size_t k = 0; k < shown_.size(); ++k) {
                size_t base = 0;
                for (const platform::Rect& r : shown_.footprint(k)) {
                    for (const platform::Rect& d : dirty_) {
                        if (!intersects(r, dirtyBounds)) break;
                        const platform::Rect c = intersection(r, d);
                        if (isEmpty(c)) continue;
                        if (under_[k].remade) remake(k, frame, picture);
                        const size_t width = static_cast<size_t>(r.right - r.left);
                        for (int y = c.top; y < c.bottom; ++y)
                            std::memcpy(frame.row(y) + c.left,
                                        under_[k].data() + base + (y - r.top) * width + (c.left - r.left),
                                        static_cast<size_t>(c.right - c.left) * 4);
                    }
                    base += static_cast<size_t>(area(r));
                }
            }
            // The patches of steps gone are reused for the steps new.
            for (size_t k = 0; k < shown_.size(); ++k)
                if (!oldKept[k]) spare_.push_back(std::move(under_[k]));
            nextUnder_.resize(overlays.size());
            for (size_t j = 0; j < overlays.size(); ++j)
                nextUnder_[j] = match_[j] >= 0 ? std::move(under_[match_[j]]) : keepUnder(frame, overlays, j);
            under_.swap(nextUnder_);
            if (spare_.size() > kSpareLimit) spare_.resize(kSpareLimit);
            // Only the steps that reach the damage at all are looked at
            // piece by piece.
            std::vector<size_t>& reaching = reaching_;
            reaching.clear();
            for (size_t j = 0; j < overlays.size(); ++j)
                for (const platform::Rect& r : overlays.footprint(j))
                    if (intersects(r, dirtyBounds)) {
                        reaching.push_back(j);
                        break;
                    }
            for (const platform::Rect& d : dirty_)
                for (size_t j : reaching)
                    for (const platform::Rect& r : overlays.footprint(j))
                        if (intersects(r, d)) {
                            overlays.drawStep(frame, j, d);
                            break;
                        }
            damage.parts = dirty_;
        }
    }
    if (presentWhole_) {
        damage.whole = true;
        damage.parts.clear();
    }
    presentWhole_ = false;
    shown_.swap(overlays);
    key_ = key;
    valid_ = true;
    return damage;
}

}  // namespace view
