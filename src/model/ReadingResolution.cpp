/*
 * Finds how far each data value can change within a given radius of an image point, by taking the
 * gradient of each axis's scale and, on a logarithmic axis, converting the scale step to data
 * units.
 */
#include "model/ReadingResolution.h"

#include <cmath>

namespace {

Extended largestChange(const CalibrationAxis& axis, Extended scaleValue, Extended gradientX, Extended gradientY,
                       Extended radius) {
    // For a gradient of (0.3, 0.4) and a radius of 0.5 the step is 0.5 * 0.5 = 0.25.
    const Extended scaleStep = fpcheck::checked(radius * std::hypot(gradientX, gradientY));
    if (!axis.logarithmic) return scaleStep;
    // Equals exp(s + step) - exp(s), but expm1 keeps the digits that subtracting two nearly equal
    // values would lose.
    return fpcheck::checked(fpcheck::exp(scaleValue) * std::expm1(scaleStep));
}

}  // namespace

RealPoint readingResolution(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p, Extended radius) {
    // One pixel steps: the differences of an affine map are its gradient.
    const RealPoint at = pointToScaleValues(xAxis, yAxis, p);
    const RealPoint right = pointToScaleValues(xAxis, yAxis, {p.x + 1, p.y});
    const RealPoint down = pointToScaleValues(xAxis, yAxis, {p.x, p.y + 1});
    return RealPoint{largestChange(xAxis, at.x, right.x - at.x, down.x - at.x, radius),
                     largestChange(yAxis, at.y, right.y - at.y, down.y - at.y, radius)};
}
