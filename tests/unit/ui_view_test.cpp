// Zoom, pan and auto-scroll as the main window drives them.
#include "support/AppHarness.h"

#include "view/Viewport.h"

namespace {

class ViewCommandsTest : public AppTest {};

TEST_F(ViewCommandsTest, WheelZoomsAboutThePointerInWholeNotches) {
    TForm1& f = startAndCapture();
    move(100, 50);
    f.onMouseWheel(60);
    EXPECT_EQ(f.viewState.zoom, 1) << "half a notch does nothing yet";
    f.onMouseWheel(60);
    EXPECT_EQ(f.viewState.zoom, view::zoomFactor());
    EXPECT_NEAR(double(f.viewState.offsetX), 100 / 1.2 - 100, 1e-9);
    EXPECT_NEAR(double(f.viewState.offsetY), 50 / 1.2 - 50, 1e-9);
    const RealPoint under = f.screenToImage(100, 50);
    EXPECT_NEAR(double(under.x), 100, 1e-9);
    f.onMouseWheel(-240);
    EXPECT_NEAR(double(f.viewState.zoom), 1 / 1.2, 1e-15);
}

TEST_F(ViewCommandsTest, PlusAndMinusKeysZoom) {
    TForm1& f = startAndCapture();
    for (int vk : {0x6B, 0xBB}) {
        const Extended before = f.viewState.zoom;
        key(vk);
        EXPECT_EQ(f.viewState.zoom, before * view::zoomFactor());
    }
    for (int vk : {0x6D, 0xBD}) {
        const Extended before = f.viewState.zoom;
        key(vk);
        EXPECT_EQ(f.viewState.zoom, before / view::zoomFactor());
    }
    const int presents = desk().window.presentCount;
    for (int vk : {0x70, 0x61, 0x41}) key(vk);  // F1, numeric keypad 1, A
    EXPECT_EQ(desk().window.presentCount, presents);
}

TEST_F(ViewCommandsTest, BeforeTheFirstCaptureTheViewIsEmptyAndDoesNotZoom) {
    TForm1& f = start();
    f.onPaint();
    EXPECT_EQ(desk().window.presentCount, 1);
    EXPECT_EQ(frame().at(frame().width() / 2, frame().height() / 2), platform::kWhite);
    f.zoomIn();
    EXPECT_EQ(desk().window.presentCount, 1);
    EXPECT_EQ(f.viewState.zoom, 1);
}

TEST_F(ViewCommandsTest, AFailingRedrawShowsOneBoxPerUserAction) {
    TForm1& f = startAndCapture();
    // Any fault that every redraw meets again: here an axis end beyond all paint-box pixels.
    f.xAxis.point[0].coordinates = {1e30L, 0};
    move(300, 300);
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0], "Invalid floating point operation.");
    f.onPaint();  // as after the box's OK
    move(310, 300);
    move(320, 300);
    EXPECT_EQ(desk().standardErrors.size(), 1u);
    key(0x6B);  // the next action that meets it shows it once more
    f.onPaint();
    move(330, 300);
    EXPECT_EQ(desk().standardErrors.size(), 2u);

    f.xAxis.point[0].coordinates = {};  // the view stays usable
    const int presents = desk().window.presentCount;
    move(340, 300);
    EXPECT_EQ(desk().window.presentCount, presents + 1);
    EXPECT_EQ(desk().standardErrors.size(), 2u);
}

TEST_F(ViewCommandsTest, RightDragPansAndMovingBackPansBackAtOnce) {
    TForm1& f = startAndCapture();
    move(500, 500);
    press(500, 500, false, platform::MouseButton::Right);
    move(1800, 500);  // far beyond the clamp (offsetX at most 960)
    EXPECT_EQ(f.viewState.offsetX, 960);
    move(1790, 500);
    EXPECT_EQ(f.viewState.offsetX, 950);
    release(1790, 500, false, platform::MouseButton::Right);
    EXPECT_TRUE(desk().popups.empty()) << "a moved right click opens no menu";
    EXPECT_FALSE(f.panning);
}

TEST_F(ViewCommandsTest, AutoScrollRunsOnlyWhileAnAxisIsDragged) {
    TForm1& f = startAndCapture();
    move(1900, 500);
    headless::fireTimers(50);
    EXPECT_EQ(f.viewState.offsetX, 0);
    f.Mark1->click();
    press(1900, 500);
    ASSERT_EQ(f.editState, esDrawXAxis);
    headless::fireTimers(50);
    EXPECT_EQ(f.viewState.offsetX, -25);  // (1900 - 1824) div 3 pixels at zoom 1
    move(0, 500);
    headless::fireTimers(50);
    EXPECT_EQ(f.viewState.offsetX, -25 + 32);
}

TEST_F(ViewCommandsTest, RedrawKeepsTheBackBufferAtThePaintBoxSize) {
    TForm1& f = startAndCapture();
    f.Fullscreenwindowed1->click();
    EXPECT_EQ(frame().width(), 960 - headless::WindowState::kFrameWidth);
    EXPECT_EQ(frame().height(), 540 - headless::WindowState::kFrameHeight);
    EXPECT_EQ(f.viewBitmap.width(), frame().width());
}

}  // namespace
