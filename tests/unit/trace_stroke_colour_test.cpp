// The colour of a stroke learned along it, and the frame lines a tracer
// stops at: what a JPEG copy of a chart does to both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "trace/StraightLines.h"
#include "trace/StrokeInk.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr uint32_t kBackground = 0xFEFEFE;

// Pixels at a stroke's centre points in a compressed copy: its mean colour
// at coverages from 0.75 to 1.1, each channel moved by up to `scatter`,
// the same every run.
std::vector<uint32_t> centrePixels(uint32_t mean, int scatter, int count = 200) {
    std::vector<uint32_t> pixels;
    uint32_t state = 2027;
    auto next = [&](int span) {
        state = state * 1664525u + 1013904223u;
        return int(state >> 24) % (2 * span + 1) - span;
    };
    for (int i = 0; i < count; ++i) {
        const double k = 0.925 + 0.175 * next(100) / 100.0;
        uint32_t c = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int b = int((kBackground >> shift) & 0xFF), m = int((mean >> shift) & 0xFF);
            c |= uint32_t(std::clamp(int(b + k * (m - b)) + next(scatter), 0, 255)) << shift;
        }
        pixels.push_back(c);
    }
    return pixels;
}

double shareTaken(const trace::StrokeInk& ink, const std::vector<uint32_t>& pixels, float least) {
    return double(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return ink.coverage(p) >= least; })) /
           double(pixels.size());
}

struct Scattered {
    std::string name;
    uint32_t stroke;  // the mean colour at a stroke's centre, as a JPEG copy shows it
    uint32_t beside;  // a pixel as strong, off that colour by more than its scatter
};

class LearnedColour : public ::testing::TestWithParam<Scattered> {};

// The click's ink allows any pixel the generic shade off its colour; the
// colour learned from the centre points allows what their scatter shows,
// so that a stroke of a near colour (after compression) or a blend with one
// is told from it, and the stroke's own pixels are all still taken.
TEST_P(LearnedColour, TakesTheStrokesScatterAndNoMore) {
    const Scattered& c = GetParam();
    const std::vector<uint32_t> own = centrePixels(c.stroke, 10);
    const trace::StrokeInk atClick(own.front(), kBackground);
    trace::StrokeColour colour(atClick);
    for (uint32_t p : own) colour.add(p);
    const trace::StrokeInk learned = colour.learned();

    EXPECT_GE(shareTaken(learned, own, 0.5f), 0.95);
    EXPECT_GT(atClick.coverage(c.beside), 0.5f);
    EXPECT_EQ(learned.coverage(c.beside), 0.f);
}

INSTANTIATE_TEST_SUITE_P(CompressedCharts, LearnedColour,
                         ::testing::Values(Scattered{"paleBlue", 0x807F93, 0xA05F93},
                                           Scattered{"paleGreen", 0x7A8879, 0x7A6899},
                                           Scattered{"paleRed", 0x9B797B, 0x7B799B}),
                         [](const auto& info) { return info.param.name; });

TEST(LearnedColour, AnExactColourKeepsTheClicksInk) {
    const trace::StrokeInk atClick(0x1F3FBF, kBackground);
    trace::StrokeColour colour(atClick);
    for (uint32_t p : centrePixels(0x1F3FBF, 0)) colour.add(p);
    const trace::StrokeInk learned = colour.learned();
    // A pixel half the stroke, half a near colour: the click's ink takes it.
    const uint32_t mixed = blend(blend(kBackground, 0x1F3FBF, 0.6), 0x5F3F9F, 0.3);
    EXPECT_EQ(learned.stroke(), atClick.stroke());
    EXPECT_FLOAT_EQ(learned.coverage(mixed), atClick.coverage(mixed));
}

TEST(LearnedColour, TooFewSamplesKeepTheClicksInk) {
    const trace::StrokeInk atClick(0x807F93, kBackground);
    trace::StrokeColour colour(atClick);
    for (uint32_t p : centrePixels(0x807F93, 10, int(trace::StrokeColour::kMinSamples) - 1)) colour.add(p);
    EXPECT_EQ(colour.learned().stroke(), atClick.stroke());
}

struct FrameCase {
    std::string name;
    std::vector<uint32_t> rows;  // the frame line's rows (and columns), outside in
    bool frame;                  // whether the plot area ends at it
};

class FrameAround : public ::testing::TestWithParam<FrameCase> {};

// A box 40..360 × 20..240 drawn with the rows of the case on each side; the
// plot area around its middle ends at the box only when it is a frame.
TEST_P(FrameAround, BoundsThePlotOnlyWhenAFrame) {
    const FrameCase& c = GetParam();
    platform::Bitmap picture = blank(400, 260, kBackground);
    const int n = int(c.rows.size());
    for (int k = 0; k < n; ++k) {
        for (int x = 40; x <= 360; ++x) picture.at(x, 20 + k) = picture.at(x, 240 - k) = c.rows[size_t(k)];
        for (int y = 20; y <= 240; ++y) picture.at(40 + k, y) = picture.at(360 - k, y) = c.rows[size_t(k)];
    }
    const trace::LinesNear lines(picture, kBackground);
    const trace::PlotArea area = lines.plotAreaAround({200.5, 130.5});
    if (c.frame) {
        EXPECT_EQ(area.x0, 40 + n);
        EXPECT_EQ(area.x1, 360 - n + 1);
        EXPECT_EQ(area.y0, 20 + n);
        EXPECT_EQ(area.y1, 240 - n + 1);
    } else {
        EXPECT_EQ(area.x0, 0);
        EXPECT_EQ(area.x1, 400);
        EXPECT_EQ(area.y0, 0);
        EXPECT_EQ(area.y1, 260);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FrameAround,
    ::testing::Values(FrameCase{"blackLine", {0x000000}, true},
                      // a 1 px black line resampled to 0.8 and saved as JPEG
                      FrameCase{"blackLineResampledOverTwoRows", {0x919191, 0x929292}, true},
                      FrameCase{"lightGridLine", {0xC0C0C0}, false},
                      FrameCase{"lightGridLineTwoRowsWide", {0xC0C0C0, 0xC0C0C0}, false},
                      FrameCase{"colouredLineResampled", {0x9090F0, 0x9090F0}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
