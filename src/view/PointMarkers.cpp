#include "view/PointMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "view/Raster.h"

namespace view {

namespace {

constexpr std::array<uint32_t, model::kSeriesColourCount> kPalette = {
    platform::rgb(228, 26, 28),  platform::rgb(30, 110, 230), platform::rgb(0, 160, 60),  platform::rgb(160, 40, 200),
    platform::rgb(255, 120, 0),  platform::rgb(0, 170, 190),  platform::rgb(140, 80, 20), platform::rgb(240, 0, 150),
};

constexpr int kReach = kMarkerReach;

struct StampPixel {
    int8_t dx, dy;
    bool ring;  // else halo
};

// Pixels whose middle lies within half a width of the circle belong to the
// ring; the next pixel outwards and inwards, to the halo.
std::vector<StampPixel> makeStamp(double halfWidth) {
    std::vector<StampPixel> halo, ring;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const double off = std::abs(std::sqrt(double(dx * dx + dy * dy)) - kMarkerRadius);
            if (off <= halfWidth)
                ring.push_back({int8_t(dx), int8_t(dy), true});
            else if (off <= halfWidth + 1)
                halo.push_back({int8_t(dx), int8_t(dy), false});
        }
    halo.insert(halo.end(), ring.begin(), ring.end());  // the halo first, the ring over it
    return halo;
}

const std::vector<StampPixel>& stamp(bool selected) {
    static const std::vector<StampPixel> plain = makeStamp(0.5), thick = makeStamp(1.0);
    return selected ? thick : plain;
}

}  // namespace

uint32_t seriesColour(uint8_t index) { return kPalette[index % kPalette.size()]; }

void drawPointMarker(platform::Bitmap& frame, platform::Point centre, uint32_t colour, bool selected,
                     const platform::Rect& clip) {
    const int x0 = std::max(clip.left, 0), y0 = std::max(clip.top, 0);
    const int x1 = std::min(clip.right, frame.width()), y1 = std::min(clip.bottom, frame.height());
    const bool inside = centre.x - kReach >= x0 && centre.y - kReach >= y0 && centre.x + kReach < x1 &&
                        centre.y + kReach < y1;
    for (const StampPixel& s : stamp(selected)) {
        const int x = centre.x + s.dx, y = centre.y + s.dy;
        if (!inside && (x < x0 || y < y0 || x >= x1 || y >= y1)) continue;
        frame.at(x, y) = s.ring ? colour : platform::kWhite;
    }
}

