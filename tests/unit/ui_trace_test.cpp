// Tracing on the main window: snapping marked and added points onto a
// stroke, a whole curve or a whole scatter series from one click, the trace
// step and its re-sampling, undo, Escape and a click on nothing.
#include <cmath>

#include "support/AppHarness.h"
#include "unit/trace_test_charts.h"

namespace {

using tracetest::Pt;

constexpr int kVkEscape = 0x1B, kVkInsert = 0x2D, kVkR = 0x52, kVkZ = 0x5A;
constexpr uint32_t kBlue = 0x1F4FD0, kRed = 0xD02020;

class TraceTest : public AppTest {
protected:
    // The screen shows `chart` from its top-left corner, white beyond it;
    // the capture takes it and both axes are drawn.
    Window& calibratedOn(platform::Bitmap chart) {
        picture = std::move(chart);
        desk().screenPixel = [this](int x, int y) {
            return x < picture.width() && y < picture.height() ? picture.at(x, y) : platform::kWhite;
        };
        startAndCapture();
        drawXAxis(100, 1000, 1800, 1000);
        drawYAxis(100, 1000, 100, 100);
        return *window;
    }
    platform::Point screenOf(Pt p) { return window->imageToScreen({p.x, p.y}); }
    void clickAt(platform::Point s) {
        move(s.x, s.y);
        press(s.x, s.y);
        release(s.x, s.y);
    }
    void ctrlClickAt(platform::Point s) {
        desk().controlHeld = true;
        clickAt(s);
        desk().controlHeld = false;
    }
    const model::PointsTable& points() { return window->chart().points; }
    std::vector<RealPoint> seriesPoints(uint32_t series) {
        std::vector<RealPoint> out;
        for (const model::TablePoint& p : points().points())
            if (p.series == series) out.push_back(p.at);
        return out;
    }
    // The largest distance of the points to the line, and the gaps between
    // neighbours but the last (which may be shorter).
    static double worstDistance(const std::vector<RealPoint>& found, const tracetest::Polyline& line) {
        double worst = 0;
        for (const RealPoint& p : found) worst = std::max(worst, tracetest::distanceToPolyline(tracetest::toPt(p), line));
        return worst;
    }
    static void expectSpacing(const std::vector<RealPoint>& found, double step) {
        ASSERT_GT(found.size(), 2u);
        for (size_t i = 1; i + 1 < found.size(); ++i) {
            const double gap = std::hypot(double(found[i].x - found[i - 1].x), double(found[i].y - found[i - 1].y));
            EXPECT_NEAR(gap, step, 0.1 * step) << "between points " << i - 1 << " and " << i;
        }
    }
    platform::MenuItem& traceStepItem(int screenPixels) {
        for (const auto& item : desk().listWindow.contextMenu->items)
            if (item->caption == "Trace step: " + std::to_string(screenPixels) + " screen pixels") return *item;
        throw std::runtime_error("no such step");
    }

