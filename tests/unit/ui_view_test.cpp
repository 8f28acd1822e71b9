// Zoom, pan and auto-scroll as the main window drives them.
#include "support/AppHarness.h"

#include <functional>

#include "view/Viewport.h"

namespace {

class ViewCommandsTest : public AppTest {};

TEST_F(ViewCommandsTest, WheelZoomsAboutThePointerInWholeNotches) {
    // At zoom z the picture point under a pointer pixel is (pixel + 0.5) / z - offset. With z =
    // 1.2 the offset is 83.75 - 100.5 = -16.75, which leaves 100.5 under pixel 100, the same point
    // as before the zoom.
    Window& w = startAndCapture();
    move(100, 50);
    wheel(60);
    EXPECT_EQ(w.viewport().zoom, 1) << "half a notch does nothing yet";
    wheel(60);
    EXPECT_EQ(w.viewport().zoom, view::zoomFactor());
    // The anchor is the middle of the pointer's pixel, picture point (100.5, 50.5).
    EXPECT_NEAR(double(w.viewport().offsetX), 100.5 / 1.2 - 100.5, 1e-9);
    EXPECT_NEAR(double(w.viewport().offsetY), 50.5 / 1.2 - 50.5, 1e-9);
    const RealPoint under = w.screenToImage(100, 50);
    EXPECT_NEAR(double(under.x), 100.5, 1e-9);
    // Two whole notches back from 1.2 divide twice, through 1 to 1 / 1.2, hence a tolerance
    // instead of exact equality.
    wheel(-240);
    EXPECT_NEAR(double(w.viewport().zoom), 1 / 1.2, 1e-15);
}

TEST_F(ViewCommandsTest, PlusAndMinusKeysZoom) {
    Window& w = startAndCapture();
    for (int vk : {0x6B, 0xBB}) {
        const Extended before = w.viewport().zoom;
        key(vk);
        EXPECT_EQ(w.viewport().zoom, before * view::zoomFactor());
    }
    for (int vk : {0x6D, 0xBD}) {
        const Extended before = w.viewport().zoom;
        key(vk);
        EXPECT_EQ(w.viewport().zoom, before / view::zoomFactor());
    }
    const int presents = desk().window.presentCount;
    for (int vk : {0x70, 0x61, 0x42}) key(vk);  // F1, numeric keypad 1, B (A finds the axes)
    EXPECT_EQ(desk().window.presentCount, presents);
}

// Each handler asks for a redraw and the event's edge presents once; a
// load composes only at the size it shrinks the window to.
TEST_F(ViewCommandsTest, OneUserActionPresentsOnce) {
    Window& w = startAndCapture();
    move(300, 300);  // the loupe shows
    auto presentsOf = [&](const std::function<void()>& action) {
        const int before = desk().window.presentCount;
        action();
        return desk().window.presentCount - before;
    };
    EXPECT_EQ(presentsOf([&] { w.contextMenu().transparentValues->click(); }), 1) << "an option toggle";
    EXPECT_EQ(presentsOf([&] { w.contextMenu().showAxes->click(); }), 1) << "an option toggle";

    w.contextMenu().cropChart->click();
    move(100, 100);
    press(100, 100);
    move(700, 500);
    EXPECT_EQ(presentsOf([&] { release(700, 500); }), 1) << "a crop";
    ASSERT_EQ(w.chart().picture.width(), 600);

    const std::string file = appData.file("presents.chart");
    desk().saveDialogAnswers = {file};
    w.contextMenu().saveAs->click();
    desk().openDialogAnswers = {file};
    const long long pixels = desk().window.presentedPixels;
    EXPECT_EQ(presentsOf([&] { w.trayMenu().loadChart->click(); }), 1) << "a load";
    const platform::Size client = w.nativeWindow().clientSize();
    EXPECT_EQ(desk().window.presentedPixels - pixels, static_cast<long long>(client.width) * client.height)
        << "composed at the windowed size only";
}

TEST_F(ViewCommandsTest, BeforeTheFirstCaptureTheViewIsEmptyAndDoesNotZoom) {
    Window& w = start();
    paint();
    EXPECT_EQ(desk().window.presentCount, 1);
    EXPECT_EQ(frame().at(frame().width() / 2, frame().height() / 2), platform::kWhite);
    key(0x6B);
    EXPECT_EQ(desk().window.presentCount, 1);
    EXPECT_EQ(w.viewport().zoom, 1);
}

TEST_F(ViewCommandsTest, AFailingRedrawShowsOneBoxPerUserAction) {
    Window& f = startAndCapture();
    // Any fault that every redraw meets again: here an axis end beyond all paint-box pixels.
    f.arrangeChart().xAxis.point[0].coordinates = {1e30L, 0};
    move(300, 300);
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0], "Invalid floating point operation.");
    paint();  // as after the box's OK
    move(310, 300);
    move(320, 300);
    EXPECT_EQ(desk().standardErrors.size(), 1u);
    key(0x6B);  // the next action that meets it shows it once more
    paint();
    move(330, 300);
    EXPECT_EQ(desk().standardErrors.size(), 2u);

    f.arrangeChart().xAxis.point[0].coordinates = {};  // the view stays usable
    const int presents = desk().window.presentCount;
    move(340, 300);
    EXPECT_EQ(desk().window.presentCount, presents + 1);
    EXPECT_EQ(desk().standardErrors.size(), 2u);
}

