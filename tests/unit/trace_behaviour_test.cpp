// Snapping, and how the tracer starts, stops and hands its points out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "trace/CurveTracer.h"
#include "trace/StrokeCentre.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr uint32_t kBlue = 0x1F3FBF;

// Runs from x = 20 to x = 180, so on the 200 px wide pictures both ends stay 20 px clear of the
// edge.
Polyline across(double y0, double y1) { return {{20.0, y0}, {180.0, y1}}; }

TEST(SnapToStroke, LandsOnTheCentreFromEitherSideWithinReach) {
    double worst = 0;
    for (double width : {1.0, 2.0})
        for (double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 89.0}) {
            // Screen y grows downwards, hence the minus sign in d. The normal (sin, cos) is
            // perpendicular to (cos, -sin), so `off` below is the true distance from the centre
            // line at each angle.
            const double a = degrees * 3.14159265358979 / 180;
            const Pt c{100.37, 80.61}, d{std::cos(a) * 70, -std::sin(a) * 70};
            const Polyline line{{c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}};
            platform::Bitmap picture = blank(200, 160);
            drawStroke(picture, line, width, kBlue);
            const Pt normal{std::sin(a), std::cos(a)};
            // Offsets of up to 3.5 px on either side must snap, while the check after this loop
            // wants nothing at 6 px. The reach may therefore change between those two values
            // without failing this test.
            for (double off : {-3.5, -1.2, 0.0, 0.4, 2.0, 3.5}) {
                const auto snapped = trace::snapToStroke(picture, {c.x + off * normal.x, c.y + off * normal.y});
                ASSERT_TRUE(snapped) << degrees << " deg, width " << width << ", " << off << " px off";
                // Measured against the drawn line and not against the point c, so a result that
                // has slid along the stroke is not counted as an error.
                worst = std::max(worst, distanceToPolyline(toPt(*snapped), line));
            }
            EXPECT_FALSE(trace::snapToStroke(picture, {c.x + 6 * normal.x, c.y + 6 * normal.y}));
        }
    RecordProperty("worst_distance_px", std::to_string(worst));
    std::printf("[ accuracy ] snap                     worst distance %.3f px\n", worst);
    EXPECT_LE(worst, 0.25);
}

TEST(SnapToStroke, TakesTheNearerOfTwoStrokes) {
    platform::Bitmap picture = blank(200, 100);
    drawStroke(picture, across(40.3, 40.3), 1.5, kBlue);
    drawStroke(picture, across(46.3, 46.3), 1.5, kBlue);
    // The click is 3.8 px from the upper centre line and 2.2 px from the lower one, on bare paper
    // between the two.
    const auto snapped = trace::snapToStroke(picture, {100.5, 44.1});
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(double(snapped->y), 46.3, 0.25);
}

TEST(TraceCurve, NothingWhereThereIsNoStroke) {
    platform::Bitmap picture = blank(200, 100);
    EXPECT_TRUE(trace::traceCurve(picture, {100, 50}).path.empty());
    drawStroke(picture, across(40.3, 60.3), 1.5, kBlue);
    // At x = 100 the slanted stroke is at y = 50.3, so this click is almost 35 px away from it.
    // The call before it covers a picture with no ink at all.
    EXPECT_TRUE(trace::traceCurve(picture, {100, 85}).path.empty());
}

// A slightly different shade is the same stroke; another colour is not.
TEST(TraceCurve, FollowsShadesOfItsColourAndStopsAtAnother) {
    // The second half of the line starts at x = 100, exactly where the first ends, so only the
    // change of colour can stop the trace there.
    for (const auto& [other, continues] : {std::pair{0x2A48B4u, true}, std::pair{0xD02020u, false}}) {
        platform::Bitmap picture = blank(200, 100);
        drawStroke(picture, {{20.0, 50.3}, {100.0, 50.3}}, 2, kBlue);
        drawStroke(picture, {{100.0, 50.3}, {180.0, 50.3}}, 2, other);
        const auto curve = trace::traceCurve(picture, {50.5, 50.5});
        ASSERT_FALSE(curve.path.empty());
        // The path may run in either direction, so the right end is whichever of its two ends has
        // the greater x.
        const double right = double(std::max(curve.path.front().x, curve.path.back().x));
        if (continues) EXPECT_GT(right, 175) << std::hex << other;
        else EXPECT_NEAR(right, 99, 3) << std::hex << other;
    }
}

