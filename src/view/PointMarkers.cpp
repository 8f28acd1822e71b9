#include "view/PointMarkers.h"

#include <array>
#include <cmath>
#include <vector>

namespace view {

namespace {

constexpr std::array<uint32_t, model::kSeriesColourCount> kPalette = {
    platform::rgb(228, 26, 28),  platform::rgb(30, 110, 230), platform::rgb(0, 160, 60),  platform::rgb(160, 40, 200),
    platform::rgb(255, 120, 0),  platform::rgb(0, 170, 190),  platform::rgb(140, 80, 20), platform::rgb(240, 0, 150),
};

constexpr int kReach = kMarkerRadius + 3;  // the thick ring's halo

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

void drawPointMarkers(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view) {
    const int w = frame.width(), h = frame.height();
    for (const model::TablePoint& p : table.points()) {
        const platform::Point c = imageToScreen(view, p.at);
        if (c.x < -kReach || c.y < -kReach || c.x >= w + kReach || c.y >= h + kReach) continue;
        const uint32_t colour = seriesColour(table.series()[p.series].colour);
        const bool inside = c.x >= kReach && c.y >= kReach && c.x < w - kReach && c.y < h - kReach;
        for (const StampPixel& s : stamp(p.selected)) {
            const int x = c.x + s.dx, y = c.y + s.dy;
            if (!inside && (x < 0 || y < 0 || x >= w || y >= h)) continue;
            frame.at(x, y) = s.ring ? colour : platform::kWhite;
        }
    }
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
