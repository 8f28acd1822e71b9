// The curve tracer against charts drawn with exact anti-aliasing: every
// traced centre point is measured against the true centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "trace/CurveTracer.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBlue = 0x1F3FBF;
constexpr uint32_t kGrid = 0xC0C0C0;
// The curves below use fixed coordinates chosen to fit this picture: the logarithm spans x 10 to
// 350 and the upright line y 30.7 to 270.7. A smaller picture would clip the ink while the truth
// stayed whole, and the checks on the ends would fail.
constexpr int kW = 360, kH = 300;

struct Chart {
    platform::Bitmap picture;
    Polyline truth;     // the centre line of the curve clicked
    Pt click;
    // Selects the completeness check in the test: arc length when true, distance between the ends
    // when false.
    bool closed = false;
    Pt start, end;      // where the ink begins and ends (of the truth, unless dashed)
};

// The y part of d is negated because pixel rows count downwards, so a positive angle rises to the
// right. At 30 degrees d is (103.9, -60), and the line runs from (76.4, 210.7) to (284.2, 90.7).
Polyline straight(double degrees, double halfLength = 120) {
    const double a = degrees * kPi / 180, cx = 180.3, cy = 150.7;
    const Pt d{std::cos(a) * halfLength, -std::sin(a) * halfLength};
    return {{cx - d.x, cy - d.y}, {cx + d.x, cy + d.y}};
}

// About one and a half periods with y between 80 and 220. The 1280 pieces over 320 px step x by
// 0.25 px, which keeps the polyline's own error far below the tolerance of the test.
Polyline sine() {
    return sampled([](double x) { return Pt{x, 150 + 70 * std::sin(2 * kPi * (x - 20) / 220)}; }, 20, 340, 1280);
}

// Steep at the left, where it climbs 5.5 px per px of x, and nearly flat at the right. The pieces
// are half as wide as those of the sine, 0.125 px, to follow the steep part.
Polyline logarithm() {
    return sampled([](double x) { return Pt{x, 280 - 55 * std::log(x / 10)}; }, 10, 350, 2720);
}

// One piece per quarter of a degree. The last point falls back on the first, so the polyline
// closes without an extra segment.
Polyline circle() {
    return sampled([](double a) { return Pt{180.4 + 100 * std::cos(a), 150.2 + 100 * std::sin(a)}; }, 0, 2 * kPi, 1440);
}

void drawGrid(platform::Bitmap& b) {
    // The half pixel centres the 1 px stroke on a pixel column: at x = 20 it covers 20.0 to 21.0,
    // one column in full colour with no blurred neighbours.
    for (int x = 20; x < kW; x += 40) drawStroke(b, {{x + 0.5, 0.0}, {x + 0.5, double(kH)}}, 1, kGrid);
    for (int y = 10; y < kH; y += 40) drawStroke(b, {{0.0, y + 0.5}, {double(kW), y + 0.5}}, 1, kGrid);
}

// A point of the line a little way in, a fraction of a pixel off it.
Pt clickOn(const Polyline& line, double share = 0.4) {
    // The share counts vertices, not length. The sine has 1281 points, so 0.4 picks number 512, at
    // x = 148; a line of two points gives index 0, its first point.
    const Pt p = line[size_t(share * (line.size() - 1))];
    return {p.x + 0.3, p.y - 0.2};
}

Chart plain(Polyline truth, double width, uint32_t colour = kBlue) {
    // The parameter is moved from here, so everything after this must read c.truth.
    Chart c{blank(kW, kH), std::move(truth), {}, false, {}, {}};
    drawStroke(c.picture, c.truth, width, colour);
    c.click = clickOn(c.truth);
    c.start = c.truth.front(), c.end = c.truth.back();
    return c;
}

// The truth stays the unbroken line, so traced points that bridge a gap are measured against it
// like the others. The pattern must leave at least four dashes, as the click goes on the fourth.
Chart dashed(Polyline truth, double width, double on, double off) {
    Chart c{blank(kW, kH), std::move(truth), {}, false, {}, {}};
    const auto parts = dashes(c.truth, on, off);
    for (const auto& dash : parts) drawStroke(c.picture, dash, width, kBlue);
    c.click = clickOn(parts[3]);
    // The line may end in a gap. A straight line of 240 px with 12 on and 8 off has its last ink
    // at 232, and those 8 px alone would exceed the limit on the ends.
    c.start = parts.front().front(), c.end = parts.back().back();
    return c;
}

Chart overGrid(double width, uint32_t colour) {
    Chart c{blank(kW, kH), sine(), {}, false, {}, {}};
    drawGrid(c.picture);
    drawStroke(c.picture, c.truth, width, colour);
    c.click = clickOn(c.truth);
    c.start = c.truth.front(), c.end = c.truth.back();
    return c;
}

