#include "model/valueMapping.h"

#include <cmath>

bool bothAxesDefined(const TAxis& xAxis, const TAxis& yAxis) { return xAxis.axisDefined && yAxis.axisDefined; }

TLine lineThrough(TRealPoint p1, TRealPoint p2) {
    const Extended theta = std::atan2(p2.y - p1.y, p2.x - p1.x);
    const Extended s = std::sin(theta);
    const Extended k = std::cos(theta);
    return TLine{s, -k, (-s) * p1.x - (-k) * p1.y};
}

TLine parallelThrough(const TLine& line, TRealPoint p) { return TLine{line.a, line.b, (-line.a) * p.x - line.b * p.y}; }

// Cramer's rule instead of eliminating through a1: a line drawn horizontally
// from right to left has a1 = sin(pi), tiny but not zero, and dividing by it
// would leave the foot's x without significant digits.
TRealPoint intersectLines(const TLine& line1, const TLine& line2) {
    const Extended det = line1.a * line2.b - line2.a * line1.b;
    const Extended x = fpcheck::divide(line1.b * line2.c - line2.b * line1.c, det);
    const Extended y = fpcheck::divide(line2.a * line1.c - line1.a * line2.c, det);
    return TRealPoint{x, y};
}

Extended distance(TRealPoint p1, TRealPoint p2) {
    const Extended dx = p2.x - p1.x;
    const Extended dy = p2.y - p1.y;
    return fpcheck::sqrt(fpcheck::checked(dx * dx + dy * dy));
}

Extended dotProduct(TRealPoint u, TRealPoint v) { return fpcheck::checked(u.x * v.x + u.y * v.y); }

TRealPoint vectorBetween(TRealPoint p1, TRealPoint p2) { return TRealPoint{p2.x - p1.x, p2.y - p1.y}; }

namespace {

Extended endValue(const TAxis& axis, int end) {
    const Extended v = axis.point[end].value;
    return axis.logarythmicAxis ? fpcheck::ln(v) : v;
}

// Value along one axis of the foot q of the point on that axis's line.
Extended valueAlong(const TAxis& axis, TRealPoint q) {
    const TRealPoint e0 = axis.point[0].coordinates;
    const TRealPoint e1 = axis.point[1].coordinates;
    const Extended v0 = endValue(axis, 0);
    const Extended v1 = endValue(axis, 1);
    Extended k = fpcheck::divide(v1 - v0, distance(e1, e0));
    if (dotProduct(vectorBetween(e0, e1), vectorBetween(e0, q)) < 0) k = -k;
    const Extended v = fpcheck::checked(v0 + distance(e0, q) * k);
    return axis.logarythmicAxis ? fpcheck::exp(v) : v;
}

}  // namespace

void pointToValues(const TAxis& xAxis, const TAxis& yAxis, TRealPoint p, TRealPoint& result) {
    if (!bothAxesDefined(xAxis, yAxis)) return;
    const TLine lx = lineThrough(xAxis.point[0].coordinates, xAxis.point[1].coordinates);
    const TLine ly = lineThrough(yAxis.point[0].coordinates, yAxis.point[1].coordinates);
    const TLine px = parallelThrough(lx, p);
    const TLine py = parallelThrough(ly, p);
    const TRealPoint qx = intersectLines(lx, py);
    const TRealPoint qy = intersectLines(ly, px);
    const Extended vx = valueAlong(xAxis, qx);
    const Extended vy = valueAlong(yAxis, qy);
    result = TRealPoint{vx, vy};
}
