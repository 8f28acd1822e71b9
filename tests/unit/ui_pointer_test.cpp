// The pointer state machine: drawing axes, cropping, marking, value editing.
#include "support/AppHarness.h"

#include "ui/ValueEditor.h"

#include <climits>
#include <cmath>

#include "model/valueMapping.h"
#include "view/Viewport.h"

namespace {

using platform::MouseButton;

// Sends presses, moves and releases to the window and checks which pointer state they lead to and
// what they do to the chart. A menu entry arms a state such as markXAxis; the press then sets the
// first corner or end, moves carry the second, and the release either finishes in idle or leaves
// the state armed for another try. Screen positions are whole pixels, while picture positions are
// pixel middles, hence the halves in the expected values. The modified flag is part of most
// checks, so tests save first to start from an unmodified chart. Saving through the dialog in turn
// leaves skipClick, which takes up one press.
class PointerTest : public AppTest {
protected:
    // A usual chart: X along the bottom, Y along the left edge, values set;
    // saved, so that it counts as unchanged, with the pointer idle again.
    Window& calibrated() {
        // The axes end up 800 and 600 pixels long and run from 0 to 10 and from 0 to 30, which
        // makes 0.0125 and 0.05 per pixel.
        Window& w = startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 200);
        EXPECT_FALSE(w.arrangeChart().xAxis.setValue(1, 10));
        EXPECT_FALSE(w.arrangeChart().yAxis.setValue(1, 30));
        w.redrawView();  // the labels' rectangles follow the new values
        saveAs("calibrated.chart");
        // Uses up the skipClick state left by saving; otherwise the first press of a test would be
        // lost. The place is away from axes and labels.
        press(1500, 100);  // swallowed after the file dialog
        release(1500, 100);
        EXPECT_FALSE(w.chartModified());
        EXPECT_EQ(w.pointerState(), PointerState::idle);
        return w;
    }
};

TEST_F(PointerTest, ClickWithoutMoveDropsTheAxisAndKeepsMarking) {
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    ASSERT_TRUE(w.xAxis().axisDefined);
    // Saved so that the modified flag below can come only from the press.
    saveAs("a.chart");
    ASSERT_FALSE(w.chartModified());
    w.contextMenu().xAxis.mark->click();
    press(300, 300);  // not moved since the last move
    release(300, 300);
    EXPECT_FALSE(w.xAxis().axisDefined) << "the press undefined it";
    // The state stays armed, so the user can drag again without going back to the menu.
    EXPECT_EQ(w.pointerState(), PointerState::markXAxis);
    EXPECT_TRUE(w.chartModified());
}

TEST_F(PointerTest, DragDefinesTheAxisFromPressToRelease) {
    Window& w = startAndCapture();
    // The second end is 10 pixels higher than the first; without Shift that slant must be kept.
    drawXAxis(100, 800, 900, 790);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(w.xAxis().point[0].isSet && w.xAxis().point[1].isSet);
    // At zoom 1 each end is the middle of the picture pixel under the pointer.
    EXPECT_EQ(w.xAxis().point[0].coordinates.x, 100.5L);
    EXPECT_EQ(w.xAxis().point[1].coordinates.x, 900.5L);
    EXPECT_EQ(w.xAxis().point[1].coordinates.y, 790.5L);
    EXPECT_TRUE(w.chartModified());
}

TEST_F(PointerTest, SteepDragNeverMovesTheSecondEnd) {
    Window& w = startAndCapture();
    w.contextMenu().xAxis.mark->click();
    move(500, 500);
    press(500, 500);
    // Each target is at least as far down as it is sideways: 100 and 100, 200 and 20, 100 and 100.
    // An X axis refuses them all, the exact diagonal included.
    for (const auto& [x, y] : {std::pair{600, 600}, {520, 700}, {400, 600}}) move(x, y);
    release(400, 600);
    // The second end still lies where the press put both.
    EXPECT_EQ(w.xAxis().point[1].coordinates.x, 500.5L);
    EXPECT_FALSE(w.xAxis().axisDefined) << "both ends still on one place";
    EXPECT_EQ(w.pointerState(), PointerState::markXAxis);
}

