// The marker search takes only markers of the clicked kind: the ways it
// went wrong on real charts, one drawn case each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "trace/MarkerSearch.h"
#include "trace_test_charts.h"

using namespace tracetest;

namespace {

constexpr uint32_t kGreen = 0x1F9F3F, kRed = 0xD02020, kPurple = 0x8020A0;

// The centres serve twice: each must be found within `tolerance` pixels, and their number is the
// exact number of markers allowed. Other shapes drawn into the picture are there to be rejected.
struct KindCase {
    std::string name;
    platform::Bitmap picture;
    std::vector<Pt> centres;  // the data points of the clicked kind
    Pt click;
    double tolerance = 0.3;
};

// `half` is half the side of the box around the cross, so with 5 each arm is 10 * 1.414, about
// 14.1 px long.
void drawCross(platform::Bitmap& b, Pt c, double half, uint32_t colour) {  // x
    drawStroke(b, {{c.x - half, c.y - half}, {c.x + half, c.y + half}}, 1.5, colour);
    drawStroke(b, {{c.x - half, c.y + half}, {c.x + half, c.y - half}}, 1.5, colour);
}

void drawPlus(platform::Bitmap& b, Pt c, double half, uint32_t colour) {
    drawStroke(b, {{c.x - half, c.y}, {c.x + half, c.y}}, 1.5, colour);
    drawStroke(b, {{c.x, c.y - half}, {c.x, c.y + half}}, 1.5, colour);
}

// A filled triangle pointing up whose box is centred on c.
void drawTriangle(platform::Bitmap& b, Pt c, double half, uint32_t colour) {
    const Pt apex{c.x, c.y - half}, left{c.x - half, c.y + half}, right{c.x + half, c.y + half};
    // A cross product: with y growing downwards it is positive on the inner side of an edge when
    // the corners are taken as apex, right, left. For half = 6 the box centre gives 36, 72 and 36.
    // Reversing the order would flip all three signs and leave nothing painted.
    auto side = [](Pt p, Pt a, Pt q) { return (q.x - a.x) * (p.y - a.y) - (q.y - a.y) * (p.x - a.x); };
    paint(b, int(c.x - half) - 1, int(c.y - half) - 1, int(c.x + half) + 1, int(c.y + half) + 1, colour, [&](int x, int y) {
        return sampledCoverage(x, y, [&](Pt p) {
            return side(p, apex, right) >= 0 && side(p, right, left) >= 0 && side(p, left, apex) >= 0;
        });
    });
}

// Glyph-like strokes of about a marker's ink: an E, a T, a 7.
void drawGlyphs(platform::Bitmap& b, Pt at, uint32_t colour) {
    drawStroke(b, {{at.x + 6, at.y}, {at.x, at.y}, {at.x, at.y + 10}, {at.x + 6, at.y + 10}}, 1.5, colour);
    drawStroke(b, {{at.x, at.y + 5}, {at.x + 5, at.y + 5}}, 1.5, colour);
    drawStroke(b, {{at.x + 10, at.y}, {at.x + 17, at.y}}, 1.5, colour);
    drawStroke(b, {{at.x + 13.5, at.y}, {at.x + 13.5, at.y + 10}}, 1.5, colour);
    drawStroke(b, {{at.x + 20, at.y}, {at.x + 27, at.y}, {at.x + 22, at.y + 10}}, 1.5, colour);
}

// The odd spacing and the 0.37 px drop per marker put each one at a different sub-pixel place, so
// a centre rounded to whole pixels would miss the tolerance.
std::vector<Pt> row(int n, double y, double x0 = 30.3, double dx = 31.7) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) pts.push_back({x0 + dx * i, y + 0.37 * i});
    return pts;
}