// A solid line shows no dash pattern: gaps up to 16 pixels are bridged.
TEST(TraceCurve, BridgesGapsUpToSixteenPixelsAndNoLongerOnASolidLine) {
    // The pair 16 and 18 pins the limit from both sides; 8 and 26 are clear cases on either side
    // of it.
    for (const auto& [gap, bridged] : {std::pair{8.0, true}, std::pair{16.0, true}, std::pair{18.0, false}, std::pair{26.0, false}}) {
        platform::Bitmap picture = blank(200, 100);
        // Butt ends: the ink gap is exactly `gap`.
        paint(picture, 20, 48, 99, 51, kBlue, [](int, int y) { return y == 49 || y == 50 ? 1.0 : 0.0; });
        // Only rows 49 and 50 get ink, at full coverage, which puts the centre line at y = 50.0,
        // where the click is. For a gap of 16, columns 100 to 115 stay bare.
        paint(picture, int(100 + gap), 48, 180, 51, kBlue, [](int, int y) { return y == 49 || y == 50 ? 1.0 : 0.0; });
        const auto curve = trace::traceCurve(picture, {50.5, 50.0});
        ASSERT_FALSE(curve.path.empty());
        const double right = double(std::max(curve.path.front().x, curve.path.back().x));
        if (bridged) EXPECT_GT(right, 175) << gap;
        else EXPECT_LT(right, 101) << gap;
    }
}

// The curve swings between y = 40 and y = 160 and has one y for each x, which the resampling test
// relies on for its X order. Clicks on it use the same formula, so they lie on the centre line.
platform::Bitmap sineChart() {
    platform::Bitmap picture = blank(360, 200);
    drawStroke(picture, sampled([](double x) { return Pt{x, 100 + 60 * std::sin(x / 40)}; }, 10, 350, 1360), 1.5, kBlue);
    return picture;
}

TEST(TraceCurve, StopsWhenAskedAndReportsRisingProgress) {
    const platform::Bitmap picture = sineChart();
    const RealPoint click{200.5, 100 + 60 * std::sin(200.5 / 40)};
    std::vector<double> seen;
    trace::WorkHooks hooks;
    // The hook keeps writing to `seen` in the cancelled trace further down, so the checks on
    // `seen` have to come before that call.
    hooks.progress = [&](double f) { seen.push_back(f); };
    EXPECT_FALSE(trace::traceCurve(picture, click, hooks).path.empty());
    // With a single report the order check below would pass without showing anything.
    ASSERT_GT(seen.size(), 1u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);

    int polls = 0;
    // The first two polls let the work go on and the third stops it, so the trace is cancelled
    // under way and not before it starts. A cancelled trace must hand out no partial path.
    hooks.shouldStop = [&] { return ++polls > 2; };
    const auto stopped = trace::traceCurve(picture, click, hooks);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.path.empty());
}

TEST(ResampleCurve, EvenStepsInXOrderForAFunctionOfX) {
    const platform::Bitmap picture = sineChart();
    const auto curve = trace::traceCurve(picture, {200.5, 100 + 60 * std::sin(200.5 / 40)});
    const auto points = trace::resampleCurve(curve, 10);
    // The curve spans 340 px in x alone, which is 34 steps of 10 px, and its arc is longer still.
    ASSERT_GT(points.size(), 30u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LT(points[i - 1].x, points[i].x);
        if (i + 1 < points.size()) {  // the last step may be shorter; a chord is a little shorter than its arc
            EXPECT_NEAR(std::hypot(double(points[i].x - points[i - 1].x), double(points[i].y - points[i - 1].y)), 10, 0.3);
        }
    }
}

TEST(ResampleCurve, ACircleStaysInPathOrderAndCloses) {
    platform::Bitmap picture = blank(240, 240);
    const Polyline circle =
        sampled([](double a) { return Pt{120.4 + 90 * std::cos(a), 120.2 + 90 * std::sin(a)}; }, 0, 2 * 3.14159265358979, 1440);
    // The angles 0 and 2 pi give the same point, so the stroke has no gap. The click below is on
    // its rightmost point, 120.4 + 90 = 210.4.
    drawStroke(picture, circle, 1.5, kBlue);
    const auto curve = trace::traceCurve(picture, {210.4, 120.2});
    ASSERT_TRUE(curve.closed);
    const auto points = trace::resampleCurve(curve, 10);
    // The circumference is 2 pi * 90, about 565 px, so steps of 10 px give some 56 points.
    ASSERT_GT(points.size(), 50u);
    // Only an upper bound is checked: a chord is never longer than its 10 px arc, and the step
    // that closes the circle may be shorter. The extra 0.01 leaves room for rounding.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(std::hypot(double(points[i].x - points[i - 1].x), double(points[i].y - points[i - 1].y)), 10.01);
    // Closing means that the first point is repeated exactly as the last, hence equality and no
    // tolerance.
    EXPECT_EQ(double(points.front().x), double(points.back().x));
    EXPECT_EQ(double(points.front().y), double(points.back().y));
}

}  // namespace