TEST_F(PointerTest, ShiftKeepsTheAxisStraight) {
    Window& w = startAndCapture();
    w.contextMenu().xAxis.mark->click();
    move(200, 500);
    press(200, 500);
    // Shift takes x from the pointer and y from the first end, so (600, 700) gives (600.5, 500.5).
    move(600, 700, true);
    EXPECT_EQ(w.xAxis().point[1].coordinates.x, 600.5L);
    EXPECT_EQ(w.xAxis().point[1].coordinates.y, 500.5L);
    move(200, 900, true);  // straight below the first end: refused
    // Straightened, the pointer's place would fall onto the first end and leave an axis without
    // length, so the last good end is kept.
    EXPECT_EQ(w.xAxis().point[1].coordinates.x, 600.5L);
    release(200, 900, true);
    w.contextMenu().yAxis.mark->click();
    move(300, 300);
    press(300, 300);
    // For the Y axis it is x that is held: the pointer is 600 pixels aside and only 200 up, and
    // the axis still ends straight above its start.
    move(900, 100, true);
    EXPECT_EQ(w.yAxis().point[1].coordinates.x, 300.5L);
    EXPECT_EQ(w.yAxis().point[1].coordinates.y, 100.5L);
}

// Shift pressed once the drag has slanted the axis straightens it from its
// first end, not from where the drag had got to.
TEST_F(PointerTest, ShiftPressedMidDragStraightensASlantedAxis) {
    struct Case {
        const char* name;
        bool xAxis;
        platform::Point start, slanted, shifted;
        RealPoint end;
    };
    const Case cases[] = {
        {"X", true, {200, 500}, {600, 560}, {700, 640}, {700.5L, 500.5L}},
        {"Y", false, {300, 300}, {340, 700}, {420, 800}, {300.5L, 800.5L}},
    };
    for (const Case& c : cases) {
        Window& w = startAndCapture();
        (c.xAxis ? w.contextMenu().xAxis : w.contextMenu().yAxis).mark->click();
        move(c.start.x, c.start.y);
        press(c.start.x, c.start.y);
        move(c.slanted.x, c.slanted.y);
        move(c.shifted.x, c.shifted.y, true);
        const AxisEnd& end = (c.xAxis ? w.xAxis() : w.yAxis()).point[1];
        EXPECT_EQ(end.coordinates.x, c.end.x) << c.name;
        EXPECT_EQ(end.coordinates.y, c.end.y) << c.name;
        release(c.shifted.x, c.shifted.y, true);
        stop();
    }
}

TEST_F(PointerTest, ShiftPressSnapsOntoTheNearerEndOfTheOtherAxis) {
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    // One press each, with the place expected for the Y axis's first end. The third and fourth
    // rows share a place and differ only in Shift.
    struct Case {
        int x, y;
        bool shift;
        RealPoint start;
    };
    const Case cases[] = {
        // Pixel middles: the X axis's ends are (100.5, 800.5) and (900.5, 800.5).
        {120, 760, true, {100.5L, 800.5L}},  // near the first end
        {880, 700, true, {900.5L, 800.5L}},  // near the second end
        {500, 700, true, {900.5L, 800.5L}},  // equally far: the second end
        {500, 700, false, {500.5L, 700.5L}},
    };
    for (const Case& c : cases) {
        // Armed anew in each pass, since the pass before has used the state.
        w.contextMenu().yAxis.mark->click();
        move(c.x, c.y);
        press(c.x, c.y, c.shift);
        // Checked between press and release, because the snapping belongs to the press.
        EXPECT_EQ(w.yAxis().point[0].coordinates.x, c.start.x) << c.x;
        EXPECT_EQ(w.yAxis().point[0].coordinates.y, c.start.y) << c.x;
        release(c.x, c.y);
    }
}

TEST_F(PointerTest, RightClickOpensTheMenuBesideThePointerOnlyWithoutMovement) {
    Window& w = startAndCapture();
    // The popup's place is taken from the system's cursor, so it is set to match the pointer's
    // moves. The menu opens 2 pixels right of and below it.
    desk().cursor = {300, 400};
    move(300, 400);
    press(300, 400, false, MouseButton::Right);
    release(300, 400, false, MouseButton::Right);
    ASSERT_EQ(desk().popups.size(), 1u);
    EXPECT_EQ(desk().popups[0].menu, &w.contextMenu().root);
    EXPECT_EQ(desk().popups[0].at, (platform::Point{302, 402}));
    // The same button with a move of 10 pixels in between pans the view by those 10 pixels and
    // opens no second menu.
    press(300, 400, false, MouseButton::Right);
    move(310, 400);
    release(310, 400, false, MouseButton::Right);
    EXPECT_EQ(desk().popups.size(), 1u);
    EXPECT_EQ(w.viewport().offsetX, 10);
}

