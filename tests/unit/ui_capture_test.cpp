// Capture, the monitors and the two window placements.
#include "support/AppHarness.h"

#include "platform/Screen.h"
#include "ui/Unit2.h"

namespace {

using platform::Bounds;
using platform::BorderStyle;

class CaptureTest : public AppTest {};

TEST_F(CaptureTest, CaptureCopiesTheMonitorAndShowsItFullScreen) {
    desk().monitors = {{0, 0, 1920, 1080}};
    TForm1& f = startAndCapture();
    EXPECT_TRUE(desk().sleeps.empty()) << "hidden window: no wait";
    ASSERT_EQ(desk().screenCopies, std::vector<Bounds>{(Bounds{0, 0, 1920, 1080})});
    EXPECT_EQ(desk().window.bounds, (Bounds{0, 0, 1920, 1080}));
    EXPECT_EQ(desk().window.border, BorderStyle::None);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_GE(desk().window.bringToFrontCount, 1);
    EXPECT_TRUE(f.Fullscreenwindowed1->checked);
    EXPECT_EQ(f.viewState.zoom, 1);
    EXPECT_EQ(f.viewState.offsetX, 0);
    EXPECT_EQ(f.viewState.offsetY, 0);
    // Pixel for pixel over the screen, away from the red frame and the help box.
    const platform::Bitmap& shown = frame();
    ASSERT_EQ(shown.width(), 1920);
    for (const auto& [x, y] : {std::pair{700, 300}, {1500, 900}, {961, 541}})
        EXPECT_EQ(shown.at(x, y), desk().screenPixel(x, y)) << x << "," << y;
    EXPECT_EQ(shown.at(2, 600), platform::kRed);
}

TEST_F(CaptureTest, CaptureWhileVisibleWaitsAndResetsTheChart) {
    TForm1& f = startAndCapture();
    f.xAxis.defineAxis();
    f.xAxis.axisUnit = "mm";
    f.chart.pointMarked = true;
    f.editState = esCropStart;
    f.chartFileName = "C:\\a.chart";
    f.Logaxis1->checked = true;
    desk().answers = {true};
    f.chartModified = true;
    f.captureWithConfirm();
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and capture screen?"});
    EXPECT_EQ(desk().sleeps, std::vector<int>{500});
    EXPECT_FALSE(f.xAxis.axisDefined);
    EXPECT_EQ(f.xAxis.axisUnit, "");
    EXPECT_FALSE(f.chart.pointMarked);
    EXPECT_EQ(f.editState, esIdle);
    EXPECT_EQ(f.chartFileName, "");
    EXPECT_FALSE(f.chartModified);
    EXPECT_FALSE(f.Logaxis1->checked);
}

TEST_F(CaptureTest, RefusedDiscardKeepsTheChart) {
    TForm1& f = startAndCapture();
    f.chartModified = true;
    f.chart.pointMarked = true;
    f.captureWithConfirm();  // no answer scripted: No
    EXPECT_EQ(desk().screenCopies.size(), 1u);
    EXPECT_TRUE(f.chart.pointMarked);
    EXPECT_TRUE(f.chartModified);
}

TEST_F(CaptureTest, NextMonitorCyclesThroughTheList) {
    desk().monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {-800, 0, 800, 600}};
    TForm1& f = startAndCapture();
    for (int i = 0; i < 4; ++i) f.captureNextMonitor();
    std::vector<int> lefts;
    for (const Bounds& b : desk().screenCopies) lefts.push_back(b.left);
    EXPECT_EQ(lefts, (std::vector<int>{0, 1920, -800, 0, 1920}));  // monitors 0, then 1, 2, 0, 1
    EXPECT_EQ(desk().window.bounds, (Bounds{1920, 0, 1280, 1024}));
}

TEST_F(CaptureTest, SKeyAsksOnlyWithChangesAndRecapturesTheOnlyMonitor) {
    TForm1& f = startAndCapture();
    key(0x53);
    EXPECT_EQ(desk().screenCopies.size(), 2u);
    EXPECT_TRUE(desk().questions.empty());
    f.chartModified = true;
    key(0x53);  // answered No
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and switch monitor?"});
    EXPECT_EQ(desk().screenCopies.size(), 2u);
    desk().answers = {true};
    key(0x53);
    EXPECT_EQ(desk().screenCopies.size(), 3u);
    EXPECT_EQ(desk().screenCopies.back(), (Bounds{0, 0, 1920, 1080}));
}

TEST_F(CaptureTest, DetachedMonitorFallsBackToTheFirst) {
    desk().monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    TForm1& f = startAndCapture();
    f.captureNextMonitor();
    desk().monitors.pop_back();
    f.captureScreen();
    EXPECT_EQ(f.monitorIndex, 0);
    EXPECT_EQ(desk().screenCopies.back(), (Bounds{0, 0, 1920, 1080}));
    EXPECT_EQ(desk().window.bounds, (Bounds{0, 0, 1920, 1080}));
}

TEST_F(CaptureTest, FullScreenOffGivesTheCentredWindow) {
    struct Case {
        Bounds monitor;
        Bounds windowed;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {480, 270, 960, 540}},
        {{1920, 0, 1280, 1024}, {2240, 256, 640, 512}},
        {{0, 0, 1366, 768}, {341, 192, 683, 384}},
    };
    for (const Case& c : cases) {
        SetUp();
        desk().monitors = {c.monitor};
        TForm1& f = startAndCapture();
        f.Fullscreenwindowed1->click();
        EXPECT_EQ(desk().window.bounds, c.windowed);
        EXPECT_EQ(desk().window.border, BorderStyle::Sizeable);
        EXPECT_FALSE(f.fullScreen);
        EXPECT_FALSE(f.chartModified) << "Full screen does not change the chart";
        app.reset();
    }
}

TEST_F(CaptureTest, UsersPlacementSurvivesFullScreenUntilTheNextCapture) {
    desk().monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    TForm1& f = startAndCapture();
    f.captureNextMonitor();
    f.Fullscreenwindowed1->click();
    f.window->setBounds({2000, 100, 700, 500});  // the user moves and resizes it
    f.Fullscreenwindowed1->click();
    EXPECT_EQ(desk().window.bounds, (Bounds{1920, 0, 1280, 1024}));
    f.Fullscreenwindowed1->click();
    EXPECT_EQ(desk().window.bounds, (Bounds{2000, 100, 700, 500}));
    f.captureScreen();
    f.Fullscreenwindowed1->click();
    EXPECT_EQ(desk().window.bounds, (Bounds{2240, 256, 640, 512}));
}

}  // namespace
