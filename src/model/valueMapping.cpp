#include "model/valueMapping.h"

#include <cmath>

bool bothAxesDefined(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) { return xAxis.axisDefined && yAxis.axisDefined; }

Line lineThrough(RealPoint p1, RealPoint p2) {
    const Extended theta = std::atan2(p2.y - p1.y, p2.x - p1.x);
    const Extended s = std::sin(theta);
    const Extended k = std::cos(theta);
    return Line{s, -k, (-s) * p1.x - (-k) * p1.y};
}

Line parallelThrough(const Line& line, RealPoint p) { return Line{line.a, line.b, (-line.a) * p.x - line.b * p.y}; }

// Cramer's rule instead of eliminating through a1: a line drawn horizontally
// from right to left has a1 = sin(pi), tiny but not zero, and dividing by it
// would leave the foot's x without significant digits.
RealPoint intersectLines(const Line& line1, const Line& line2) {
    const Extended det = line1.a * line2.b - line2.a * line1.b;
    const Extended x = fpcheck::divide(line1.b * line2.c - line2.b * line1.c, det);
    const Extended y = fpcheck::divide(line2.a * line1.c - line1.a * line2.c, det);
    return RealPoint{x, y};
}

Extended distance(RealPoint p1, RealPoint p2) {
    const Extended dx = p2.x - p1.x;
    const Extended dy = p2.y - p1.y;
    return fpcheck::sqrt(fpcheck::checked(dx * dx + dy * dy));
}

Extended dotProduct(RealPoint u, RealPoint v) { return fpcheck::checked(u.x * v.x + u.y * v.y); }

RealPoint vectorBetween(RealPoint p1, RealPoint p2) { return RealPoint{p2.x - p1.x, p2.y - p1.y}; }

namespace {

Extended endValue(const CalibrationAxis& axis, int end) {
    const Extended v = axis.point[end].value;
    return axis.logarithmic ? fpcheck::ln(v) : v;
}

// Value on the axis's linear scale (the logarithm on a log axis) of the foot
// q of the point on that axis's line.
Extended scaleValueAlong(const CalibrationAxis& axis, RealPoint q) {
    const RealPoint e0 = axis.point[0].coordinates;
    const RealPoint e1 = axis.point[1].coordinates;
    const Extended v0 = endValue(axis, 0);
    const Extended v1 = endValue(axis, 1);
    Extended k = fpcheck::divide(v1 - v0, distance(e1, e0));
    if (dotProduct(vectorBetween(e0, e1), vectorBetween(e0, q)) < 0) k = -k;
    return fpcheck::checked(v0 + distance(e0, q) * k);
}

Extended fromScale(const CalibrationAxis& axis, Extended v) { return axis.logarithmic ? fpcheck::exp(v) : v; }

}  // namespace

RealPoint pointToScaleValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p) {
    const Line lx = lineThrough(xAxis.point[0].coordinates, xAxis.point[1].coordinates);
    const Line ly = lineThrough(yAxis.point[0].coordinates, yAxis.point[1].coordinates);
    const Line px = parallelThrough(lx, p);
    const Line py = parallelThrough(ly, p);
    const RealPoint qx = intersectLines(lx, py);
    const RealPoint qy = intersectLines(ly, px);
    return RealPoint{scaleValueAlong(xAxis, qx), scaleValueAlong(yAxis, qy)};
}

void pointToValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p, RealPoint& result) {
    if (!bothAxesDefined(xAxis, yAxis)) return;
    const RealPoint scale = pointToScaleValues(xAxis, yAxis, p);
    const Extended vx = fromScale(xAxis, scale.x);
    const Extended vy = fromScale(yAxis, scale.y);
    result = RealPoint{vx, vy};
}