TEST_F(PointerTest, SkipClickSwallowsExactlyOneLeftPress) {
    Window& w = calibrated();
    saveAs("skip.chart");
    ASSERT_EQ(w.pointerState(), PointerState::skipClick);
    desk().valueEditorAnswers = {std::string("5")};
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    move(label.left + 1, label.top + 1);
    press(label.left + 1, label.top + 1);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    release(label.left + 1, label.top + 1);  // handled as in idle: the editor opens
    EXPECT_EQ(desk().valueEditorCalls.size(), 1u);
    EXPECT_EQ(w.xAxis().point[1].value, 5);
}

TEST_F(PointerTest, DoubleClickMarksOnlyWithBothAxes) {
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    // With one axis only, the double click must leave even the modified flag alone, so it has to
    // be clear beforehand.
    saveAs("b.chart");
    ASSERT_FALSE(w.chartModified());
    move(500, 500);
    doubleClick();
    EXPECT_FALSE(w.chart().pointMarked);
    EXPECT_FALSE(w.chartModified());
    drawYAxis(100, 800, 100, 200);
    move(500, 500);
    doubleClick();
    EXPECT_TRUE(w.chart().pointMarked);
    // The middle of picture pixel 500 at zoom 1.
    EXPECT_EQ(w.chart().markedPoint.x, 500.5L);
    EXPECT_TRUE(w.chartModified());
}

TEST_F(PointerTest, ValueEditingOnALabel) {
    Window& w = calibrated();
    const platform::Rect label = w.labelArea(ui::Axis::x, 0);
    struct Case {
        std::optional<std::string> typed;
        bool showAxes;
        Extended expected;
        size_t errors;
    };
    const Case cases[] = {
        {std::string("2.5"), true, 2.5L, 0},
        {std::string("10"), true, 2.5L, 1},  // equal to the other end: refused
        {std::nullopt, true, 2.5L, 0},       // Escape
        {std::string("abc"), true, 2.5L, 0}, // no number: the old value
        {std::string("7"), false, 2.5L, 0},  // axes hidden: only a redraw
    };
    for (const Case& c : cases) {
        desk().valueEditorCalls.clear();
        desk().errorMessages.clear();
        if (w.contextMenu().showAxes->checked != c.showAxes) w.contextMenu().showAxes->click();
        saveAgain();
        ASSERT_FALSE(w.chartModified());
        desk().valueEditorAnswers = {c.typed};
        move(label.left, label.bottom);
        press(label.left, label.bottom);
        release(label.left, label.bottom);
        EXPECT_EQ(w.xAxis().point[0].value, c.expected);
        EXPECT_EQ(desk().errorMessages.size(), c.errors);
        EXPECT_EQ(desk().valueEditorCalls.size(), c.showAxes ? 1u : 0u);
        EXPECT_EQ(w.chartModified(), c.showAxes);
    }
}

TEST_F(PointerTest, EditorOpensAtTheReleaseWithTheFormattedValue) {
    Window& w = calibrated();
    w.arrangeChart().xAxis.point[1].value = 1234.5678L;
    w.redrawView();
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    desk().valueEditorAnswers = {std::string("1235")};
    move(label.left + 2, label.top + 1);
    press(label.left + 2, label.top + 1);
    release(label.left + 2, label.top + 1);
    ASSERT_EQ(desk().valueEditorCalls.size(), 1u);
    EXPECT_EQ(desk().valueEditorCalls[0].text, "1235");
    EXPECT_EQ(desk().valueEditorCalls[0].topLeft, w.nativeWindow().clientToScreen({label.left + 2, label.top + 1}));
    EXPECT_EQ(w.xAxis().point[1].value, 1235);
}

