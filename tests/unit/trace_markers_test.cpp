// The marker search against scatter charts drawn with exact anti-aliasing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "trace/MarkerSearch.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr uint32_t kGreen = 0x1F9F3F;

struct MarkerChart {
    std::string name;
    platform::Bitmap picture;
    std::vector<Pt> centres;  // the markers of the clicked series
    Pt click;
};

// A 4 × 3 scatter of discs of radius 4.5 at sub-pixel places.
std::vector<Pt> scatter() {
    std::vector<Pt> centres;
    for (int i = 0; i < 12; ++i) centres.push_back({30.37 + 41.3 * (i % 4) + 3.1 * (i / 4), 40.61 + 50.7 * (i / 4) + 0.37 * i});
    return centres;
}

MarkerChart plainScatter() {
    MarkerChart c{"scatter", blank(220, 200), scatter(), {}};
    for (int x = 20; x < 220; x += 40) drawStroke(c.picture, {{x + 0.5, 0.0}, {x + 0.5, 200.0}}, 1, 0xC0C0C0);
    for (const Pt& p : c.centres) drawDisc(c.picture, p, 4.5, kGreen);
    // Not of the series: another colour, a blob three times the size, a speck.
    drawDisc(c.picture, {190.3, 20.2}, 4.5, 0xD02020);
    drawDisc(c.picture, {190.3, 60.2}, 7.8, kGreen);
    drawDisc(c.picture, {190.3, 100.2}, 1.5, kGreen);
    c.click = {c.centres[5].x + 2, c.centres[5].y - 1};
    return c;
}

MarkerChart squares() {
    MarkerChart c{"squares", blank(220, 200), scatter(), {}};
    for (const Pt& p : c.centres) drawSquare(c.picture, p, 4.0, kGreen);
    c.click = {c.centres[0].x, c.centres[0].y};
    return c;
}

// Markers strung on a line of their own colour, as a line-and-markers series.
MarkerChart onALine() {
    MarkerChart c{"onALine", blank(220, 200), {}, {}};
    Polyline line;
    for (int i = 0; i < 6; ++i) {
        c.centres.push_back({20.3 + 35.4 * i, 100.6 + 40 * std::sin(i * 1.1)});
        line.push_back(c.centres.back());
    }
    drawStroke(c.picture, line, 1.5, kGreen);
    for (const Pt& p : c.centres) drawDisc(c.picture, p, 5, kGreen);
    c.click = c.centres[2];
    return c;
}

MarkerChart touching() {
    MarkerChart c{"touching", blank(220, 120), {}, {}};
    const double r = 5;
    c.centres = {{30.3, 30.4}, {30.3 + 2 * r, 30.4},                      // side by side
                 {80.6, 30.2}, {80.6 + 1.6 * r, 30.2 + 1.2 * r},          // at a slant
                 {30.4, 90.3}};                                           // alone
    for (const Pt& p : c.centres) drawDisc(c.picture, p, r, kGreen);
    c.click = c.centres.back();
    return c;
}

// Markers laid over each other: the shared pixels are saturated, so each
// centre must come from its own free edges. Overlaps are given as a share
// of the diameter.
std::vector<Pt> overlappingCentres(double r, double slantedOverlap) {
    auto apart = [&](double overlap) { return 2 * r * (1 - overlap); };
    std::vector<Pt> centres;
    auto add = [&](Pt p) { centres.push_back(p); };
    add({30.6, 30.2}), add({30.6 + apart(0.3), 30.2});                              // a pair, 30 %
    add({80.3, 30.7}), add({80.3 + apart(slantedOverlap) * 0.8, 30.7 + apart(slantedOverlap) * 0.6});  // a pair at a slant
    for (int i = 0; i < 3; ++i) add({130.4 + apart(0.4) * 0.866 * i, 26.35 + apart(0.4) * 0.5 * i});  // three in a row, 40 %
    add({140.2, 80.7}), add({140.2 + 1.2 * r, 80.7}), add({140.2 + 0.6 * r, 80.7 + 1.1 * r});  // a cluster
    add({30.4, 90.3});                                                               // alone
    return centres;
}

MarkerChart overlapping() {
    MarkerChart c{"overlapping", blank(220, 120), overlappingCentres(5, 0.5), {}};
    for (const Pt& p : c.centres) drawDisc(c.picture, p, 5, kGreen);
    c.click = c.centres.back();
    return c;
}

MarkerChart overlappingSquares() {
    MarkerChart c{"overlappingSquares", blank(220, 120), overlappingCentres(4.5, 0.45), {}};
    for (const Pt& p : c.centres) drawSquare(c.picture, p, 4.5, kGreen);
    c.click = c.centres.back();
    return c;
}

// An overlapping pair strung on a line of its own colour, among single
// markers on the same line.
MarkerChart overlappingOnALine() {
    MarkerChart c{"overlappingOnALine", blank(220, 120), {}, {}};
    const double r = 5;
    c.centres = {{20.4, 60.3}, {70.6, 40.8}, {70.6 + 1.3 * r, 40.8 + 0.5 * r}, {140.3, 80.2}, {200.7, 50.6}};
    drawStroke(c.picture, {c.centres[0], c.centres[1], c.centres[3], c.centres[4]}, 1.5, kGreen);
    for (const Pt& p : c.centres) drawDisc(c.picture, p, r, kGreen);
    c.click = c.centres[0];
    return c;
}

