// The ways a trace went wrong on real charts, one drawn case each: it must
// run from end to end of the clicked curve and stay on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "trace/CurveTracer.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr uint32_t kBlue = 0x1F3FBF, kPurple = 0x8020A0, kGrid = 0xC0C0C0;
constexpr int kW = 400, kH = 260;

struct Case {
    std::string name;
    platform::Bitmap picture;
    Polyline truth;  // the clicked curve's centre line
    Pt click;
    double from, to;  // the X range the trace must cover
};

Polyline wave(double phase = 0, double amplitude = 60) {
    return sampled([=](double x) { return Pt{x, 130 + amplitude * std::sin((x - 30) / 45 + phase)}; }, 30, 370, 1360);
}

// The point of a polyline that runs rightwards at x.
Pt on(const Polyline& line, double x) {
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i].x >= x) {
            const Pt a = line[i - 1], b = line[i];
            return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        }
    return line.back();
}

std::vector<Case> cases() {
    std::vector<Case> all;
    {  // a dash pattern with gaps of 14 px, longer than dashes of 6
        Case c{"longDashGaps", blank(kW, kH), wave(), {}, 30, 370};
        for (const auto& dash : dashes(c.truth, 6, 14)) drawStroke(c.picture, dash, 1.5, kBlue);
        c.click = on(c.truth, 31.5);
        all.push_back(std::move(c));
    }
    {  // discs of another colour drawn over the line
        Case c{"markersOverTheLine", blank(kW, kH), wave(), {}, 30, 370};
        drawStroke(c.picture, c.truth, 1.5, kBlue);
        for (double x = 50; x < 370; x += 37) drawDisc(c.picture, on(c.truth, x), 5.5, kPurple);
        c.click = on(c.truth, 215.3);
        all.push_back(std::move(c));
    }
    {  // a curve of nearly its colour touches it within 2 px over a stretch
        Case c{"touchWithin2px", blank(kW, kH), wave(), {}, 30, 370};
        drawStroke(c.picture, c.truth, 1.5, kBlue);
        drawStroke(c.picture,
                   sampled([&](double x) { return Pt{x, on(c.truth, x).y + 2.0 + 0.002 * (x - 200) * (x - 200)}; }, 30,
                           370, 1360),
                   1.5, 0x3F3FAF);
        c.click = on(c.truth, 60.3);
        all.push_back(std::move(c));
    }
    {  // error bars and dots in the line's own colour, drawn over it, as
       // a plotting tool draws them 1.5 points wide
        Case c{"errorBarsOfItsColour", blank(kW, kH), {{30, 240}, {330, 10}}, {}, 30, 330};
        drawStroke(c.picture, c.truth, 2.1, kBlue);
        for (double x = 47.3; x < 320; x += 47.7) {
            const Pt p = on(c.truth, x);
            drawStroke(c.picture, {{x, p.y - 12}, {x, p.y + 12}}, 2.1, kBlue);
            drawDisc(c.picture, p, 4, kBlue);
        }
        c.click = on(c.truth, 65.3);
        all.push_back(std::move(c));
    }
    {  // a curve that ends on the frame of its plot, drawn 2 px wide and
       // blurred dark as a resampled JPEG shows it
        Case c{"endsAtABlackFrame", blank(kW, kH), {}, {}, 41.5, 359.5};
        const Polyline box{{40.5, 20.5}, {360.5, 20.5}, {360.5, 240.5}, {40.5, 240.5}, {40.5, 20.5}};
        drawStroke(c.picture, box, 2.2, 0x303830);
        const Polyline full = sampled([](double x) { return Pt{x, 200 - 0.0016 * (x - 40) * (x - 40)}; }, 40.5, 360.5, 640);
        drawStroke(c.picture, full, 1.5, 0x208020);
        c.truth = full;
        c.click = on(full, 200.3);
        all.push_back(std::move(c));
    }
    {  // a click 4 px beside the curve, 1 px from a grid line
        Case c{"clickBesideTheCurveNextToAGridLine", blank(kW, kH), {{30, 150.3}, {370, 110.3}}, {}, 30, 370};
        for (int y = 10; y < kH; y += 40) drawStroke(c.picture, {{0.0, y + 0.5}, {double(kW), y + 0.5}}, 1, kGrid);
        drawStroke(c.picture, c.truth, 1.5, kBlue);
        // The curve is at y = 136.1 at x = 150.7; the grid line at 130.5.
        c.click = {150.7, on(c.truth, 150.7).y - 4};
        all.push_back(std::move(c));
    }
    {  // a bolder curve of the same colour crossing it at an angle
        Case c{"crossingOfItsColour", blank(kW, kH), wave(), {}, 30, 370};
        drawStroke(c.picture, c.truth, 1.5, kBlue);
        drawStroke(c.picture, {{60, 40}, {360, 250}}, 3, kBlue);
        c.click = on(c.truth, 40.3);
        all.push_back(std::move(c));
    }
    return all;
}

// Drawn once for all the cases.
const Case& drawn(const std::string& name) {
    static const std::vector<Case> all = cases();
    for (const Case& c : all)
        if (c.name == name) return c;
    throw std::logic_error("no case " + name);
}

std::vector<std::string> names() {
    return {"longDashGaps",       "markersOverTheLine", "touchWithin2px",
            "errorBarsOfItsColour", "endsAtABlackFrame", "clickBesideTheCurveNextToAGridLine",
            "crossingOfItsColour"};
}

class TraceFailure : public ::testing::TestWithParam<std::string> {};

TEST_P(TraceFailure, TheWholeCurveAndNothingElse) {
    {
        const Case& c = drawn(GetParam());
        const trace::TracedCurve curve = trace::traceCurve(c.picture, {c.click.x, c.click.y});
        ASSERT_GT(curve.path.size(), 10u);
        double worst = 0, lo = 1e300, hi = -1e300;
        for (const RealPoint& p : curve.path) {
            worst = std::max(worst, distanceToPolyline(toPt(p), c.truth));
            lo = std::min(lo, double(p.x)), hi = std::max(hi, double(p.x));
        }
        EXPECT_LE(worst, 0.5);
        EXPECT_LT(lo, c.from + 4);
        EXPECT_GT(hi, c.to - 4);
    }
}

INSTANTIATE_TEST_SUITE_P(RealChartFaults, TraceFailure, ::testing::ValuesIn(names()),
                         [](const auto& info) { return info.param; });

}  // namespace