// The editor opens at the label, moved the least to lie inside the work
// area of the monitor under it (not under the taskbar, not off an edge).
TEST_F(PointerTest, EditorStaysInsideTheWorkArea) {
    desk().monitors = {platform::Rect::withSize(0, 0, 1280, 850), platform::Rect::withSize(-1024, 100, 1024, 768)};
    desk().workAreas = {platform::Rect::withSize(0, 0, 1280, 810), platform::Rect::withSize(-1024, 130, 1024, 738)};
    const struct {
        platform::Point wanted, placed;
    } cases[] = {
        {{600, 400}, {600, 400}},
        {{1177, 400}, {1280 - 121, 400}},        // the right edge
        {{600, 800}, {600, 810 - 21}},           // over the taskbar
        {{1279, 849}, {1280 - 121, 810 - 21}},   // both
        {{-1024, 100}, {-1024, 130}},            // the other monitor's own bar at its top
        {{2000, 400}, {1280 - 121, 400}},        // beyond every monitor: the nearest
    };
    for (const auto& c : cases) EXPECT_EQ(ui::valueEditorPlace(c.wanted), c.placed) << c.wanted.x << "," << c.wanted.y;

    // An axis end at the right edge: its label runs off the screen.
    Window& w = startAndCapture();
    drawXAxis(100, 700, 1275, 700);
    drawYAxis(100, 700, 100, 200);
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    ASSERT_GT(label.left + 121, 1280);
    desk().valueEditorAnswers = {std::string("5")};
    move(label.left + 1, label.top + 1);
    press(label.left + 1, label.top + 1);
    release(label.left + 1, label.top + 1);
    ASSERT_EQ(desk().valueEditorCalls.size(), 1u);
    const platform::Point at = desk().valueEditorCalls[0].topLeft;
    EXPECT_EQ(at, (platform::Point{1280 - 121, w.nativeWindow().clientToScreen({0, label.top + 1}).y}));
    EXPECT_EQ(w.xAxis().point[1].value, 5);
}

