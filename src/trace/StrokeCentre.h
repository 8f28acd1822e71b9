#pragma once
// Where the middle of a stroke is, to a fraction of a pixel.
//
// Positions are image coordinates: pixel (i, j) covers i <= x < i + 1,
// j <= y < j + 1, so its middle is (i + 0.5, j + 0.5).
#include <optional>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/StrokeInk.h"

namespace trace {

struct Direction {
    double x = 1, y = 0;  // unit length
};

struct StrokeCentre {
    RealPoint point;    // on the centre line of the stroke
    Direction tangent;  // along the stroke there, either way round
    double ink = 0;     // stroke coverage seen around the point, in pixels
    // How far along the stroke the seen ink's centroid lies from the point:
    // near 0 inside a stroke, about a third of the window's length at an end.
    double imbalance = 0;
};

// The centre line position of the stroke of `ink` nearest across from
// `near`: the coverage-weighted centroid across the stroke in a window that
// lies along it. The stroke's direction comes from the second moments of
// the coverage, or from `along` when the caller knows it (a tracer); the
// window is moved until it sits centred on the stroke, which makes the
// result independent of where `near` was and of small errors in direction.
// Nothing when the window holds less than a pixel's worth of stroke.
std::optional<StrokeCentre> findStrokeCentre(const platform::Bitmap& picture, RealPoint near, const StrokeInk& ink,
                                             std::optional<Direction> along = std::nullopt);

// The point of the nearest stroke: of the colour under `point` (or, when
// that is the background, of the nearest pixel within `radius` that is
// not), the centre of that stroke where it passes closest, if it is within
// `radius` image pixels of `point`.
inline constexpr double kSnapRadius = 4.0;
std::optional<RealPoint> snapToStroke(const platform::Bitmap& picture, RealPoint point, double radius = kSnapRadius);

}  // namespace trace
