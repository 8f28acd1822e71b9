// Capture, the monitors and the two window placements.
#include "support/AppHarness.h"

#include "platform/Screen.h"
#include "ui/ValueEditor.h"

namespace {

using platform::Rect;
using platform::BorderStyle;

// The tests share one pattern: they script desk() with monitors and answers, drive the window
// through its menus, keys or methods, then read back what desk() recorded, such as screen copies,
// questions, sleeps and window bounds. Monitors have to be set before startAndCapture(), which
// already makes the first copy. Those records add up over a test, so the expected counts include
// that first capture.
class CaptureTest : public AppTest {};

TEST_F(CaptureTest, CaptureCopiesTheMonitorAndShowsItFullScreen) {
    desk().monitors = {Rect::withSize(0, 0, 1920, 1080)};
    Window& w = startAndCapture();
    EXPECT_TRUE(desk().sleeps.empty()) << "hidden window: no wait";
    ASSERT_EQ(desk().screenCopies, std::vector<Rect>{Rect::withSize(0, 0, 1920, 1080)});
    EXPECT_EQ(desk().window.bounds, Rect::withSize(0, 0, 1920, 1080));
    EXPECT_EQ(desk().window.border, BorderStyle::None);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_GE(desk().window.bringToFrontCount, 1);
    EXPECT_TRUE(w.contextMenu().fullScreen->checked);
    // With zoom 1 and no offset, frame pixel (x, y) shows screen pixel (x, y). The comparison
    // below relies on this.
    EXPECT_EQ(w.viewport().zoom, 1);
    EXPECT_EQ(w.viewport().offsetX, 0);
    EXPECT_EQ(w.viewport().offsetY, 0);
    // Pixel for pixel over the screen, away from the red frame and the help box.
    const platform::Bitmap& shown = frame();
    ASSERT_EQ(shown.width(), 1920);
    for (const auto& [x, y] : {std::pair{700, 300}, {1500, 900}, {961, 541}})
        EXPECT_EQ(shown.at(x, y), desk().screenPixel(x, y)) << x << "," << y;
    EXPECT_EQ(shown.at(2, 600), platform::kRed);
}

TEST_F(CaptureTest, CaptureWhileVisibleWaitsAndResetsTheChart) {
    Window& w = startAndCapture();
    saveAs("a.chart");
    w.contextMenu().xAxis.logScale->click();  // accepted: the axis is undefined
    // Sets state of several kinds that the capture has to clear: axis definition, unit, marked
    // point, pointer state and file name.
    w.arrangeChart().xAxis.defineAxis();
    w.arrangeChart().xAxis.axisUnit = "mm";
    w.arrangeChart().pointMarked = true;
    w.contextMenu().cropChart->click();
    makeUnsavedChange();
    // Proves that the state really was set; otherwise the checks after the capture could pass on
    // mere defaults.
    ASSERT_TRUE(w.contextMenu().xAxis.logScale->checked);
    ASSERT_EQ(w.pointerState(), PointerState::cropStart);
    ASSERT_EQ(w.chartFileName(), appData.file("a.chart"));
    desk().answers = {true};
    w.trayMenu().capture->click();
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and capture screen?"});
    // Exactly one wait: the first capture, made while the window was hidden, added none.
    EXPECT_EQ(desk().sleeps, std::vector<int>{500});
    EXPECT_FALSE(w.xAxis().axisDefined);
    EXPECT_EQ(w.xAxis().axisUnit, "");
    EXPECT_FALSE(w.chart().pointMarked);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_FALSE(w.chartModified());
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);
}

TEST_F(CaptureTest, RefusedDiscardKeepsTheChart) {
    Window& w = startAndCapture();
    makeUnsavedChange();
    w.arrangeChart().pointMarked = true;
    w.trayMenu().capture->click();  // no answer scripted: No
    // The single copy is the one from startAndCapture(), so the refused capture took none.
    EXPECT_EQ(desk().screenCopies.size(), 1u);
    EXPECT_TRUE(w.chart().pointMarked);
    EXPECT_TRUE(w.chartModified());
}

TEST_F(CaptureTest, NextMonitorCyclesThroughTheList) {
    // The third monitor lies left of the first, so list order and position on the desk differ.
    // Stepping must follow the list.
    desk().monitors = {Rect::withSize(0, 0, 1920, 1080), Rect::withSize(1920, 0, 1280, 1024), Rect::withSize(-800, 0, 800, 600)};
    Window& w = startAndCapture();
    for (int i = 0; i < 4; ++i) w.captureNextMonitor();
    std::vector<int> lefts;
    // The left edges are enough to tell these monitors apart, as all three differ.
    for (const Rect& b : desk().screenCopies) lefts.push_back(b.left);
    EXPECT_EQ(lefts, (std::vector<int>{0, 1920, -800, 0, 1920}));  // monitors 0, then 1, 2, 0, 1
    EXPECT_EQ(desk().window.bounds, Rect::withSize(1920, 0, 1280, 1024));
}

