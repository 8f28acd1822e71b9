// What the main window draws over the picture, checked in the frame it shows.
#include "support/AppHarness.h"

#include "platform/Text.h"

namespace {

// Draws axes, marks and help over a captured screen of one flat colour, then reads back single
// pixels of the frame and the rectangles of the labels. Since the ground is uniform, a pixel of
// another colour was put there by the view. The fixture sets that screen before a test captures
// it; the tests then act through the mouse, the menus and the chart itself and look at the result.
// The help box is shown from the start, so some tests hide it before they sample pixels.
class OverlayTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        desk().screenPixel = [](int, int) { return 0xE0E0E0u; };  // a flat light screen
    }
    static constexpr uint32_t kGround = 0xE0E0E0;
    // One inverting stroke turns the ground into 0x1F1F1F; a second over the same pixel gives
    // 0xE0E0E0 back, which is how the tests tell one stroke from two.
    static constexpr uint32_t kInverted = kGround ^ 0xFFFFFF;
};

TEST_F(OverlayTest, LabelSidesFollowTheAxesPlaces) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;  // X axis
        int u0, v0, u1, v1;  // Y axis
        bool xBelow, yLeft;
    };
    const Case cases[] = {
        {"usual chart", 100, 800, 900, 800, 100, 800, 100, 200, true, true},
        {"axes along top and right", 100, 200, 900, 200, 900, 800, 900, 200, false, false},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, but each case needs a window without axes, so
        // every round sets up again and ends with stop().
        SetUp();
        Window& w = startAndCapture();
        drawXAxis(c.x0, c.y0, c.x1, c.y1);
        drawYAxis(c.u0, c.v0, c.u1, c.v1);
        const platform::Rect xLabel = w.labelArea(ui::Axis::x, 0), yLabel = w.labelArea(ui::Axis::y, 0);
        // Two booleans are compared, so the second case asks for the opposite: the X label's top
        // at 200 or higher up the screen, the Y label's right edge at 900 or beyond.
        EXPECT_EQ(xLabel.top > c.y0, c.xBelow) << c.name;
        EXPECT_EQ(yLabel.right < c.u0, c.yLeft) << c.name;
        stop();
    }
}

TEST_F(OverlayTest, InvertedCrossingsKeepTheirColour) {
    Window& w = startAndCapture();
    w.contextMenu().showHelp->click();
    drawXAxis(100, 800, 900, 800);
    drawYAxis(500, 900, 500, 100);  // crosses the X axis at (500, 800)
    // Both axis lines invert this pixel and so cancel out; the neighbours below lie on one line
    // only.
    EXPECT_EQ(frame().at(500, 800), kGround);
    EXPECT_EQ(frame().at(501, 800), kInverted);
    EXPECT_EQ(frame().at(500, 801), kInverted);
    move(300, 300);
    doubleClick();
    move(700, 600);  // the live point elsewhere
    EXPECT_EQ(frame().at(300, 300), kGround) << "centre of the marked point's cross";
    EXPECT_EQ(frame().at(309, 300), kInverted);
    EXPECT_EQ(frame().at(310, 300), kGround) << "the arm covers s - 9 .. s + 9";
    EXPECT_EQ(frame().at(291, 300), kInverted);
    EXPECT_EQ(frame().at(700, 609), kInverted) << "live point's cross";
}

// Before any label is drawn its area is all zero, so (0, 0) hits it.
TEST(LabelAreas, HitTestIsInclusiveAndZeroUntilDrawn) {
    ui::LabelAreas areas;
    for (const ui::Axis a : {ui::Axis::x, ui::Axis::y}) {
        EXPECT_TRUE(areas.contains(a, 0, 0, 0));
        EXPECT_TRUE(areas.contains(a, 1, 0, 0));
    }
    // The right and bottom edges belong to the area, so this label is 41 pixels wide, from 10 to
    // 50, and 51 is the first column to miss.
    areas.setArea(ui::Axis::x, 0, {10, 20, 50, 35});
    EXPECT_TRUE(areas.contains(ui::Axis::x, 0, 10, 20));
    EXPECT_TRUE(areas.contains(ui::Axis::x, 0, 50, 35));
    EXPECT_FALSE(areas.contains(ui::Axis::x, 0, 51, 35));
    EXPECT_FALSE(areas.contains(ui::Axis::x, 0, 50, 36));
    EXPECT_FALSE(areas.contains(ui::Axis::x, 0, 9, 20));
    // Each label has its own area: (30, 30) lies inside label 0, while label 1 is still all zero.
    EXPECT_FALSE(areas.contains(ui::Axis::x, 1, 30, 30));
}

TEST_F(OverlayTest, HiddenAxesAreDrawnOnlyWhileEditing) {
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    w.contextMenu().showAxes->click();
    const platform::Rect kept = w.labelArea(ui::Axis::x, 0);
    // Five digits need a wider rectangle than the "0" the axis starts with, so a layout of the
    // hidden labels would show up in the comparison below.
    w.arrangeChart().xAxis.point[0].value = 12345;
    w.redrawView();
    EXPECT_EQ(frame().at(300, 800), kGround);
    EXPECT_EQ(w.labelArea(ui::Axis::x, 0), kept) << "no redraw of labels, no new rectangles";
    w.contextMenu().yAxis.mark->click();  // any state but idle shows them
    EXPECT_EQ(frame().at(300, 800), kInverted);
    EXPECT_NE(w.labelArea(ui::Axis::x, 0), kept);
}