// Markers of 0.6 and 1.8 times the clicked one's area are of the series,
// one marker each; 0.35 and 2.6 times are not.
MarkerChart sizes() {
    MarkerChart c{"sizes", blank(220, 120), {}, {}};
    const double r = 5;
    c.centres = {{30.3, 60.4}, {80.6, 60.7}, {130.2, 60.3}};
    drawDisc(c.picture, c.centres[0], r, kGreen);
    drawDisc(c.picture, c.centres[1], r * std::sqrt(0.6), kGreen);
    drawDisc(c.picture, c.centres[2], r * std::sqrt(1.8), kGreen);
    drawDisc(c.picture, {170.4, 30.6}, r * std::sqrt(0.35), kGreen);
    drawDisc(c.picture, {180.4, 80.6}, r * std::sqrt(2.6), kGreen);
    c.click = c.centres[0];
    return c;
}

// Hollow markers: outlines, thin everywhere, whose ink surrounds the centre.
MarkerChart rings() {
    MarkerChart c{"rings", blank(220, 200), scatter(), {}};
    for (int x = 20; x < 220; x += 40) drawStroke(c.picture, {{x + 0.5, 0.0}, {x + 0.5, 200.0}}, 1, 0xC0C0C0);
    for (const Pt& p : c.centres) drawRing(c.picture, p, 6, 1.0, kGreen);
    // Not of the series: another colour, a filled disc of three times the ink.
    drawRing(c.picture, {190.3, 20.2}, 5, 1.5, 0xD02020);
    drawDisc(c.picture, {190.3, 60.2}, 8, kGreen);
    c.click = {c.centres[5].x + 5, c.centres[5].y};
    return c;
}

MarkerChart openSquares() {
    MarkerChart c{"openSquares", blank(220, 200), scatter(), {}};
    for (const Pt& p : c.centres) drawOpenSquare(c.picture, p, 6, 1.0, kGreen);
    c.click = {c.centres[2].x - 4.5, c.centres[2].y + 1};
    return c;
}

class MarkerAccuracy : public ::testing::TestWithParam<MarkerChart (*)()> {};

TEST_P(MarkerAccuracy, EveryMarkerOnceAtItsCentre) {
    const MarkerChart chart = GetParam()();
    const trace::FoundMarkers found = trace::findMarkers(chart.picture, {chart.click.x, chart.click.y});
    ASSERT_FALSE(found.cancelled);

    double worst = 0;
    for (const Pt& truth : chart.centres) {
        double nearest = 1e300;
        for (const RealPoint& f : found.centres) nearest = std::min(nearest, std::hypot(double(f.x) - truth.x, double(f.y) - truth.y));
        EXPECT_LE(nearest, 0.2) << "marker at (" << truth.x << ", " << truth.y << ")";
        worst = std::max(worst, nearest);
    }
    char line[120];
    std::snprintf(line, sizeof line, "worst distance %.3f px over %zu markers", worst, chart.centres.size());
    RecordProperty("worst_distance_px", std::to_string(worst));
    std::printf("[ accuracy ] %-24s %s\n", chart.name.c_str(), line);
    EXPECT_EQ(found.centres.size(), chart.centres.size());
    for (size_t i = 1; i < found.centres.size(); ++i) EXPECT_LE(found.centres[i - 1].x, found.centres[i].x);
}

INSTANTIATE_TEST_SUITE_P(SyntheticCharts, MarkerAccuracy,
                         ::testing::Values(&plainScatter, &squares, &onALine, &touching, &sizes, &overlapping,
                                           &overlappingSquares, &overlappingOnALine, &rings, &openSquares),
                         [](const auto& info) { return info.param().name; });

TEST(MarkerSearch, NothingWithoutAMarkerAtTheClick) {
    const MarkerChart chart = plainScatter();
    EXPECT_TRUE(trace::findMarkers(chart.picture, {120.5, 190.5}).centres.empty());
    EXPECT_TRUE(trace::findMarkers(blank(50, 50), {25, 25}).centres.empty());
}

TEST(MarkerSearch, StopsWhenAskedAndReportsRisingProgress) {
    const MarkerChart chart = plainScatter();
    std::vector<double> seen;
    trace::WorkHooks hooks;
    hooks.progress = [&](double f) { seen.push_back(f); };
    const auto done = trace::findMarkers(chart.picture, {chart.click.x, chart.click.y}, hooks);
    EXPECT_FALSE(done.centres.empty());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);

    hooks.shouldStop = [] { return true; };
    const auto stopped = trace::findMarkers(chart.picture, {chart.click.x, chart.click.y}, hooks);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.centres.empty());
}

}  // namespace
// A larger disc can be tiled with overlapping copies of the clicked marker
// almost exactly; it is still one blob: one marker within the size gate,
// none beyond it.
TEST(MarkerSearch, ALargerDiscIsNotTakenForOverlappingMarkers) {
    for (int tenths = 13; tenths <= 60; ++tenths) {
        const double ratio = tenths / 10.0;
        platform::Bitmap picture = blank(120, 120);
        drawDisc(picture, {30.3, 30.4}, 5, kGreen);
        drawDisc(picture, {70.6, 70.3}, 5 * std::sqrt(ratio), kGreen);
        const auto found = trace::findMarkers(picture, {30.3, 30.4});
        EXPECT_EQ(found.centres.size(), ratio <= trace::kMaxAreaRatio ? 2u : 1u) << ratio << " times the area";
    }
}
