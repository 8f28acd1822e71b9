#pragma once
// The markers of the table's points: a ring of radius 4 screen pixels in its
// series' colour inside a one-pixel white halo; a selected point's ring is
// twice as thick. Drawn over the picture, clipped to the frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/PointsTable.h"
#include "platform/Bitmap.h"
#include "view/Viewport.h"

namespace view {

// Eight colours that stand out on white and on the usual chart colours.
uint32_t seriesColour(uint8_t index);

inline constexpr int kMarkerRadius = 4;
inline constexpr int kMarkerReach = kMarkerRadius + 3;  // the thick ring's halo, from the centre pixel

// One marker centred on a paint-box pixel, changing only pixels in clip.
void drawPointMarker(platform::Bitmap& frame, platform::Point centre, uint32_t colour, bool selected,
                     const platform::Rect& clip);

// The markers of the points that reach into frame, in table order, as view
// places them.
void drawPointMarkers(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view);

// The same for a frame that shows a small part of the picture (the loupe),
// from the points kept in the order of their image x: it looks only at the
// points in the frame's columns. The order is made again once the table
// changes.
class MarkersInSmallFrame {
public:
    void draw(platform::Bitmap& frame, const model::PointsTable& table, const ViewState& view);

private:
    std::optional<uint64_t> revision_;
    std::vector<std::pair<double, uint32_t>> byX_;  // image x, table index
    std::vector<uint32_t> reaching_;                // scratch
};

// The point whose marker lies under a screen pixel (within the ring and its
// halo), the nearest one when markers overlap.
std::optional<size_t> markerAt(const model::PointsTable& table, const ViewState& view, platform::Point screen);

}  // namespace view
