#include "model/valueMapping.h"

#include <array>
#include <cmath>
#include <optional>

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

}  // namespace

ValueMapper::AxisScale::AxisScale(const CalibrationAxis& axis)
    : first(axis.point[0].coordinates),
      along(vectorBetween(axis.point[0].coordinates, axis.point[1].coordinates)),
      start(endValue(axis, 0)),
      logarithmic(axis.logarithmic) {
    perPixel = fpcheck::divide(endValue(axis, 1) - start, distance(axis.point[1].coordinates, first));
}


ValueMapper::Foot::Foot(const Line& line, const Line& other)
    : lineA(line.a),
      lineB(line.b),
      minusOtherA(-other.a),
      otherB(other.b),
      det(line.a * other.b - other.a * line.b),
      otherBTimesC(other.b * line.c),
      otherATimesC(other.a * line.c) {}


namespace {

Line axisLine(const CalibrationAxis& axis) { return lineThrough(axis.point[0].coordinates, axis.point[1].coordinates); }

}  // namespace

ValueMapper::ValueMapper(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis)
    : footX_(axisLine(xAxis), axisLine(yAxis)), footY_(axisLine(yAxis), axisLine(xAxis)), x_(xAxis), y_(yAxis) {}



RealPoint pointToScaleValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p) {
    return ValueMapper(xAxis, yAxis).scaleValues(p);
}

namespace {

// What a mapper is made from: both ends of both axes and their scales.
struct MapperSource {
    std::array<AxisEnd, 2> x, y;
    bool xLog = false, yLog = false;
    MapperSource(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis)
        : x(xAxis.point), y(yAxis.point), xLog(xAxis.logarithmic), yLog(yAxis.logarithmic) {}
    bool sameAs(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) const {
        auto same = [](const std::array<AxisEnd, 2>& a, const std::array<AxisEnd, 2>& b) {
            for (int i = 0; i < 2; ++i)
                if (a[i].coordinates.x != b[i].coordinates.x || a[i].coordinates.y != b[i].coordinates.y ||
                    a[i].value != b[i].value)
                    return false;
            return true;
        };
        return xLog == xAxis.logarithmic && yLog == yAxis.logarithmic && same(x, xAxis.point) && same(y, yAxis.point);
    }
};

struct KeptMapper {
    MapperSource source;
    ValueMapper mapper;
    KeptMapper(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) : source(xAxis, yAxis), mapper(xAxis, yAxis) {}
};

}  // namespace

void pointToValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p, RealPoint& result) {
    if (!bothAxesDefined(xAxis, yAxis)) return;
    // A redraw maps several points through the same axes, and making the
    // mapper (angles, sines, cosines in extended precision) costs more than
    // mapping: it is kept for the axes it was made from.
    thread_local std::optional<KeptMapper> kept;
    if (!kept || !kept->source.sameAs(xAxis, yAxis)) kept.emplace(xAxis, yAxis);
    result = kept->mapper.values(p);
}