TEST_F(ViewCommandsTest, RightDragPansAndMovingBackPansBackAtOnce) {
    Window& w = startAndCapture();
    move(500, 500);
    press(500, 500, false, platform::MouseButton::Right);
    move(1800, 500);  // far beyond the clamp (offsetX at most 960)
    EXPECT_EQ(w.viewport().offsetX, 960);
    // The 340 pixels dragged beyond the clamp are dropped, not stored: 10 pixels back gives 950 at
    // once. Were they kept, the offset would stand at 1300 and the view would stay stuck at 960.
    move(1790, 500);
    EXPECT_EQ(w.viewport().offsetX, 950);
    release(1790, 500, false, platform::MouseButton::Right);
    EXPECT_TRUE(desk().popups.empty()) << "a moved right click opens no menu";
    EXPECT_FALSE(w.panning());
}

TEST_F(ViewCommandsTest, AutoScrollRunsOnlyWhileAnAxisIsDragged) {
    Window& w = startAndCapture();
    move(1900, 500);
    // The pointer is already near the right edge, but no axis is being drawn, so the timer must
    // leave the offset alone.
    headless::fireTimers(50);
    EXPECT_EQ(w.viewport().offsetX, 0);
    w.contextMenu().xAxis.mark->click();
    press(1900, 500);
    ASSERT_EQ(w.pointerState(), PointerState::drawXAxis);
    headless::fireTimers(50);
    EXPECT_EQ(w.viewport().offsetX, -25);  // (1900 - 1824) div 3 pixels at zoom 1
    move(0, 500);
    headless::fireTimers(50);
    // At the left edge the scroll reverses and adds 32 to the earlier -25, which gives 7.
    EXPECT_EQ(w.viewport().offsetX, -25 + 32);
}

// A waiting program runs no timer: the auto-scroll timer runs only while a
// drag that scrolls is near the edge, the splash timer only while it shows.
TEST_F(ViewCommandsTest, NoTimerRunsOutsideADragNearTheEdge) {
    using Intervals = std::vector<int>;
    Window& w = start();
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{3000}) << "the splash shows";
    headless::fireTimers(3000);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{}) << "in the tray";
    w.trayMenu().capture->click();
    move(1900, 500);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{}) << "no drag";
    w.contextMenu().xAxis.mark->click();
    move(500, 500);
    press(500, 500);
    ASSERT_EQ(w.pointerState(), PointerState::drawXAxis);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{}) << "a drag away from the edges";
    move(1900, 500);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{50}) << "a drag near the edge";
    headless::fireTimers(50);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{50}) << "it goes on while the pointer stays";
    move(900, 500);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{});
    move(1900, 500);
    release(1900, 500);
    EXPECT_EQ(headless::runningTimerIntervals(), Intervals{}) << "the drag ended at the edge";
}

TEST_F(ViewCommandsTest, RedrawKeepsTheBackBufferAtThePaintBoxSize) {
    Window& w = startAndCapture();
    w.contextMenu().fullScreen->click();
    // The click leaves a smaller window, and both the presented frame and the view bitmap must
    // shrink to its inner size.
    EXPECT_EQ(frame().width(), 960 - headless::WindowState::kFrameWidth);
    EXPECT_EQ(frame().height(), 540 - headless::WindowState::kFrameHeight);
    EXPECT_EQ(w.viewBitmap().width(), frame().width());
}

}  // namespace
