#pragma once
// The markers of the table's points: a ring of radius 4 screen pixels in its
// series' colour inside a one-pixel white halo; a selected point's ring is
// twice as thick. Drawn over the picture, clipped to the frame.
#include <cstddef>
#include <cstdint>
#include <optional>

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
                     const TRect& clip);

// The point whose marker lies under a screen pixel (within the ring and its
// halo), the nearest one when markers overlap.
std::optional<size_t> markerAt(const model::PointsTable& table, const ViewState& view, platform::Point screen);

}  // namespace view
