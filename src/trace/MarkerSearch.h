#pragma once
// Every marker of a scatter series from a click on one of them: the blobs
// of the clicked marker's colour and about its size (kMinAreaRatio to
// kMaxAreaRatio times its area), each at its coverage-weighted centroid.
// Blobs joined to a line of the same colour, or to each other, are split by
// an opening whose radius follows the clicked marker's size: a line thinner
// than the opening falls away, and each marker keeps its own core. A blob
// or piece still larger than one marker is tried as overlapping copies of
// the clicked marker (see MarkerTemplate).
#include <cstdint>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/WorkHooks.h"

namespace trace {

inline constexpr double kMinAreaRatio = 0.5;
inline constexpr double kMaxAreaRatio = 2.0;

struct FoundMarkers {
    std::vector<RealPoint> centres;  // sub-pixel image coordinates, in X order
    bool cancelled = false;          // stopped by the caller: centres is empty
    uint32_t colour = 0;
    double area = 0;                 // of the clicked marker, in pixels
};

// Nothing found (no centres) when there is no marker at the click.
FoundMarkers findMarkers(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks = {});

}  // namespace trace