// Each case needs its name in the list of the suite below as well, or it is drawn but never run.
// The click is set before the case is moved into the list, because it is read from the case's own
// centres.
std::vector<KindCase> cases() {
    std::vector<KindCase> all;
    {
        // The first group of glyphs has exactly the markers' green, so colour alone cannot keep it
        // out of the result; the shapes have to.
        KindCase c{"textOfTheMarkersColourAndAnother", blank(240, 140), row(6, 40.4), {}};
        for (const Pt& p : c.centres) drawDisc(c.picture, p, 4.5, kGreen);
        drawGlyphs(c.picture, {40.2, 80.3}, kGreen);
        drawGlyphs(c.picture, {120.4, 80.6}, platform::kBlack);
        drawGlyphs(c.picture, {40.2, 110.3}, 0x106030);  // a darker shade of the hue
        c.click = c.centres[2];
        all.push_back(std::move(c));
    }
    {  // a dark ink of another hue that the clicked colour's tolerance takes in part, as on a JPEG copy
        // Both rows have the same radius and spacing, which leaves only the ink to tell them
        // apart. The two colours differ by 14, 20 and 50 in red, green and blue.
        KindCase c{"aDarkInkOfAnotherHue", blank(240, 120), row(6, 40.4), {}};
        for (const Pt& p : c.centres) drawDisc(c.picture, p, 3, 0x3A4892);
        for (const Pt& p : row(6, 85.6)) drawDisc(c.picture, p, 3, 0x2C5C60);
        c.click = c.centres[2];
        all.push_back(std::move(c));
    }
    {
        // Same shape and colour, but the second row's arms are 1.5 times as long.
        KindCase c{"twoSizesOfACross", blank(240, 120), row(6, 40.4), {}};
        for (const Pt& p : c.centres) drawCross(c.picture, p, 5, kGreen);
        for (const Pt& p : row(6, 85.6)) drawCross(c.picture, p, 7.5, kGreen);
        c.click = c.centres[1];
        all.push_back(std::move(c));
    }
    {
        // The arms are about 14.1 px long in the cross and 12 px in the plus, so the amounts of
        // ink are close and the direction of the arms must decide.
        KindCase c{"crossIsNotPlus", blank(240, 120), row(6, 40.4), {}};
        for (const Pt& p : c.centres) drawCross(c.picture, p, 5, kGreen);
        for (const Pt& p : row(6, 85.6)) drawPlus(c.picture, p, 6, kGreen);
        c.click = c.centres[3];
        all.push_back(std::move(c));
    }
    {
        // The sides are 7 and 14 px, so a large square has four times the area of the clicked one
        // and must not be reported, neither whole nor as several small ones.
        KindCase c{"smallSquaresAmongLargeOnes", blank(240, 120), row(6, 30.4), {}};
        for (const Pt& p : c.centres) drawSquare(c.picture, p, 3.5, kGreen);
        for (const Pt& p : row(5, 80.6, 34.2, 40.3)) drawSquare(c.picture, p, 7, kGreen);
        c.click = c.centres[0];
        all.push_back(std::move(c));
    }
    {
        // The first pair is offset by 9.8 and 5.6 px and shares a patch of 4.2 by 8.4 px; the
        // second is offset sideways only and shares a strip 3.3 px wide. Each pair is one
        // connected blob that must yield two centres. The click is on the square that stands
        // alone.
        KindCase c{"overlappingLargeSquares", blank(240, 120), {{40.3, 40.6}, {50.1, 46.2}, {120.6, 60.3}, {131.3, 60.3}, {200.4, 80.7}}, {}};
        for (const Pt& p : c.centres) drawSquare(c.picture, p, 7, kGreen);
        c.click = c.centres.back();
        all.push_back(std::move(c));
    }
    {  // a third of their side apart along the diagonal, as a plotting tool draws two near data points
        // The pair is offset by 4.8 px both ways, so it shares 9.2 by 9.2 px and covers only about
        // 1.57 times the area of one square. A single marker may be that large, so area alone does
        // not show that there are two.
        KindCase c{"largeSquaresOverlappingClosely", blank(240, 120), {{40.3, 50.6}, {45.1, 45.8}, {120.6, 60.3}, {200.4, 80.7}}, {}};
        for (const Pt& p : c.centres) drawSquare(c.picture, p, 7, kGreen);
        c.click = c.centres.back();
        all.push_back(std::move(c));
    }
    {
        // The second square's corner is at (125.7, 55.2). The red disc is centred 3 px further out
        // both ways, so the two inks meet right at that corner, and this must not shift the
        // square's centre.
        KindCase c{"aSquareTouchedByAnotherColour", blank(200, 100), {{40.3, 40.6}, {120.7, 50.2}}, {}};
        for (const Pt& p : c.centres) drawSquare(c.picture, p, 5, kGreen);
        drawDisc(c.picture, {128.7, 58.2}, 4, kRed);  // on the second square's corner
        c.click = c.centres[0];
        all.push_back(std::move(c));
    }
    {
        // At x = 120.7 the purple line is at y = 51.05, less than 1 px from the second disc's
        // centre. It cuts the disc into two halves that must still count as one marker.
        KindCase c{"aMarkerCrossedByALineOfAnotherColour", blank(200, 100), {{40.3, 40.6}, {120.7, 50.2}, {160.2, 40.9}}, {}};
        for (const Pt& p : c.centres) drawDisc(c.picture, p, 5, kGreen);
        drawStroke(c.picture, {{100.0, 20.0}, {140.0, 80.0}}, 1.0, kPurple);
        c.click = c.centres[0];
        all.push_back(std::move(c));
    }
    {  // pieces of a grid too short for grid lines cross one another around markers, one piece through a marker
        // Two grey lines cross the whole picture, while the pieces are only 100 and 90 px long.
        // The first marker lies inside the cell that the pieces enclose, and the one at x = 119.4
        // covers part of the piece at x = 121.5.
        KindCase c{"markersAmongPiecesOfAGrid", blank(300, 200), {{90.3, 100.4}, {119.4, 100.3}, {200.3, 100.6}, {240.7, 60.2}}, {}};
        constexpr uint32_t kGrey = 0xC0C0C0;
        drawStroke(c.picture, {{0.0, 190.5}, {300.0, 190.5}}, 1, kGrey);
        drawStroke(c.picture, {{290.5, 0.0}, {290.5, 200.0}}, 1, kGrey);
        for (double y : {60.5, 140.5}) drawStroke(c.picture, {{50.0, y}, {150.0, y}}, 1, kGrey);
        for (double x : {60.5, 121.5}) drawStroke(c.picture, {{x, 55.0}, {x, 145.0}}, 1, kGrey);
        for (const Pt& p : c.centres) drawDisc(c.picture, p, 4.5, kGreen);
        c.click = c.centres[2];
        all.push_back(std::move(c));
    }
    {
        // The expected centre is that of the box. A triangle's centre of mass lies 2 px lower at
        // this size, so a search that returned it would fail the tolerance of 0.3.
        KindCase c{"triangles", blank(200, 100), row(5, 40.4, 30.3, 35.3), {}};
        for (const Pt& p : c.centres) drawTriangle(c.picture, p, 6, kGreen);
        c.click = c.centres[1];
        all.push_back(std::move(c));
    }
    {  // a framed plot with a legend box and black tick labels
        // The legend's sample and the disc left of the frame have the same colour and radius as
        // the data markers, so only their places can rule them out. Neither is in `centres`, and
        // finding one breaks the count.
        KindCase c{"aLegendAndTickLabels", blank(300, 200), row(6, 100.4, 60.3, 35.1), {}};
        drawStroke(c.picture, {{40.5, 20.5}, {280.5, 20.5}, {280.5, 170.5}, {40.5, 170.5}, {40.5, 20.5}}, 1, platform::kBlack);
        for (const Pt& p : c.centres) drawDisc(c.picture, p, 4.5, kGreen);
        drawStroke(c.picture, {{200.5, 28.5}, {274.5, 28.5}, {274.5, 62.5}, {200.5, 62.5}, {200.5, 28.5}}, 1, platform::kBlack);
        drawDisc(c.picture, {212.4, 40.6}, 4.5, kGreen);  // the legend's sample
        drawGlyphs(c.picture, {224.0, 35.5}, platform::kBlack);
        for (double x = 60; x < 280; x += 60) drawGlyphs(c.picture, {x, 178.5}, platform::kBlack);
        drawDisc(c.picture, {20.3, 100.2}, 4.5, kGreen);  // outside the plot, on the left
        c.click = c.centres[1];
        all.push_back(std::move(c));
    }
    return all;
}

