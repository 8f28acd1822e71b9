/*
 * Checks the conversion of a picture point into a pair of axis values, for axes that may lean, run
 * backwards or be logarithmic. A point is slid parallel to one axis until it meets the other, and
 * its share of the way between that axis's two calibration points gives the value. Hand-computed
 * rows and closed forms fix the expected numbers, and the line helpers are tested on their own.
 * Undefined or degenerate axes must leave the caller's result as it was. The last test compares
 * the mapper for many points with the single-point function and with a separate solution of the
 * same equations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/valueMapping.h"
#include "unit/axis_fixtures.h"
#include "platform/headless/HeadlessDesktop.h"

namespace {

using axistest::makeAxis;

void expectNear(Extended actual, Extended expected) {
    // Relative above 1 and absolute below it: an expected 1000 allows 1e-9, while an expected 0
    // still allows 1e-12.
    const Extended tolerance = 1e-12L * std::max<Extended>(1, std::fabs(expected));
    EXPECT_NEAR(double(actual), double(expected), double(tolerance)) << "expected " << double(expected);
}

// Ends 0 and 1 of each axis with their values, then the point p and the values vx and vy expected
// there. Only X has a logarithmic flag, so Y is linear in every row.
struct Row {
    const char* name;
    RealPoint x0, x1;
    Extended xv0, xv1;
    bool xlog;
    RealPoint y0, y1;
    Extended yv0, yv1;
    RealPoint p;
    Extended vx, vy;
};

TEST(ValueMapping, WorkedExamples) {
    // In "Y leaning" the point is halfway up, where the Y axis has shifted by 15, so it meets the
    // X axis at 285 and gives (285 - 100) / 400 * 10 = 4.625. In "log X" it lies 100 / 300 of the
    // way over three decades, which is 10. Points behind end 0 extrapolate: -50 / 300 of three
    // decades is 10 to the power -0.5.
    const Row rows[] = {
        {"perpendicular", {100, 400}, {500, 400}, 0, 10, false, {100, 400}, {100, 100}, 0, 30, {300, 250}, 5, 15},
        {"perpendicular far ends", {100, 400}, {500, 400}, 0, 10, false, {100, 400}, {100, 100}, 0, 30, {500, 100}, 10, 30},
        {"behind both ends 0", {100, 400}, {500, 400}, 0, 10, false, {100, 400}, {100, 100}, 0, 30, {50, 450}, -1.25L, -5},
        {"Y leaning", {100, 400}, {500, 400}, 0, 10, false, {100, 400}, {130, 100}, 0, 30, {300, 250}, 4.625L, 15},
        {"Y leaning, end 1", {100, 400}, {500, 400}, 0, 10, false, {100, 400}, {130, 100}, 0, 30, {130, 100}, 0, 30},
        {"both leaning", {100, 400}, {500, 360}, 0, 10, false, {100, 400}, {130, 100}, 0, 30, {300, 250}, 925.0L / 198, 1300.0L / 99},
        {"both leaning, far", {100, 400}, {500, 360}, 0, 10, false, {100, 400}, {130, 100}, 0, 30, {530, 60}, 10, 30},
        {"log X", {100, 400}, {400, 400}, 1, 1000, true, {100, 400}, {100, 100}, 0, 30, {200, 250}, 10, 15},
        {"log X middle", {100, 400}, {400, 400}, 1, 1000, true, {100, 400}, {100, 100}, 0, 30, {250, 400}, std::sqrt(1000.0L), 0},
        {"log X behind end 0", {100, 400}, {400, 400}, 1, 1000, true, {100, 400}, {100, 100}, 0, 30, {50, 400}, std::pow(10.0L, -0.5L), 0},
        {"Y drawn downwards", {100, 400}, {500, 400}, 0, 10, false, {100, 100}, {100, 400}, 30, 0, {300, 250}, 5, 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const CalibrationAxis x = makeAxis(true, r.x0, r.x1, r.xv0, r.xv1, r.xlog);
        const CalibrationAxis y = makeAxis(false, r.y0, r.y1, r.yv0, r.yv1);
        // A start value that no row expects, so a call that writes nothing fails.
        RealPoint result{-999, -999};
        pointToValues(x, y, r.p, result);
        expectNear(result.x, r.vx);
        expectNear(result.y, r.vy);
    }
}

TEST(ValueMapping, FeetOfLeaningYAxis) {
    const Line lx = lineThrough({100, 400}, {500, 400});
    const Line ly = lineThrough({100, 400}, {130, 100});
    const RealPoint p{300, 250};
    // Each foot lies on one axis and is reached parallel to the other. Going down 150 along the Y
    // direction (30, -300) moves x by -15, from 300 to 285.
    const RealPoint qx = intersectLines(lx, parallelThrough(ly, p));
    const RealPoint qy = intersectLines(ly, parallelThrough(lx, p));
    expectNear(qx.x, 285);
    expectNear(qx.y, 400);
    expectNear(qy.x, 115);
    expectNear(qy.y, 250);
}

// Drawn right to left, the X axis has theta = pi and a1 = sin(pi) tiny but
// not zero; the result must still match the closed form.
TEST(ValueMapping, HorizontalXAxisDrawnRightToLeft) {
    const Line lx = lineThrough({500, 400}, {100, 400});
    // Both asserts guard the premise: if a were exactly zero, the near-zero case would not be
    // exercised at all.
    ASSERT_NE(lx.a, 0);
    ASSERT_LT(std::fabs(lx.a), 1e-15L);
    const CalibrationAxis x = makeAxis(true, {500, 400}, {100, 400}, 10, 0);
    const CalibrationAxis y = makeAxis(false, {100, 400}, {130, 100}, 0, 30);
    for (const RealPoint p : {RealPoint{300, 250}, RealPoint{130, 100}, RealPoint{1234.5L, 7.25L}}) {
        // Closed form: p - X0 = alpha u + beta w.
        const Extended ux = -400, uy = 0, wx = 30, wy = -300;
        const Extended dx = p.x - 500, dy = p.y - 400;
        const Extended det = ux * wy - wx * uy;
        // Share along X, counted from its end 0 at x = 500. For (300, 250) it is (60000 + 4500) /
        // 120000 = 0.5375, so the value is 10 - 5.375 = 4.625, as in the "Y leaning" row drawn the
        // other way.
        const Extended alpha = (dx * wy - wx * dy) / det;
        const Extended gx = p.x - 100, gy = p.y - 400;
        // The share along Y is counted from that axis's own end 0, (100, 400), but the determinant
        // is the same.
        const Extended delta = (ux * gy - gx * uy) / det;
        RealPoint result;
        pointToValues(x, y, p, result);
        expectNear(result.x, 10 + alpha * (0 - 10));
        expectNear(result.y, delta * 30);
    }
}

TEST(ValueMapping, ResultUntouchedUnlessBothAxesDefined) {
    CalibrationAxis x = makeAxis(true, {100, 400}, {500, 400}, 0, 10);
    CalibrationAxis y = makeAxis(false, {100, 400}, {100, 100}, 0, 30);
    // One undefined axis is enough to make the call return without writing and without throwing.
    y.undefineAxis();
    RealPoint result{7, 8};
    pointToValues(x, y, {300, 250}, result);
    EXPECT_EQ(result.x, 7);
    EXPECT_EQ(result.y, 8);
    EXPECT_FALSE(bothAxesDefined(x, y));
}

TEST(ValueMapping, SlidingParallelToYKeepsXValue) {
    const CalibrationAxis x = makeAxis(true, {100, 400}, {500, 360}, 0, 10);
    const CalibrationAxis y = makeAxis(false, {100, 400}, {130, 100}, 0, 30);
    RealPoint a, b;
    pointToValues(x, y, {300, 250}, a);
    // Moves by 0.3 of the Y axis's length, to (309, 160); only the Y value may change.
    pointToValues(x, y, {300 + 3 * 30.0L / 10, 250 - 3 * 300.0L / 10}, b);  // along the Y axis direction
    expectNear(b.x, a.x);
}

// Axes that only a chart file can produce must raise errors, never NaN.
TEST(ValueMapping, BrokenAxesRaiseMathErrors) {
    const CalibrationAxis y = makeAxis(false, {100, 400}, {100, 100}, 0, 30);
    // Three ways to have no answer: an axis without direction, two axes that never cross, and a
    // logarithm of 0.
    const CalibrationAxis zeroLength = makeAxis(true, {100, 400}, {100, 400}, 0, 10);
    const CalibrationAxis parallel = makeAxis(true, {100, 400}, {100, 100}, 0, 10);
    const CalibrationAxis logWithZero = makeAxis(true, {100, 400}, {500, 400}, 0, 10, true);
    RealPoint result{1, 2};
    EXPECT_THROW(pointToValues(zeroLength, y, {300, 250}, result), EMathError);
    EXPECT_THROW(pointToValues(parallel, y, {300, 250}, result), EMathError);
    EXPECT_THROW(pointToValues(logWithZero, y, {300, 250}, result), EMathError);
    // Still the start values after three throws, so nothing may be written before the calculation
    // has succeeded.
    EXPECT_EQ(result.x, 1);
    EXPECT_EQ(result.y, 2);
    // The point is almost a million axis lengths away at 4000 decades each, far beyond the range
    // of Extended, so the overflow must throw instead of giving infinity.
    const CalibrationAxis overflowing = makeAxis(true, {100, 400}, {101, 400}, 1, 1e4000L, true);
    EXPECT_THROW(pointToValues(overflowing, y, {1e6L, 400}, result), EMathError);
}

TEST(ValueMapping, Helpers) {
    EXPECT_EQ(distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(dotProduct({1, 2}, {3, 4}), 11);
    const RealPoint v = vectorBetween({1, 2}, {4, 6});
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 4);
    const Line l = lineThrough({0, 0}, {0, 10});  // theta = pi/2: a = 1, b = 0
    expectNear(l.a, 1);
    expectNear(l.b, 0);
    // A line and its own parallel have no single crossing point.
    EXPECT_THROW(intersectLines(l, parallelThrough(l, {5, 5})), EMathError);
}

}  // namespace

namespace {

// The oblique system solved directly: p - x0 = s·(x1 - x0) + t·(y1 - y0)
// gives the share s of the way along the X axis (and so for Y), then the
// value on each axis's linear scale.
RealPoint obliqueValues(const CalibrationAxis& x, const CalibrationAxis& y, RealPoint p) {
    // Cross products with the other axis's direction cancel that axis's part of the sum and leave
    // the share along this one. No feet or line equations are used, so an error in those cannot
    // hide here.
    auto share = [](const CalibrationAxis& along, const CalibrationAxis& across, RealPoint q) {
        const RealPoint u = vectorBetween(along.point[0].coordinates, along.point[1].coordinates);
        const RealPoint w = vectorBetween(across.point[0].coordinates, across.point[1].coordinates);
        const RealPoint d = vectorBetween(along.point[0].coordinates, q);
        return (d.x * w.y - d.y * w.x) / (u.x * w.y - u.y * w.x);
    };
    auto value = [](const CalibrationAxis& a, Extended s) {
        if (!a.logarithmic) return a.point[0].value + s * (a.point[1].value - a.point[0].value);
        // On a logarithmic axis the logarithms are interpolated: halfway from 1 to 10000 is 100.
        return std::exp(std::log(a.point[0].value) + s * (std::log(a.point[1].value) - std::log(a.point[0].value)));
    };
    // Swapping the two axes gives the share along Y from the same formula.
    return {value(x, share(x, y, p)), value(y, share(y, x, p))};
}

TEST(ValueMapping, TheMapperForManyPointsAgreesWithTheObliqueSystemAndWithOnePointAtATime) {
    const struct {
        const char* name;
        CalibrationAxis x, y;
    } cases[] = {
        {"upright", makeAxis(true, {100, 1000}, {1800, 1000}, 0, 12.5L), makeAxis(false, {100, 1000}, {100, 50}, -3, 7)},
        {"skewed", makeAxis(true, {80, 900}, {1700, 760}, -40, 2.5e3L),
         makeAxis(false, {120, 950}, {310, 40}, 1e-3L, 5e-3L)},
        {"skewed, both logarithmic", makeAxis(true, {80, 900}, {1700, 760}, 0.01L, 1e5L, true),
         makeAxis(false, {120, 950}, {310, 40}, 1, 1e4L, true)},
        {"drawn backwards, Y logarithmic", makeAxis(true, {1700, 300}, {60, 330}, 5, -5),
         makeAxis(false, {900, 80}, {880, 1000}, 1e6L, 2, true)},
    };
    for (const auto& c : cases) {
        const ValueMapper map(c.x, c.y);
        for (int i = 0; i < 400; ++i) {
            // Both multipliers share no factor with 1920 or 1080, so the 400 points have distinct
            // columns and rows scattered over the picture. For i = 1 the point is (239.37,
            // 1049.61).
            const RealPoint p{Extended(i * 7919 % 1920) + 0.37L, Extended(i * 104729 % 1080) + 0.61L};
            RealPoint one{};
            pointToValues(c.x, c.y, p, one);
            const RealPoint many = map.values(p);
            // Exact equality on purpose: the mapper must round just as the single-point call does,
            // or the same point would get two different values.
            EXPECT_EQ(many.x, one.x) << c.name << " at " << i;
            EXPECT_EQ(many.y, one.y) << c.name << " at " << i;
            const RealPoint expected = obliqueValues(c.x, c.y, p);
            // The small absolute part, 1e-15, matters where the expected value is near zero and a
            // purely relative limit would vanish.
            for (auto [got, want] : {std::pair{many.x, expected.x}, std::pair{many.y, expected.y}})
                EXPECT_LE(std::fabs(got - want), 1e-12L * std::fabs(want) + 1e-12L * 1e-3L) << c.name << " at " << i;
        }
    }
}

}  // namespace
