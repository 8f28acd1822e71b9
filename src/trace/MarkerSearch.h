#pragma once
// Every marker of a scatter series from a click on one of them: the blobs
// of the clicked marker's kind, its colour, about its size (kMinAreaRatio
// to kMaxAreaRatio times its area, its box within a third either way) and
// its shape. A blob of the kind is taken at once; others, joined to a line
// of the same colour or to each other, are split by an opening whose
// radius follows the clicked marker's size: a line thinner than the
// opening falls away, and each marker keeps its own core. A blob or piece
// still larger than one marker is tried as overlapping copies of the
// clicked marker (see MarkerTemplate), unless it is a larger marker of the
// same shape. Blobs are found row by row: the search keeps a byte per
// pixel (the coverage) and the runs of the blobs still open, polls the
// caller every few rows, and ends once more than the limit are found.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/StraightLines.h"
#include "trace/WorkHooks.h"

namespace trace {

inline constexpr double kMinAreaRatio = 0.5;
inline constexpr double kMaxAreaRatio = 2.0;

struct MarkerSearchLimits {
    size_t maxMarkers = 100000;  // more: nothing is found, tooMany is set
    // Where the picture shows no frame or axis lines around the click, the
    // markers are looked for only here (the part the calibration axes span).
    std::optional<PlotArea> calibrated;
};

inline constexpr const char* kTooManyMarkersMessage =
    "More than 100000 markers of this kind were found; choose a marker that stands out from the background.";

// Each marker's data point is the middle of its box, as plotting tools
// place it: the centroid for discs, squares, x and +, nearer the apex for
// a triangle.
struct FoundMarkers {
    std::vector<RealPoint> centres;  // sub-pixel image coordinates, in X order
    bool cancelled = false;          // stopped by the caller: centres is empty
    bool tooMany = false;            // more than the limit: centres is empty
    uint32_t colour = 0;
    double area = 0;                 // of the clicked marker, in pixels
};

// Nothing found (no centres) when there is no marker at the click.
// Only blobs of the clicked marker's kind count: its colour, its size (box
// and area) and its shape, inside the plot area around the click (the frame
// or axis lines), and not in a legend's box unless the click is there.
FoundMarkers findMarkers(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks = {},
                         const MarkerSearchLimits& limits = {});

}  // namespace trace