    platform::Bitmap picture;
};

// A sine across most of the screen, 2 pixels wide, crossed by a red curve
// and a grey grid line drawn over it.
tracetest::Polyline sineOn(platform::Bitmap& chart) {
    const tracetest::Polyline sine = tracetest::sampled(
        [](double t) { return Pt{t, 500.3 + 180 * std::sin(t / 170.0)}; }, 200, 1700, 600);
    tracetest::drawStroke(chart, sine, 2, kBlue);
    tracetest::drawStroke(chart, {{900.2, 150}, {900.2, 950}}, 1, 0xB0B0B0);
    tracetest::drawStroke(chart, tracetest::sampled([](double t) { return Pt{t, 900 - 0.4 * t}; }, 300, 1500, 10), 1.5,
                          kRed);
    return sine;
}

TEST_F(TraceTest, SnapMovesAMarkOrAnAddedPointOntoTheNearStrokeOnlyWhileOn) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    const tracetest::Polyline line{{150, 300.3}, {1750, 420.7}};
    tracetest::drawStroke(chart, line, 2, kBlue);
    Window& w = calibratedOn(std::move(chart));
    // Below the centre by `below`, at x (each case its own place, clear of
    // the markers of the others).
    auto nearLine = [&](double x, double below) {
        return screenOf({x, 300.3 + (x - 150) * (420.7 - 300.3) / 1600 + below});
    };
    struct Case {
        const char* name;
        bool snap;
        platform::Point at;
        bool lands;  // on the line, else exactly where the pointer is
    };
    for (const Case& c : {Case{"off", false, nearLine(600.2, 2.6), false}, Case{"on", true, nearLine(900.7, 2.6), true},
                          Case{"on, above", true, nearLine(1100.4, -3.1), true},
                          Case{"on, too far", true, nearLine(1300.1, 9), false}}) {
        if (w.contextMenu().snapToStrokes->checked != c.snap) w.contextMenu().snapToStrokes->click();
        const RealPoint pointer = w.screenToImage(c.at.x, c.at.y);
        auto check = [&](RealPoint got, const char* how) {
            if (c.lands) {
                EXPECT_LT(tracetest::distanceToPolyline(tracetest::toPt(got), line), 0.25) << c.name << ", " << how;
            } else {
                EXPECT_EQ(got.x, pointer.x) << c.name << ", " << how;
                EXPECT_EQ(got.y, pointer.y) << c.name << ", " << how;
            }
        };
        clickAt(c.at);
        doubleClick();
        check(w.chart().markedPoint, "double click");
        key(0x0D);
        check(w.chart().markedPoint, "Enter");
        ctrlClickAt(c.at);
        check(points().points().back().at, "Ctrl + click");
        key(kVkInsert);
        check(points().points().back().at, "Insert");
    }
}

TEST_F(TraceTest, TraceCurveMakesOneSeriesAlongTheLineAtTheStepAndUndoesInOneStep) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    const tracetest::Polyline sine = sineOn(chart);
    Window& w = calibratedOn(std::move(chart));
    w.arrangeZoom(1);
    ctrlClickAt(screenOf({150, 150}));  // a point of the user's own, before the trace
    const size_t before = points().points().size();

    key(kVkR);
    EXPECT_EQ(w.helpLines().front(), "Left mouse button click on a curve - trace it");
    clickAt(screenOf({700.5, 500.3 + 180 * std::sin(700.5 / 170.0) + 0.8}));
    ASSERT_EQ(points().series().size(), 2u);
    EXPECT_EQ(points().series()[1].name, "Trace 1");
    EXPECT_EQ(points().currentSeries(), 1u);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    EXPECT_TRUE(desk().errorMessages.empty());
    const std::vector<RealPoint> traced = seriesPoints(1);
    EXPECT_LT(worstDistance(traced, sine), 0.25);
    expectSpacing(traced, 10);
    EXPECT_NEAR(double(traced.front().x), 200, 3);  // from end to end, in X order
    EXPECT_NEAR(double(traced.back().x), 1700, 3);
    for (size_t i = 1; i < traced.size(); ++i) ASSERT_GT(traced[i].x, traced[i - 1].x);

    key(kVkZ, true);
    EXPECT_EQ(points().series().size(), 1u);
    EXPECT_EQ(points().points().size(), before);
    key(0x59, true);  // redo: all of it again
    EXPECT_EQ(seriesPoints(1).size(), traced.size());
}