// A picture pixel reads the same wherever on it the user points: marked at
// zoom 1, and again at the middle of its block as the frame shows it fifteen
// zoom steps later, it gives the same values. All along, the frame shows
// under the pointer the picture pixel the pointer reads.
TEST_F(PointerTest, APixelMarkedAtZoomOneAndAtTheMiddleOfItsBlockReadsTheSame) {
    auto colour = [](int x, int y) { return static_cast<uint32_t>(x << 12 | y); };  // unique per pixel
    // Set before the capture, which takes its pixels from this function.
    desk().screenPixel = colour;
    Window& w = calibrated();
    // 0.0125 and 0.05, used below to turn a tolerance in pixels into one in values.
    const Extended xPerPixel = 10.0L / 800, yPerPixel = 30.0L / 600;  // the calibration's data units

    move(500, 400);
    doubleClick();
    RealPoint atZoomOne;
    // Pixel 500 is 400 pixels right of the X axis's start and pixel 400 is 400 above the Y axis's,
    // giving 5 and 20.
    pointToValues(w.xAxis(), w.yAxis(), w.chart().markedPoint, atZoomOne);

    // Zoom about a pointer a few pixels away, so that the block of picture
    // pixel (500, 400) ends up off the fixed point.
    move(507, 396);
    for (int step = 1; step <= 15; ++step) {
        wheel(120);
        const RealPoint read = w.screenToImage(507, 396);
        // The frame's drawing and the pointer's reading compute the picture pixel separately; the
        // colour at the pointer names the pixel drawn and so ties the two together at each step.
        ASSERT_EQ(w.viewBitmap().at(507, 396), colour(int(std::floor(read.x)), int(std::floor(read.y))))
            << "step " << step;
    }
    ASSERT_EQ(w.viewport().zoom, view::zoomUpperBound());

    // The bounds start inside out, so that the first pixel found sets all four.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int y = 0; y < w.viewBitmap().height(); ++y)
        for (int x = 0; x < w.viewBitmap().width(); ++x)
            if (w.viewBitmap().at(x, y) == colour(500, 400)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // The difference of first and last column is one less than the width, so 14 to 15 means a
    // block 15 or 16 pixels wide.
    ASSERT_GE(x1 - x0, 14) << "one block of the enlarged pixel";
    ASSERT_LE(x1 - x0, 15);
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const RealPoint read = w.screenToImage(mx, my);
    EXPECT_EQ(std::floor(read.x), 500);
    EXPECT_EQ(std::floor(read.y), 400);

    move(mx, my);
    doubleClick();
    RealPoint zoomedIn;
    pointToValues(w.xAxis(), w.yAxis(), w.chart().markedPoint, zoomedIn);
    // Within a twentieth of a picture pixel. The middle of the block can miss the pixel's middle
    // by half a screen pixel, about 1/32 at this zoom.
    EXPECT_NEAR(double(zoomedIn.x), double(atZoomOne.x), double(0.05L * xPerPixel));
    EXPECT_NEAR(double(zoomedIn.y), double(atZoomOne.y), double(0.05L * yPerPixel));
}

TEST_F(PointerTest, CropKeepsEverythingOnTheSameScreenPixels) {
    Window& w = calibrated();
    move(500, 500);
    doubleClick();
    RealPoint before;
    pointToValues(w.xAxis(), w.yAxis(), w.chart().markedPoint, before);
    // A clone, since the crop redraws the frame.
    const platform::Bitmap shownBefore = frame().clone();
    const auto markOnScreen = w.imageToScreen(w.chart().markedPoint);
    const auto axisEndOnScreen = w.imageToScreen(w.xAxis().point[1].coordinates);

    w.contextMenu().cropChart->click();
    move(50, 150);
    press(50, 150);
    move(1000, 900);
    release(1000, 900);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    // 1000 - 50 and 900 - 150. The picture's origin moves to (50, 150), so coordinates change
    // while the places on the screen must not.
    EXPECT_EQ(w.chart().picture.bitmap.width(), 950);
    EXPECT_EQ(w.chart().picture.bitmap.height(), 750);
    EXPECT_EQ(w.imageToScreen(w.chart().markedPoint), markOnScreen);
    EXPECT_EQ(w.imageToScreen(w.xAxis().point[1].coordinates), axisEndOnScreen);
    RealPoint after;
    pointToValues(w.xAxis(), w.yAxis(), w.chart().markedPoint, after);
    // The axes and the mark shift together, so the values read stay equal but for rounding.
    EXPECT_NEAR(double(after.x), double(before.x), 1e-12);
    EXPECT_NEAR(double(after.y), double(before.y), 1e-12);
    // The picture itself stays put: a pixel inside the crop is unchanged.
    EXPECT_EQ(frame().at(600, 300), shownBefore.at(600, 300));
    EXPECT_TRUE(w.chartModified());
}

TEST_F(PointerTest, CropDraggedUpLeftIsClippedAndAnEmptyOneChangesNothing) {
    Window& w = startAndCapture();
    w.contextMenu().cropChart->click();
    move(300, 200);
    press(300, 200);
    move(-40, -40);
    release(-40, -40);
    // The corners are put in order and cut off at the picture's edge: from 0 to 300 and from 0 to
    // 200, not from -40.
    EXPECT_EQ(w.chart().picture.bitmap.width(), 300);
    EXPECT_EQ(w.chart().picture.bitmap.height(), 200);
    EXPECT_EQ(w.chart().picture.bitmap.at(10, 10), desk().screenPixel(10, 10));

    w.contextMenu().cropChart->click();
    move(100, 100);
    press(100, 100);
    release(100, 100);
    EXPECT_EQ(w.chart().picture.bitmap.width(), 300);
    // Unlike a click while marking an axis, an empty crop ends the state; the picture keeps its
    // 300 pixels.
    EXPECT_EQ(w.pointerState(), PointerState::idle);
}

TEST_F(PointerTest, CursorTurnsToIBeamOverALabel) {
    Window& w = calibrated();
    const platform::Rect label = w.labelArea(ui::Axis::y, 1);
    move(label.left, label.top);
    EXPECT_EQ(desk().window.cursor, platform::CursorShape::IBeam);
    move(label.left - 1, label.top);
    EXPECT_EQ(desk().window.cursor, platform::CursorShape::Arrow);
    w.contextMenu().showAxes->click();
    move(label.left, label.top);
    EXPECT_EQ(desk().window.cursor, platform::CursorShape::Arrow);
}

}  // namespace