namespace {

// A line with a gap too long to bridge: the trace says where it lost it,
// and a click past the gap continues it as a second piece in X order.
TEST(TraceCurve, SaysWhereItStoppedAndContinuesFromAFurtherClick) {
    platform::Bitmap picture = blank(300, 100);
    drawStroke(picture, {{10.0, 50.3}, {120.0, 40.3}}, 1.5, kBlue);
    drawStroke(picture, {{160.0, 36.66}, {290.0, 24.84}}, 1.5, kBlue);  // the same line, 40 px on
    // Clicks the right-hand piece, so the end in question is its left one, at x = 160 on the near
    // side of the gap.
    const auto first = trace::traceCurve(picture, {200.3, 33.0});
    ASSERT_FALSE(first.path.empty());
    // ends[0] belongs to path.front() and ends[1] to path.back(). Which of them is the left end
    // depends on the direction of the path.
    const trace::TraceEnd& left = first.path.front().x < first.path.back().x ? first.ends[0] : first.ends[1];
    EXPECT_EQ(left.reason, trace::TraceStop::strokeEnds);
    EXPECT_NEAR(double(left.where.x), 160, 3);
    EXPECT_TRUE(trace::stoppedEarly(left));
    // rfind with position 0 matches only at the start of the text. The prefix ends after "16",
    // which leaves the last digit of x open.
    EXPECT_EQ(trace::describeStop(left).rfind("The trace stopped at (16", 0), 0u) << trace::describeStop(left);
    EXPECT_NE(trace::describeStop(left).find("): the curve could not be followed further."), std::string::npos);

    // This click is on the left piece. Although it is traced second, the joined path must begin
    // with it, near x = 10, and end near x = 290.
    const auto joined = trace::continueTrace(picture, first, {60.4, 45.8});
    ASSERT_EQ(joined.pieceStarts.size(), 2u);
    EXPECT_LT(double(joined.path.front().x), 13);
    EXPECT_GT(double(joined.path.back().x), 287);
    const auto points = trace::resampleCurve(joined, 10);
    // The strict order must also hold from the last point of one piece to the first of the next.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].x, points[i].x);
    // Nothing between the pieces: no point is made up across the gap.
    for (const RealPoint& p : points) EXPECT_FALSE(p.x > 122 && p.x < 158) << p.x;

    // A click on another colour continues nothing.
    drawStroke(picture, {{10.0, 80.3}, {290.0, 80.3}}, 1.5, 0xD02020);
    // `first` was traced before the red line was drawn, so only the picture differs from the
    // earlier call. The refused click must give back the old path at its full length.
    const auto unchanged = trace::continueTrace(picture, first, {150.3, 80.3});
    EXPECT_EQ(unchanged.path.size(), first.path.size());
}

TEST(TraceCurve, AnEndAtTheFrameOrThePicturesEdgeIsNoEarlyStop) {
    platform::Bitmap picture = blank(300, 120);
    // At 1 px wide the axis fills column 40, and the curve drawn below starts at x = 41.0,
    // directly beside it. The curve's other end is at x = 300, the width of the picture.
    drawStroke(picture, {{40.5, 10.5}, {40.5, 110.5}}, 1, platform::kBlack);  // the left axis
    drawStroke(picture, {{40.5, 110.5}, {300.0, 110.5}}, 1, platform::kBlack);
    drawStroke(picture, {{41.0, 60.3}, {300.0, 40.3}}, 1.5, kBlue);  // from the axis out of the picture
    const auto curve = trace::traceCurve(picture, {150.4, 51.8});
    ASSERT_FALSE(curve.path.empty());
    // As the path may run either way, this maps the left and right ends to their places in `ends`.
    const bool leftFirst = curve.path.front().x < curve.path.back().x;
    EXPECT_EQ(curve.ends[leftFirst ? 0 : 1].reason, trace::TraceStop::frame);
    EXPECT_EQ(curve.ends[leftFirst ? 1 : 0].reason, trace::TraceStop::pictureEdge);
    EXPECT_FALSE(trace::stoppedEarly(curve.ends[0]));
    EXPECT_FALSE(trace::stoppedEarly(curve.ends[1]));
    EXPECT_TRUE(trace::describeStop(curve.ends[0]).empty());
    // The trace may come up to the axis but must not run onto it: its ink ends at x = 41, and half
    // a pixel more is kept clear.
    for (const RealPoint& p : curve.path) EXPECT_GT(double(p.x), 41.5);
}

}  // namespace