TEST_F(TraceTest, TheStepFollowsTheZoomAndAnotherStepReSamplesTheLastTraceAsOneUndoStep) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    const tracetest::Polyline sine = sineOn(chart);
    Window& w = calibratedOn(std::move(chart));
    w.arrangeZoom(2);
    w.redrawView();
    const Pt on{600.5, 500.3 + 180 * std::sin(600.5 / 170.0)};
    key(kVkR);
    clickAt(screenOf(on));
    const std::vector<RealPoint> atZoom2 = seriesPoints(1);
    EXPECT_LT(worstDistance(atZoom2, sine), 0.25);
    expectSpacing(atZoom2, 5);  // 10 screen pixels at zoom 2

    w.contextMenu().points.showTable->click();
    ASSERT_NE(desk().listWindow.contextMenu, nullptr);
    EXPECT_TRUE(traceStepItem(10).checked);
    traceStepItem(50).click();
    EXPECT_TRUE(traceStepItem(50).checked && !traceStepItem(10).checked);
    const std::vector<RealPoint> resampled = seriesPoints(1);
    EXPECT_LT(worstDistance(resampled, sine), 0.25);
    expectSpacing(resampled, 25);
    EXPECT_EQ(points().series().size(), 2u);
    EXPECT_EQ(desk().listWindow.rowCount, resampled.size());

    key(kVkZ, true);  // back to the first sampling
    EXPECT_EQ(seriesPoints(1).size(), atZoom2.size());
    key(kVkZ, true);  // and the trace is gone
    EXPECT_EQ(points().series().size(), 1u);
    EXPECT_TRUE(points().empty());
    traceStepItem(20).click();  // its series went: nothing to re-sample
    EXPECT_TRUE(points().empty());

    key(kVkR);  // the next trace takes the chosen step
    clickAt(screenOf(on));
    expectSpacing(seriesPoints(1), 10);  // 20 screen pixels at zoom 2
    EXPECT_EQ(points().series()[1].name, "Trace 1");
    key(kVkR);
    clickAt(screenOf(on));
    EXPECT_EQ(points().series()[2].name, "Trace 2");
}

TEST_F(TraceTest, TraceMarkersFindsEveryMarkerOfTheColourAtItsCentreAsOneUndoStep) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    std::vector<Pt> centres;
    for (int i = 0; i < 12; ++i) centres.push_back({250.3 + 120.17 * i, 600.6 - 25.3 * i});
    for (const Pt& c : centres) tracetest::drawDisc(chart, c, 4.5, kRed);
    tracetest::drawDisc(chart, {400.5, 300.5}, 4.5, kBlue);  // another series
    tracetest::drawStroke(chart, {{200, 800.5}, {1700, 800.5}}, 2, kRed);  // a line of the same colour
    Window& w = calibratedOn(std::move(chart));
    w.contextMenu().points.traceMarkers->click();
    clickAt(screenOf(centres[3]));
    ASSERT_EQ(points().series().size(), 2u);
    EXPECT_EQ(points().series()[1].name, "Markers 1");
    const std::vector<RealPoint> found = seriesPoints(1);
    ASSERT_EQ(found.size(), centres.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(double(found[i].x), centres[i].x, 0.2) << i;
        EXPECT_NEAR(double(found[i].y), centres[i].y, 0.2) << i;
    }
    key(kVkZ, true);
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(points().series().size(), 1u);
}

TEST_F(TraceTest, EscapeCancelsTheRequestOrStopsTheWorkAndAClickOnNothingSaysSo) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    const tracetest::Polyline sine = sineOn(chart);
    Window& w = calibratedOn(std::move(chart));
    const platform::Point onLine = screenOf({700.5, 500.3 + 180 * std::sin(700.5 / 170.0)});

    key(kVkR);
    key(kVkEscape);  // cancels the trace only: no question about hiding the chart
    EXPECT_TRUE(desk().questions.empty());
    EXPECT_TRUE(desk().window.visible);
    clickAt(onLine);
    EXPECT_TRUE(points().empty());
    EXPECT_NE(w.helpLines().front(), "Left mouse button click on a curve - trace it");

    desk().escapeHeld = true;  // held while the trace runs
    key(kVkR);
    clickAt(onLine);
    desk().escapeHeld = false;
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(points().series().size(), 1u);
    EXPECT_TRUE(desk().errorMessages.empty());

    key(kVkR);
    clickAt(screenOf({1000.5, 1050.5}));  // blank paper
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{"No line was found at the click."});
    w.contextMenu().points.traceMarkers->click();
    clickAt(screenOf({1000.5, 1050.5}));
    EXPECT_EQ(desk().errorMessages.back(), "No marker was found at the click.");
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(points().series().size(), 1u);
}

