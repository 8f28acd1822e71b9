/*
 * Checks how far each axis value can change within half a pixel of a picture point. The axes come
 * from makeAxis with two pixel positions and their values. Perpendicular axes are compared with
 * closed formulas, linear and logarithmic; skewed ones with a brute-force search around the
 * circle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/ReadingResolution.h"
#include "unit/axis_fixtures.h"

namespace {

using axistest::makeAxis;

// The tolerance scales with the expected value, so that must not be zero.
void expectRelativelyNear(Extended actual, Extended expected) {
    EXPECT_NEAR(double(actual), double(expected), 1e-12 * std::fabs(double(expected))) << "expected " << double(expected);
}

// Brute force: the largest change of the value over points of the circle.
RealPoint sampledResolution(const CalibrationAxis& x, const CalibrationAxis& y, RealPoint p) {
    RealPoint centre;
    pointToValues(x, y, p, centre);
    RealPoint largest{0, 0};
    for (int i = 0; i < 3600; ++i) {
        // acos(-1) is pi in full Extended precision; 3600 samples are 0.1 degrees apart.
        const Extended angle = i * 2 * std::acos(-1.0L) / 3600;
        RealPoint v;
        pointToValues(x, y, {p.x + 0.5L * std::cos(angle), p.y + 0.5L * std::sin(angle)}, v);
        largest.x = std::max(largest.x, std::fabs(v.x - centre.x));
        largest.y = std::max(largest.y, std::fabs(v.y - centre.y));
    }
    return largest;
}

TEST(ReadingResolution, LinearPerpendicularAxesAreHalfAPixelOfEachScale) {
    // 10 units over 400 pixels and 30 units over 300 pixels.
    const CalibrationAxis x = makeAxis(true, {100, 400}, {500, 400}, 0, 10);
    const CalibrationAxis y = makeAxis(false, {100, 400}, {100, 100}, 0, 30);
    // The second point lies far outside the axes: on linear scales the result, 0.0125 and 0.05, is
    // the same everywhere.
    for (const RealPoint p : {RealPoint{300, 250}, RealPoint{-5000, 1e4L}}) {
        const RealPoint r = readingResolution(x, y, p);
        expectRelativelyNear(r.x, 0.5L * 10 / 400);
        expectRelativelyNear(r.y, 0.5L * 30 / 300);
    }
}

TEST(ReadingResolution, LogarithmicAxisInDataUnitsAtThePoint) {
    // Three decades over 300 pixels: the step up from value v is v (10^(0.5/100) - 1).
    const CalibrationAxis x = makeAxis(true, {100, 400}, {400, 400}, 1, 1000, true);
    const CalibrationAxis y = makeAxis(false, {100, 400}, {100, 100}, 0, 30);
    for (const Extended v : {1.0L, 10.0L, 316.0L}) {
        // A decade is 100 pixels, so v = 10 sits at x = 200. There the step up is about 0.116 and
        // the step down about 0.114; the larger one counts.
        const RealPoint p{100 + 100 * std::log10(v), 250};
        const RealPoint r = readingResolution(x, y, p);
        expectRelativelyNear(r.x, v * (std::pow(10.0L, 0.005L) - 1));
    }
}

TEST(ReadingResolution, SkewedAxesMatchTheLargestChangeOnTheCircle) {
    // Neither axis is parallel to a picture edge and the two are not perpendicular, so both pixel
    // coordinates affect each value.
    const CalibrationAxis x = makeAxis(true, {100, 400}, {500, 360}, 0, 10);
    const CalibrationAxis y = makeAxis(false, {100, 400}, {130, 100}, 1, 1e6L, true);
    for (const RealPoint p : {RealPoint{300, 250}, RealPoint{120, 380}}) {
        const RealPoint r = readingResolution(x, y, p);
        const RealPoint sampled = sampledResolution(x, y, p);
        // The sampled circle finds the largest change to within its angle step.
        EXPECT_NEAR(double(r.x), double(sampled.x), 1e-6 * double(r.x));
        // The nearest sample is at most 0.05 degrees off the best direction, which costs about
        // 4e-7 of the change.
        EXPECT_NEAR(double(r.y), double(sampled.y), 1e-6 * double(r.y));
        // Samples lie on the circle itself, so they can fall short of the true maximum but not
        // exceed it.
        EXPECT_GE(r.x, sampled.x);
        EXPECT_GE(r.y, sampled.y);
    }
}

}  // namespace
