#pragma once
// How exact a reading is: the largest change of each data value when the
// image point moves by half an image pixel in any direction.
#include "model/valueMapping.h"

inline constexpr Extended kResolutionRadius = 0.5L;

// Both axes must be defined. The mapping onto the axes' linear scales is
// affine, so the change along a circle of the radius is largest along the
// scale's gradient; on a logarithmic axis it is measured in data units at p,
// where the step up (towards larger values) is the larger one.
RealPoint readingResolution(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p,
                            Extended radius = kResolutionRadius);