// A framed plot whose line has a gap too long to bridge: the trace of its
// right part says where it stopped, a Shift + click on the left part
// continues it in the same series in X order, one undo step each.
TEST_F(TraceTest, ATraceThatStoppedSaysWhereAndShiftClickContinuesItInItsSeries) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    for (const tracetest::Polyline& side : {tracetest::Polyline{{150, 150}, {1750, 150}}, {{1750, 150}, {1750, 950}},
                                            {{1750, 950}, {150, 950}}, {{150, 950}, {150, 150}}})
        tracetest::drawStroke(chart, side, 1, 0x000000);
    const auto y = [](double x) { return 700.3 - 0.2 * x; };
    const tracetest::Polyline line{{151, y(151)}, {1749, y(1749)}};
    tracetest::drawStroke(chart, {{151, y(151)}, {800, y(800)}}, 2, kBlue);
    tracetest::drawStroke(chart, {{880, y(880)}, {1749, y(1749)}}, 2, kBlue);  // 80 px on
    Window& w = calibratedOn(std::move(chart));
    w.arrangeZoom(1);

    key(kVkR);
    clickAt(screenOf({1200.5, y(1200.5)}));
    ASSERT_EQ(points().series().size(), 2u);
    const std::vector<RealPoint> first = seriesPoints(1);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR(double(first.front().x), 880, 3);
    std::vector<std::string> help = w.helpLines();
    ASSERT_GE(help.size(), 2u);
    EXPECT_EQ(help[0].rfind("The trace stopped at (88", 0), 0u) << help[0];
    EXPECT_NE(help[0].find("): the curve could not be followed further."), std::string::npos) << help[0];
    EXPECT_EQ(help[1], "Shift + click further along the curve to continue it.");

    const platform::Point left = screenOf({400.5, y(400.5)});
    move(left.x, left.y, true);
    press(left.x, left.y, true);
    release(left.x, left.y, true);
    ASSERT_EQ(points().series().size(), 2u);  // the same series, no new one
    const std::vector<RealPoint> joined = seriesPoints(1);
    EXPECT_NEAR(double(joined.front().x), 152, 3);
    EXPECT_NEAR(double(joined.back().x), 1748, 3);
    EXPECT_LT(worstDistance(joined, line), 0.25);
    for (size_t i = 1; i < joined.size(); ++i) ASSERT_GT(joined[i].x, joined[i - 1].x) << i;
    EXPECT_TRUE(desk().errorMessages.empty());
    help = w.helpLines();
    EXPECT_TRUE(help.empty() || help[0].rfind("The trace stopped", 0) != 0) << help[0];  // both ends at the frame

    key(kVkZ, true);  // the continuation alone goes, and it can be made again
    EXPECT_EQ(seriesPoints(1).size(), first.size());
    EXPECT_EQ(w.helpLines().at(0).rfind("The trace stopped at (88", 0), 0u);
    key(0x59, true);
    EXPECT_EQ(seriesPoints(1).size(), joined.size());

    // Nothing more of the curve at a Shift + click: said, and nothing changes.
    key(kVkZ, true);
    const platform::Point paper = screenOf({1000.5, 900.5});
    press(paper.x, paper.y, true);
    release(paper.x, paper.y, true);
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{"No more of the curve was found at the click."});
    EXPECT_EQ(seriesPoints(1).size(), first.size());
}

