#pragma once
#include <optional>

#include "model/chartAxis.h"

// a·x + b·y + c = 0 with (a, b) a unit normal.
struct Line {
    Extended a = 0;
    Extended b = 0;
    Extended c = 0;
};

bool bothAxesDefined(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis);

// Maps an image point to (X value, Y value) in the oblique system spanned by
// the two axes. Leaves result untouched unless both axes are defined; throws
// EMathError for axes that break the model's invariants (only a chart file
// can produce those).
void pointToValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p, RealPoint& result);

// The same pair on the axes' linear scales: the logarithm of the value on a
// logarithmic axis. Both axes must be defined.
RealPoint pointToScaleValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p);

// pointToScaleValues and pointToValues for many points under the same axes:
// what depends on the axes alone (their lines, the scale per pixel) is
// worked out once, and each point then takes the same steps with the same
// roundings as one point on its own, so the values are identical. Both
// axes must be defined.
class ValueMapper {
public:
    ValueMapper(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis);
    RealPoint scaleValues(RealPoint p) const;
    RealPoint values(RealPoint p) const;
    // Each value on its own, none where it cannot be computed (a point so far
    // out that a step leaves the range of numbers): for the exports, which
    // give every other point and value whatever one of them does.
    struct PartialValues {
        std::optional<Extended> x, y;
    };
    PartialValues valuesWhereComputable(RealPoint p) const noexcept;

private:
    // intersectLines(line, parallelThrough(other, p)): the foot of p on line
    // along other, with the products that do not depend on p worked out once.
    struct Foot {
        Extended lineA, lineB, minusOtherA, otherB;
        Extended det, otherBTimesC, otherATimesC;
        Foot(const Line& line, const Line& other);
        RealPoint of(RealPoint p) const;
    };
    struct AxisScale {
        RealPoint first, along;   // the first end; from it to the second
        Extended start = 0, perPixel = 0;  // on the linear scale
        bool logarithmic = false;
        explicit AxisScale(const CalibrationAxis& axis);
        Extended at(RealPoint foot) const;
    };
    Foot footX_, footY_;
    AxisScale x_, y_;
    static std::optional<Extended> valueOrNone(const Foot& foot, const AxisScale& scale, RealPoint p) noexcept;
};

Line lineThrough(RealPoint p1, RealPoint p2);
Line parallelThrough(const Line& line, RealPoint p);
RealPoint intersectLines(const Line& line1, const Line& line2);
Extended distance(RealPoint p1, RealPoint p2);
Extended dotProduct(RealPoint u, RealPoint v);
RealPoint vectorBetween(RealPoint p1, RealPoint p2);

// Per point, inline: the loops over many points keep their Extended
// numbers in registers instead of passing them through memory.

// intersectLines's steps in its order, term for term.
inline RealPoint ValueMapper::Foot::of(RealPoint p) const {
    const Extended c = minusOtherA * p.x - otherB * p.y;  // parallelThrough(other, p).c
    const Extended x = fpcheck::divide(lineB * c - otherBTimesC, det);
    const Extended y = fpcheck::divide(otherATimesC - lineA * c, det);
    return RealPoint{x, y};
}

// The value of the foot of a point on the axis's line.
inline Extended ValueMapper::AxisScale::at(RealPoint foot) const {
    const RealPoint fromFirst{foot.x - first.x, foot.y - first.y};  // vectorBetween(first, foot)
    const Extended dot = fpcheck::checked(along.x * fromFirst.x + along.y * fromFirst.y);  // dotProduct
    const Extended k = dot < 0 ? -perPixel : perPixel;
    const Extended length = fpcheck::sqrt(fpcheck::checked(fromFirst.x * fromFirst.x + fromFirst.y * fromFirst.y));
    return fpcheck::checked(start + length * k);  // distance(first, foot) is length
}

// The feet of the point on each axis's line, along the other axis.
inline RealPoint ValueMapper::scaleValues(RealPoint p) const {
    const RealPoint footX = footX_.of(p);
    const RealPoint footY = footY_.of(p);
    return RealPoint{x_.at(footX), y_.at(footY)};
}

inline RealPoint ValueMapper::values(RealPoint p) const {
    const RealPoint scale = scaleValues(p);
    const Extended vx = x_.logarithmic ? fpcheck::exp(scale.x) : scale.x;
    const Extended vy = y_.logarithmic ? fpcheck::exp(scale.y) : scale.y;
    return RealPoint{vx, vy};
}

inline std::optional<Extended> ValueMapper::valueOrNone(const Foot& foot, const AxisScale& scale, RealPoint p) noexcept {
    try {
        const Extended v = scale.at(foot.of(p));
        return scale.logarithmic ? fpcheck::exp(v) : v;
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

inline ValueMapper::PartialValues ValueMapper::valuesWhereComputable(RealPoint p) const noexcept {
    return {valueOrNone(footX_, x_, p), valueOrNone(footY_, y_, p)};
}
