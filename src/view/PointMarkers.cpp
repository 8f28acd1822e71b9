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

ImageBounds reachOf(const platform::Bitmap& frame, const ViewState& view) {
    const Extended margin = (kReach + 1) / view.zoom;
    return {-view.offsetX - margin, -view.offsetY - margin, frame.width() / view.zoom - view.offsetX + margin,
            frame.height() / view.zoom - view.offsetY + margin};
}

void drawOne(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view, const platform::Rect& clip,
             const model::TablePoint& p) {
    drawPointMarker(frame, imageToScreen(view, p.at), seriesColour(table.series()[p.series].colour), p.selected, clip);
}

}  // namespace

void drawPointMarkers(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view) {
    const ImageBounds bounds = reachOf(frame, view);
    const platform::Rect clip = wholeOf(frame);
    for (const model::TablePoint& p : table.points())
        if (bounds.holds(p.at)) drawOne(frame, table, view, clip, p);
}

void MarkersInSmallFrame::draw(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view) {
    const std::vector<model::TablePoint>& points = table.points();
    if (revision_ != table.revision()) {
        byX_.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) byX_[i] = {double(points[i].at.x), uint32_t(i)};
        std::sort(byX_.begin(), byX_.end());
        revision_ = table.revision();
    }
    const ImageBounds bounds = reachOf(frame, view);
    // A column of a pixel more either side: x was rounded to a double.
    auto first = std::lower_bound(byX_.begin(), byX_.end(), std::pair{double(bounds.left) - 1, uint32_t(0)});
    reaching_.clear();
    for (auto it = first; it != byX_.end() && it->first <= double(bounds.right) + 1; ++it)
        if (bounds.holds(points[it->second].at)) reaching_.push_back(it->second);
    std::sort(reaching_.begin(), reaching_.end());  // overlapping markers as the table orders them
    const platform::Rect clip = wholeOf(frame);
    for (uint32_t i : reaching_) drawOne(frame, table, view, clip, points[i]);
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
