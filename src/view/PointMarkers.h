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
#include "view/OverlayList.h"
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
    // The table indices of the markers the last draw drew, in table order.
    const std::vector<uint32_t>& drawn() const { return reaching_; }

private:
    std::optional<uint64_t> revision_;
    std::vector<std::pair<double, uint32_t>> byX_;  // image x, table index
    std::vector<uint32_t> reaching_;
};

// The markers drawn again over the overlay steps listed so far (the axes,
// the marked point), within their footprints only: there every marker that
// reaches in is drawn again in table order, and elsewhere no step changed
// the composition, which already holds every marker. That shows the markers
// as if drawn after those steps, at the cost of the few markers near them.
// A grid of the markers' places is kept while the table, the view and the
// frame's size stay the same.
class MarkersOverSteps {
public:
    // only: the table indices to consider, in table order (none: all).
    void add(OverlayList& list, const model::PointsTable& table, const ViewState& view,
             const std::vector<uint32_t>* only = nullptr);

private:
    struct Placed {
        platform::Point centre;
        uint32_t index;
    };
    void place(const model::PointsTable& table, const ViewState& view, platform::Size frame,
               const std::vector<uint32_t>* only);
    template <class Visit>
    void forEachNear(const platform::Rect& r, Visit&& visit) const;

    struct Key {
        uint64_t revision = 0;
        Extended zoom = 0, offsetX = 0, offsetY = 0;
        int width = -1, height = -1;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    std::vector<Placed> placed_;           // in table order
    int columns_ = 0, rows_ = 0;
    std::vector<uint32_t> cellStart_;      // per cell, its first entry in cellItems_
    std::vector<uint32_t> cellItems_;      // indices into placed_, ascending per cell
    struct Near {
        uint32_t marker;  // into placed_
        platform::Rect within;
        bool operator<(const Near& o) const { return marker < o.marker; }
    };
    std::vector<Near> near_;                 // scratch
    std::vector<platform::Rect> footprints_;  // of the steps the parts were made for
    std::vector<platform::Rect> nextFootprints_;  // scratch
    MarkerParts parts_;
};

// The point whose marker lies under a screen pixel (within the ring and its
// halo), the nearest one when markers overlap.
std::optional<size_t> markerAt(const model::PointsTable& table, const ViewState& view, platform::Point screen);

}  // namespace view