const KindCase& drawn(const std::string& name) {
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid and the pictures are not drawn again for each test.
    static const std::vector<KindCase> all = cases();
    for (const KindCase& c : all)
        if (c.name == name) return c;
    // A name in the suite's list that no case carries ends up here, so a misspelling fails its
    // test.
    throw std::logic_error("no case " + name);
}

class MarkerKind : public ::testing::TestWithParam<std::string> {};

TEST_P(MarkerKind, ExactlyTheMarkersOfTheClickedKindAtTheirDataPoints) {
    const KindCase& c = drawn(GetParam());
    const trace::FoundMarkers found = trace::findMarkers(c.picture, {c.click.x, c.click.y});
    for (const Pt& truth : c.centres) {
        // Starts huge so that an empty result fails the check instead of passing it.
        double nearest = 1e300;
        for (const RealPoint& f : found.centres)
            nearest = std::min(nearest, std::hypot(double(f.x) - truth.x, double(f.y) - truth.y));
        EXPECT_LE(nearest, c.tolerance) << "marker at (" << truth.x << ", " << truth.y << ")";
    }
    // The data points are several pixels apart, so one found centre cannot serve two of them. With
    // equal counts the match is therefore one to one, and anything extra shows up here.
    EXPECT_EQ(found.centres.size(), c.centres.size());
}