TEST_F(OverlayTest, AxisBeingDrawnHasNoLabels) {
    Window& w = startAndCapture();
    w.contextMenu().xAxis.mark->click();
    move(100, 800);
    press(100, 800);
    move(600, 800);
    EXPECT_EQ(frame().at(300, 800), kInverted);
    const platform::Rect r = w.labelArea(ui::Axis::x, 0);
    EXPECT_EQ(r, (platform::Rect{})) << "labels appear with the definition";
    // The release defines the axis and lays out its labels at once; no further move is needed
    // before the rectangle is read.
    release(600, 800);
    EXPECT_NE(w.labelArea(ui::Axis::x, 0), (platform::Rect{}));
}

TEST_F(OverlayTest, LivePointHidesOverALabelAndOnTheMark) {
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    drawYAxis(100, 800, 100, 200);
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    move(label.left, label.top);
    // A cross at the pointer would invert the label's top row up to 9 pixels to the right and
    // leave the row above alone, so the two pixels would differ.
    EXPECT_EQ(frame().at(label.left + 9, label.top), frame().at(label.left + 9, label.top - 1))
        << "no cross at the pointer";
    EXPECT_NE(frame().at(label.left + 1, label.top + 1), kInverted);
    move(400, 400);
    doubleClick();
    // Marked and live point coincide: one cross only, so its arms are
    // inverted once, not twice.
    EXPECT_EQ(frame().at(405, 400), kInverted);
}

TEST_F(OverlayTest, OpaqueAndTransparentValues) {
    Window& w = startAndCapture();
    w.contextMenu().showHelp->click();
    drawXAxis(100, 800, 900, 800);
    const platform::Rect r = w.labelArea(ui::Axis::x, 0);
    // The blank between glyph boxes of "0" is the extent's right margin.
    const platform::Size extent = platform::textExtent(w.chart().labelFont, "0");
    const int gapX = r.left + extent.width - 1, gapY = r.top + 2;
    EXPECT_EQ(frame().at(gapX, gapY), platform::kWhite);
    w.contextMenu().transparentValues->click();
    EXPECT_EQ(frame().at(gapX, gapY), kGround);
}

TEST_F(OverlayTest, LabelRectanglesOfOddTextSizes) {
    Window& w = startAndCapture();
    // The font has to change before the axes are drawn, because the rectangles are measured when
    // the labels are.
    w.arrangeChart().labelFont.Height = -13;  // glyph cells 7 wide, lines 13 high
    drawXAxis(100, 800, 900, 800);
    drawYAxis(100, 800, 100, 200);
    const platform::Rect x = w.labelArea(ui::Axis::x, 0), y = w.labelArea(ui::Axis::y, 0);
    // Label rectangles include their right and bottom edges, so the difference is one less than
    // the size: a cell 7 wide that starts at 100 ends at 106.
    EXPECT_EQ(x.right - x.left, 7 - 1);
    EXPECT_EQ(y.bottom - y.top, 13 - 1);
}

TEST_F(OverlayTest, HelpLinesByState) {
    const std::vector<std::string> idleTail = {"Right mouse button click - show menu",
                                               "Right mouse button press and drag - move screen",
                                               "Mouse wheel up and down - zoom screen"};
    Window& w = startAndCapture();
    // Puts the lines of one situation before those common to the idle state. The order counts,
    // since the lists are compared line by line.
    auto idle = [&](std::vector<std::string> head, bool twoMonitors) {
        head.insert(head.end(), idleTail.begin(), idleTail.end());
        if (twoMonitors) head.push_back("S - Capture screen on other monitor");
        head.push_back("Esc - exit");
        return head;
    };
    EXPECT_EQ(w.helpLines(), idle({}, false));
    w.contextMenu().xAxis.mark->click();
    EXPECT_EQ(w.helpLines(), std::vector<std::string>{"Press and hold left mouse button - start drawing axis"});
    move(100, 800);
    press(100, 800);
    move(600, 800);
    EXPECT_EQ(w.helpLines(), (std::vector<std::string>{"Drag mouse - set axis",
                                                     "Drag mouse with SHIFT presses - draw horizontal axis",
                                                     "Release left mouse button - end drawing axis"}));
    release(600, 800);
    EXPECT_EQ(w.helpLines(), idle({"Left mouse button click on axis value - edit value"}, false));
    w.contextMenu().yAxis.mark->click();
    // The SHIFT line is there because the X axis is defined by now; marking the X axis above, with
    // no other axis present, offered the first line only.
    EXPECT_EQ(w.helpLines(),
              (std::vector<std::string>{
                  "Press and hold left mouse button - start drawing axis",
                  "Press and hold left mouse button with SHIFT pressed - start drawing axis in begin or end of X axis"}));
    drag(100, 800, 100, 200);
    // The second monitor brings in the line for the S key, and hiding the axes below swaps the
    // hint on editing a value for the one on showing them.
    desk().monitors.push_back(platform::Rect::withSize(1920, 0, 800, 600));
    w.contextMenu().showAxes->click();
    EXPECT_EQ(w.helpLines(),
              idle({"Left mouse button double click - mark point",
                    "To change axis value you have to show axes (right button click and select - Show axes)"},
                   true));
    // The box: white, red outline, the text inside it.
    EXPECT_EQ(frame().at(0, 0), platform::kRed);
    EXPECT_EQ(frame().at(5, 5), platform::kWhite);
    w.contextMenu().showHelp->click();
    EXPECT_EQ(frame().at(4, 4), platform::kRed) << "only the red frame is left there";
    EXPECT_EQ(frame().at(12, 12), kGround);
}

}  // namespace