namespace {

// The image rectangle beyond which no point's marker reaches into frame by
// view; the margin of a pixel more than the reach allows for the rounding
// to the paint box.
struct ImageBounds {
    Extended left, top, right, bottom;
    bool holds(RealPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

ImageBounds reachOf(platform::Size frame, const ViewState& view) {
    const Extended margin = (kReach + 1) / view.zoom;
    return {-view.offsetX - margin, -view.offsetY - margin, frame.width / view.zoom - view.offsetX + margin,
            frame.height / view.zoom - view.offsetY + margin};
}

platform::Size sizeOf(const platform::Bitmap& frame) { return {frame.width(), frame.height()}; }

void drawOne(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view, const platform::Rect& clip,
             const model::TablePoint& p) {
    drawPointMarker(frame, imageToScreen(view, p.at), seriesColour(table.series()[p.series].colour), p.selected, clip);
}

}  // namespace

void drawPointMarkers(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view) {
    const ImageBounds bounds = reachOf(sizeOf(frame), view);
    const platform::Rect clip = wholeOf(frame);
    for (const model::TablePoint& p : table.points())
        if (bounds.holds(p.at)) drawOne(frame, table, view, clip, p);
}

void MarkersInSmallFrame::draw(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view) {
    const model::PointList& points = table.points();
    if (revision_ != table.revision()) {
        byX_.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) byX_[i] = {double(points[i].at.x), uint32_t(i)};
        std::sort(byX_.begin(), byX_.end());
        revision_ = table.revision();
    }
    const ImageBounds bounds = reachOf(sizeOf(frame), view);
    // A column of a pixel more either side: x was rounded to a double.
    auto first = std::lower_bound(byX_.begin(), byX_.end(), std::pair{double(bounds.left) - 1, uint32_t(0)});
    reaching_.clear();
    for (auto it = first; it != byX_.end() && it->first <= double(bounds.right) + 1; ++it)
        if (bounds.holds(points[it->second].at)) reaching_.push_back(it->second);
    std::sort(reaching_.begin(), reaching_.end());  // overlapping markers as the table orders them
    const platform::Rect clip = wholeOf(frame);
    for (uint32_t i : reaching_) drawOne(frame, table, view, clip, points[i]);
}

namespace {

constexpr int kCell = 32;  // screen pixels per grid cell, either way

// The screen rectangle a marker may change.
platform::Rect reachBox(platform::Point c) {
    return {c.x - kReach, c.y - kReach, c.x + kReach + 1, c.y + kReach + 1};
}

}  // namespace

void MarkersOverSteps::place(const model::PointsTable& table, const ViewState& view, platform::Size frame,
                             const std::vector<uint32_t>* only) {
    placed_.clear();
    const ImageBounds bounds = reachOf(frame, view);
    const model::PointList& points = table.points();
    auto consider = [&](uint32_t i) {
        if (bounds.holds(points[i].at)) placed_.push_back({imageToScreen(view, points[i].at), i});
    };
    if (only)
        for (uint32_t i : *only) consider(i);
    else
        for (uint32_t i = 0; i < points.size(); ++i) consider(i);
    // Cells cover the frame and a reach beyond it, where centres may lie.
    columns_ = (frame.width + 2 * kReach) / kCell + 1;
    rows_ = (frame.height + 2 * kReach) / kCell + 1;
    auto cellOf = [&](platform::Point c) {
        const int cx = std::clamp((c.x + kReach) / kCell, 0, columns_ - 1);
        const int cy = std::clamp((c.y + kReach) / kCell, 0, rows_ - 1);
        return static_cast<size_t>(cy) * columns_ + cx;
    };
    cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
    for (const Placed& p : placed_) ++cellStart_[cellOf(p.centre) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(placed_.size());
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t k = 0; k < placed_.size(); ++k) cellItems_[fill[cellOf(placed_[k].centre)]++] = k;
}

template <class Visit>
void MarkersOverSteps::forEachNear(const platform::Rect& r, Visit&& visit) const {
    // A centre within the reach of r, in cells.
    const int cx0 = std::clamp((r.left - kReach + kReach) / kCell, 0, columns_ - 1);
    const int cx1 = std::clamp((r.right - 1 + kReach + kReach) / kCell, 0, columns_ - 1);
    const int cy0 = std::clamp((r.top - kReach + kReach) / kCell, 0, rows_ - 1);
    const int cy1 = std::clamp((r.bottom - 1 + kReach + kReach) / kCell, 0, rows_ - 1);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * columns_ + cx;
            for (uint32_t j = cellStart_[cell]; j < cellStart_[cell + 1]; ++j) {
                const uint32_t k = cellItems_[j];
                if (intersects(reachBox(placed_[k].centre), r)) visit(k);
            }
        }
}

void MarkersOverSteps::add(OverlayList& list, const model::PointsTable& table, const ViewState& view,
                           const std::vector<uint32_t>* only) {
    const platform::Size frame = list.frameSize();
    const Key key{table.revision(), view.zoom, view.offsetX, view.offsetY, frame.width, frame.height};
    // A subset changes with its frame's view, so it is placed each time.
    const bool placedBefore = !only && key_ == key;
    if (!placedBefore) {
        key_.reset();
        place(table, view, frame, only);
        if (!only) key_ = key;
    }
    nextFootprints_.clear();
    for (size_t i = 0; i < list.size(); ++i)
        for (const platform::Rect& r : list.footprint(i)) nextFootprints_.push_back(r);
    // A pointer move changes none of the steps before the markers: the
    // parts of the last frame, the same pointer, make the same step.
    if (!placedBefore || !parts_ || nextFootprints_ != footprints_) {
        near_.clear();
        for (const platform::Rect& r : nextFootprints_) forEachNear(r, [&](uint32_t k) { near_.push_back({k, r}); });
        // By marker in table order, so that the last marker over a pixel is
        // drawn last; a marker's parts keep the order of the steps.
        std::stable_sort(near_.begin(), near_.end());
        auto parts = std::make_shared<MarkerBatch>();
        parts->parts.reserve(near_.size());
        for (const Near& n : near_) {
            const Placed& m = placed_[n.marker];
            const model::TablePoint& p = table.points()[m.index];
            parts->parts.push_back({m.centre, seriesColour(table.series()[p.series].colour), p.selected, n.within});
            // Both lie within the frame: within is a footprint of a step.
            parts->footprint.push_back(intersection(reachBox(m.centre), n.within));
        }
        parts_ = std::move(parts);
        footprints_.swap(nextFootprints_);
    }
    if (!parts_->parts.empty()) list.markerParts(parts_);
}

std::optional<size_t> markerAt(const model::PointsTable& table, const ViewState& view, platform::Point screen) {
    std::optional<size_t> best;
    long bestDistance = 0;
    const long reach = (kMarkerRadius + 2) * (kMarkerRadius + 2);
    for (size_t i = 0; i < table.points().size(); ++i) {
        const platform::Point c = imageToScreen(view, table.points()[i].at);
        const long dx = c.x - screen.x, dy = c.y - screen.y, d = dx * dx + dy * dy;
        if (d <= reach && (!best || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace view