// The last argument makes each case's name part of its test's name, for which GoogleTest takes
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RealChartFaults, MarkerKind,
                         ::testing::Values("textOfTheMarkersColourAndAnother", "aDarkInkOfAnotherHue", "twoSizesOfACross", "crossIsNotPlus",
                                           "smallSquaresAmongLargeOnes", "overlappingLargeSquares", "largeSquaresOverlappingClosely",
                                           "aSquareTouchedByAnotherColour", "aMarkerCrossedByALineOfAnotherColour", "markersAmongPiecesOfAGrid",
                                           "triangles", "aLegendAndTickLabels"),
                         [](const auto& info) { return info.param; });

// One-pixel dots two pixels apart, clicked between them: far more than a
// search may add.
TEST(MarkerSearch, MoreThanTheLimitAddsNothingAndSaysSo) {
    // The odd columns and rows from 1 to 699 give 350 * 350 = 122500 dots. The click falls in
    // pixel (350, 350), which is bare, with dots at its four corners.
    platform::Bitmap picture = blank(700, 700);
    for (int y = 1; y < 700; y += 2)
        for (int x = 1; x < 700; x += 2) picture.at(x, y) = kGreen;
    const trace::FoundMarkers found = trace::findMarkers(picture, {350.5, 350.5});
    EXPECT_TRUE(found.tooMany);
    // Over the limit the result is empty, not cut off at the first 100000.
    EXPECT_TRUE(found.centres.empty());
    EXPECT_STREQ(trace::kTooManyMarkersMessage,
                 "More than 100000 markers of this kind were found; choose a marker that stands out from the "
                 "background.");

    trace::MarkerSearchLimits room;
    // The same picture and click with room for 200000 must give each dot, which shows that the
    // limit alone caused the refusal above.
    room.maxMarkers = 200000;
    const trace::FoundMarkers all = trace::findMarkers(picture, {350.5, 350.5}, {}, room);
    EXPECT_FALSE(all.tooMany);
    EXPECT_EQ(all.centres.size(), 350u * 350u);
}

}  // namespace