// Shift + press keeps its meanings: after "Mark" it starts the axis on the
// other axis's nearer end; with Ctrl it adds a point; once the trace's
// series holds other points than the trace made, it is a plain press.
TEST_F(TraceTest, ShiftPressContinuesATraceOnlyWhileNothingElseIsUnderWay) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    const auto y = [](double x) { return 700.3 - 0.2 * x; };
    tracetest::drawStroke(chart, {{300, y(300)}, {800, y(800)}}, 2, kBlue);
    tracetest::drawStroke(chart, {{880, y(880)}, {1500, y(1500)}}, 2, kBlue);
    Window& w = calibratedOn(std::move(chart));
    key(kVkR);
    clickAt(screenOf({1200.5, y(1200.5)}));
    ASSERT_EQ(points().series().size(), 2u);
    const size_t traced = seriesPoints(1).size();
    const platform::Point left = screenOf({400.5, y(400.5)});

    w.contextMenu().xAxis.mark->click();  // Shift + press after "Mark": the axis starts on the Y axis's end
    EXPECT_TRUE(w.helpLines().at(0).rfind("The trace stopped", 0) != 0);
    const RealPoint yEnd = w.chart().yAxis.point[0].coordinates;
    drag(left.x, left.y, 1500, 1000, true);
    EXPECT_EQ(w.chart().xAxis.point[0].coordinates.x, yEnd.x);
    EXPECT_EQ(w.chart().xAxis.point[0].coordinates.y, yEnd.y);
    EXPECT_EQ(seriesPoints(1).size(), traced);

    desk().controlHeld = true;  // Ctrl + Shift + click adds a point
    move(left.x, left.y, true);
    press(left.x, left.y, true);
    release(left.x, left.y, true);
    desk().controlHeld = false;
    EXPECT_EQ(points().points().size(), traced + 1);
    EXPECT_EQ(seriesPoints(1).size(), traced + 1);  // in the current series: the trace's series changed

    // The trace's series no longer holds what the trace made: no continuation.
    press(left.x, left.y, true);
    release(left.x, left.y, true);
    EXPECT_EQ(points().points().size(), traced + 1);
    EXPECT_TRUE(desk().errorMessages.empty());
}

// "Trace markers" where a search finds too many says so and adds nothing.
TEST_F(TraceTest, TraceMarkersThatFindTooManySaySoAndAddNothing) {
    platform::Bitmap dots = tracetest::blank(1920, 1080);
    for (int y = 1; y < 1080; y += 2)
        for (int x = 1; x < 1920; x += 2) dots.at(x, y) = kRed;
    Window& w = calibratedOn(std::move(dots));
    w.contextMenu().points.traceMarkers->click();
    clickAt(screenOf({600.5, 600.5}));
    EXPECT_EQ(desk().errorMessages,
              std::vector<std::string>{"More than 100000 markers of this kind were found; choose a marker that "
                                       "stands out from the background."});
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(points().series().size(), 1u);
}

// Without a frame, markers beyond the part the axes span are not taken.
TEST_F(TraceTest, TraceMarkersWithoutAFrameKeepsWithinThePartTheAxesSpan) {
    platform::Bitmap chart = tracetest::blank(1920, 1080);
    std::vector<Pt> inside;
    for (int i = 0; i < 8; ++i) inside.push_back({250.5 + 180 * i, 400.5 + 50 * i});
    for (const Pt& c : inside) tracetest::drawDisc(chart, c, 4.5, kRed);
    for (const Pt& c : {Pt{1860.5, 500.5}, Pt{40.5, 300.5}, Pt{900.5, 1050.5}, Pt{900.5, 50.5}})
        tracetest::drawDisc(chart, c, 4.5, kRed);  // beyond the axes' span
    Window& w = calibratedOn(std::move(chart));
    w.contextMenu().points.traceMarkers->click();
    clickAt(screenOf(inside[2]));
    ASSERT_EQ(points().series().size(), 2u);
    const std::vector<RealPoint> found = seriesPoints(1);
    ASSERT_EQ(found.size(), inside.size());
    for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(double(found[i].x), inside[i].x, 0.2) << i;
}

}  // namespace