// Three presses of S: without changes it copies again and asks nothing (2 copies), with changes
// and a No it copies nothing (still 2), and with a Yes it copies once more (3). With one monitor
// in the list, the next one is that same monitor.
TEST_F(CaptureTest, SKeyAsksOnlyWithChangesAndRecapturesTheOnlyMonitor) {
    startAndCapture();
    key(0x53);
    EXPECT_EQ(desk().screenCopies.size(), 2u);
    EXPECT_TRUE(desk().questions.empty());
    makeUnsavedChange();
    key(0x53);  // answered No
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and switch monitor?"});
    EXPECT_EQ(desk().screenCopies.size(), 2u);
    desk().answers = {true};
    key(0x53);
    EXPECT_EQ(desk().screenCopies.size(), 3u);
    EXPECT_EQ(desk().screenCopies.back(), Rect::withSize(0, 0, 1920, 1080));
}

TEST_F(CaptureTest, DetachedMonitorFallsBackToTheFirst) {
    desk().monitors = {Rect::withSize(0, 0, 1920, 1080), Rect::withSize(1920, 0, 1280, 1024)};
    Window& w = startAndCapture();
    w.captureNextMonitor();
    // The window still holds index 1 while the list now has one entry, so the next capture has to
    // return to index 0 instead of reading past the end.
    desk().monitors.pop_back();
    w.captureScreen();
    EXPECT_EQ(w.monitorIndex(), 0);
    EXPECT_EQ(desk().screenCopies.back(), Rect::withSize(0, 0, 1920, 1080));
    EXPECT_EQ(desk().window.bounds, Rect::withSize(0, 0, 1920, 1080));
}

TEST_F(CaptureTest, FullScreenOffGivesTheCentredWindow) {
    struct Case {
        Rect monitor;
        Rect windowed;
    };
    // The window gets half the monitor's size, set in by a quarter on each side and counted from
    // the monitor's own corner: for the second case left is 1920 + 1280 / 4 = 2240 and top is 1024
    // / 4 = 256. Odd halves round down: 1366 / 4 = 341.5 gives 341.
    const Case cases[] = {
        {Rect::withSize(0, 0, 1920, 1080), Rect::withSize(480, 270, 960, 540)},
        {Rect::withSize(1920, 0, 1280, 1024), Rect::withSize(2240, 256, 640, 512)},
        {Rect::withSize(0, 0, 1366, 768), Rect::withSize(341, 192, 683, 384)},
    };
    for (const Case& c : cases) {
        // Each round starts and stops the application itself, so the fixture's setup is repeated
        // by hand, before the monitors are scripted.
        SetUp();
        desk().monitors = {c.monitor};
        Window& w = startAndCapture();
        w.contextMenu().fullScreen->click();
        EXPECT_EQ(desk().window.bounds, c.windowed);
        EXPECT_EQ(desk().window.border, BorderStyle::Sizeable);
        EXPECT_FALSE(w.fullScreen());
        EXPECT_FALSE(w.chartModified()) << "Full screen does not change the chart";
        stop();
    }
}

TEST_F(CaptureTest, UsersPlacementSurvivesFullScreenUntilTheNextCapture) {
    desk().monitors = {Rect::withSize(0, 0, 1920, 1080), Rect::withSize(1920, 0, 1280, 1024)};
    Window& w = startAndCapture();
    w.captureNextMonitor();
    w.contextMenu().fullScreen->click();
    desk().window.bounds = Rect::withSize(2000, 100, 700, 500);  // the user moves and resizes it
    // Back to full screen, which must fill the second monitor, where the capture was made, and
    // remember the user's bounds for the next switch.
    w.contextMenu().fullScreen->click();
    EXPECT_EQ(desk().window.bounds, Rect::withSize(1920, 0, 1280, 1024));
    w.contextMenu().fullScreen->click();
    EXPECT_EQ(desk().window.bounds, Rect::withSize(2000, 100, 700, 500));
    // A new capture forgets the user's placement, even on the same monitor. It also returns to
    // full screen, so the single click below leaves it and gives the centred window.
    w.captureScreen();
    w.contextMenu().fullScreen->click();
    EXPECT_EQ(desk().window.bounds, Rect::withSize(2240, 256, 640, 512));
}

}  // namespace