// The second curve is painted last, so its red covers the blue where they cross and the tracer has
// to get past the break. Truth, click and ends remain those of the blue sine.
Chart crossedBySecondCurve(double width) {
    Chart c = overGrid(width, kBlue);
    const Polyline other =
        sampled([](double x) { return Pt{x, 150 - 90 * std::cos(2 * kPi * (x - 20) / 300)}; }, 10, 350, 1360);
    drawStroke(c.picture, other, width, 0xD02020);
    return c;
}

// Holds a function rather than a finished chart, so a picture is drawn only when its test runs,
// not while the cases are listed.
struct TraceCase {
    std::string name;
    std::function<Chart()> draw;
};

std::vector<TraceCase> traceCases() {
    std::vector<TraceCase> cases;
    for (double width : {1.0, 2.0}) {
        const std::string w = width == 1 ? "_w1" : "_w2";
        // The lambdas run after these loops have ended, so they must capture width and angle by
        // value. Each name becomes part of a test name, which GoogleTest requires to be unique and
        // made of letters, digits and underscores.
        for (double angle : {0.0, 10.0, 30.0, 45.0, 60.0, 89.0})
            cases.push_back({"line" + std::to_string(int(angle)) + "deg" + w, [=] { return plain(straight(angle), width); }});
        cases.push_back({"sine" + w, [=] { return plain(sine(), width); }});
        cases.push_back({"logarithm" + w, [=] { return plain(logarithm(), width); }});
        cases.push_back({"dashedLine" + w, [=] { return dashed(straight(20), width, 12, 8); }});
        cases.push_back({"dashedSine" + w, [=] { return dashed(sine(), width, 10, 8); }});
        cases.push_back({"sineOverGrid" + w, [=] { return overGrid(width, kBlue); }});
        cases.push_back({"blackSineOverGrid" + w, [=] { return overGrid(width, platform::kBlack); }});
        cases.push_back({"sineCrossedByCurve" + w, [=] { return crossedBySecondCurve(width); }});
        cases.push_back({"circle" + w, [=] {
                             Chart c = plain(circle(), width);
                             c.closed = true;
                             return c;
                         }});
    }
    return cases;
}

double arcLength(const std::vector<RealPoint>& path) {
    double sum = 0;
    for (size_t i = 1; i < path.size(); ++i)
        sum += std::hypot(double(path[i].x - path[i - 1].x), double(path[i].y - path[i - 1].y));
    return sum;
}

double arcLength(const Polyline& line) {
    double sum = 0;
    for (size_t i = 1; i < line.size(); ++i) sum += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return sum;
}

class TraceAccuracy : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceAccuracy, EveryPointOnTheCentreLineFromEndToEnd) {
    const Chart chart = GetParam().draw();
    const trace::TracedCurve curve = trace::traceCurve(chart.picture, {chart.click.x, chart.click.y});
    // Must stop the test here: the code below indexes the path and takes its front and back, which
    // an empty path does not have.
    ASSERT_GT(curve.path.size(), 10u);

    double worst = 0;
    size_t worstAt = 0;
    // This measures from the trace to the truth only, so a short but exact piece would pass. The
    // checks after it cover completeness.
    for (size_t i = 0; i < curve.path.size(); ++i) {
        const double d = distanceToPolyline(toPt(curve.path[i]), chart.truth);
        if (d > worst) worst = d, worstAt = i;
    }
    char line[160];
    std::snprintf(line, sizeof line, "worst distance %.3f px over %zu points (at %.2f, %.2f)", worst,
                  curve.path.size(), double(curve.path[worstAt].x), double(curve.path[worstAt].y));
    RecordProperty("worst_distance_px", std::to_string(worst));
    std::printf("[ accuracy ] %-24s %s\n", GetParam().name.c_str(), line);
    SCOPED_TRACE(line);
    EXPECT_LE(worst, 0.25);

    EXPECT_EQ(curve.closed, chart.closed);
    // The whole curve, not a piece of it: the trace runs to within a few
    // pixels of both ends, or round the whole way for a closed one.
    if (chart.closed) {
        // A closed trace may begin anywhere on the curve, so its ends prove nothing. Its length is
        // compared instead, about 628 px for the circle.
        const double traced = arcLength(curve.path), truth = arcLength(chart.truth);
        EXPECT_NEAR(traced, truth, 4.0);
    } else {
        const Pt a = toPt(curve.path.front()), b = toPt(curve.path.back());
        const Pt s = chart.start, e = chart.end;
        // The trace may run in either direction, so both pairings of the ends are summed and the
        // smaller one counts. The limit is on the sum: 2.5 px short at both ends gives 5 and
        // passes, 3 px at both gives 6 and fails.
        const double direct = std::hypot(a.x - s.x, a.y - s.y) + std::hypot(b.x - e.x, b.y - e.y);
        const double reversed = std::hypot(a.x - e.x, a.y - e.y) + std::hypot(b.x - s.x, b.y - s.y);
        EXPECT_LT(std::min(direct, reversed), 6.0)
            << "traced from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << "), inked from (" << s.x
            << ", " << s.y << ") to (" << e.x << ", " << e.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(SyntheticCharts, TraceAccuracy, ::testing::ValuesIn(traceCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
