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

// Cuts b out of r: the up to four pieces of r that lie outside b.
void subtract(const TRect& r, const TRect& b, std::vector<TRect>& out) {
    if (!intersects(r, b)) {
        out.push_back(r);
        return;
    }
    const TRect i = intersection(r, b);
    if (r.Top < i.Top) out.push_back({r.Left, r.Top, r.Right, i.Top});
    if (i.Bottom < r.Bottom) out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
    if (r.Left < i.Left) out.push_back({r.Left, i.Top, i.Left, i.Bottom});
    if (i.Right < r.Right) out.push_back({i.Right, i.Top, r.Right, i.Bottom});
}

// Copies the rows of r between the frame and a patch laid out row by row.
template <class Copy>
void forEachRow(const TRect& r, Copy&& copy) {
    const size_t width = static_cast<size_t>(r.Right - r.Left);
    size_t at = 0;
    for (int y = r.Top; y < r.Bottom; ++y, at += width) copy(y, at, width);
}

}  // namespace

void addDisjoint(std::vector<TRect>& rects, const TRect& r) {
    if (isEmpty(r)) return;
    std::vector<TRect> pieces{r}, next;
    for (const TRect& held : rects) {
        next.clear();
        for (const TRect& p : pieces) subtract(p, held, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects.insert(rects.end(), pieces.begin(), pieces.end());
}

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

KeptComposition::Patch KeptComposition::keepUnder(const platform::Bitmap& frame, const OverlayList& list,
                                                  size_t step) {
    size_t total = 0;
    for (const TRect& r : list.footprint(step)) total += static_cast<size_t>(area(r));
    Patch kept = sparePatch();
    uint32_t* into = kept.reserve(total);
    for (const TRect& r : list.footprint(step)) {
        forEachRow(r, [&](int y, size_t at, size_t width) {
            std::memcpy(into + at, frame.row(y) + r.Left, width * 4);
        });
        into += static_cast<size_t>(area(r));
    }
    return kept;
}

void KeptComposition::composeAfresh(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                                    const OverlayList& overlays) {
    compositor_.composeBase(frame, picture, view);
    for (Patch& p : under_) spare_.push_back(std::move(p));
    under_.resize(overlays.size());
    for (size_t i = 0; i < overlays.size(); ++i) under_[i] = keepUnder(frame, overlays, i);
    if (spare_.size() > kSpareLimit) spare_.resize(kSpareLimit);
    overlays.draw(frame, wholeOf(frame));
}

FrameDamage KeptComposition::update(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                                    OverlayList& overlays) {
    const Key key{picture.identity(), frame.identity(), view};
    const bool wasValid = valid_ && key == key_;
    // Whatever fails half way leaves nothing to build on.
    valid_ = false;
    FrameDamage damage;
    if (!wasValid) {
        composeAfresh(frame, picture, view, overlays);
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
                for (const TRect& r : shown_.footprint(k)) addDisjoint(dirty_, r);
        for (size_t j = 0; j < overlays.size(); ++j)
            if (match_[j] < 0)
                for (const TRect& r : overlays.footprint(j)) addDisjoint(dirty_, r);
        long long dirtyArea = 0;
        TRect dirtyBounds{0, 0, 0, 0};
        for (const TRect& d : dirty_) {
            dirtyArea += area(d);
            dirtyBounds = isEmpty(dirtyBounds) ? d
                                               : TRect{std::min(dirtyBounds.Left, d.Left), std::min(dirtyBounds.Top, d.Top),
                                                       std::max(dirtyBounds.Right, d.Right),
                                                       std::max(dirtyBounds.Bottom, d.Bottom)};
        }

        if (dirtyArea * kMendLimitDenominator > (long long)frame.width() * frame.height()) {
            composeAfresh(frame, picture, view, overlays);
            damage.whole = true;
        } else {
            // The composition back in every dirty rectangle: from what was
            // kept under the shown steps, and elsewhere the frame holds it.
            for (size_t k = 0; k < shown_.size(); ++k) {
                size_t base = 0;
                for (const TRect& r : shown_.footprint(k)) {
                    for (const TRect& d : dirty_) {
                        if (!intersects(r, dirtyBounds)) break;
                        const TRect c = intersection(r, d);
                        if (isEmpty(c)) continue;
                        const size_t width = static_cast<size_t>(r.Right - r.Left);
                        for (int y = c.Top; y < c.Bottom; ++y)
                            std::memcpy(frame.row(y) + c.Left,
                                        under_[k].data() + base + (y - r.Top) * width + (c.Left - r.Left),
                                        static_cast<size_t>(c.Right - c.Left) * 4);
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
                for (const TRect& r : overlays.footprint(j))
                    if (intersects(r, dirtyBounds)) {
                        reaching.push_back(j);
                        break;
                    }
            for (const TRect& d : dirty_)
                for (size_t j : reaching)
                    for (const TRect& r : overlays.footprint(j))
                        if (intersects(r, d)) {
                            overlays.drawStep(frame, j, d);
                            break;
                        }
            for (const TRect& d : dirty_) damage.parts.push_back({d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top});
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
