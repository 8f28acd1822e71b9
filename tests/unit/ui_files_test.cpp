// Saving, loading, the recent-files list and export, as the main window
// runs them.
#include "support/AppHarness.h"

#include <filesystem>

#include "io/ChartFile.h"
#include "platform/File.h"

namespace {

using platform::Rect;

// Takes a chart through saving, loading, the recent-files list and export by clicking the menu
// items, with the file dialogs answered from queues in desk(). savedChart() starts the window,
// builds a chart with known options and saves it; tests then reload, damage or overwrite the file
// and compare bytes, window state and reported errors. An answer has to be queued before the click
// that opens the dialog, since an empty queue counts as Cancel.
class FilesTest : public AppTest {
protected:
    std::string chartPath(const std::string& name) { return appData.file(name); }

    // A calibrated chart with a mark, saved under name; the program then
    // shows it windowed.
    std::string savedChart(const std::string& name) {
        Window& w = startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 200);
        EXPECT_FALSE(w.arrangeChart().xAxis.setValue(1, 10));
        w.contextMenu().xAxis.logScale->click();  // refused: end 0 is 0
        EXPECT_FALSE(w.arrangeChart().yAxis.setValue(1, 30));
        // End 1 is moved to 30 before end 0 becomes 1: a drawn axis starts with the values 0 and
        // 1, and equal values at both ends are refused. With 1 and 30 both above zero, the log
        // scale is accepted.
        EXPECT_FALSE(w.arrangeChart().yAxis.setValue(0, 1));
        w.contextMenu().yAxis.logScale->click();
        move(500, 500);
        doubleClick();
        // Switching the axes off stores a choice that the load tests can look for.
        w.contextMenu().showAxes->click();
        desk().saveDialogAnswers = {chartPath(name)};
        w.contextMenu().saveAs->click();
        return chartPath(name);
    }
};

TEST_F(FilesTest, SaveAsThenSaveWritesTheSameFileWithoutADialog) {
    const std::string path = savedChart("a.chart");
    Window& w = *window;
    EXPECT_FALSE(w.chartModified());
    EXPECT_EQ(w.chartFileName(), path);
    // A finished save leaves this state; a cancelled or failed one leaves the pointer idle, as the
    // next two tests show.
    EXPECT_EQ(w.pointerState(), PointerState::skipClick);
    EXPECT_EQ(w.recentFiles().files().front(), path);
    ASSERT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_EQ(desk().saveDialogCalls[0].filter, "Chart files (*.chart)|*.chart|Any file (*.*)|*.*");
    EXPECT_EQ(desk().saveDialogCalls[0].fileName, "*.chart");
    EXPECT_EQ(desk().saveDialogCalls[0].defaultExtension, "chart");
    const auto first = iotest::readBytes(path);
    // This sets the modified state without changing what the file stores, so the bytes can be
    // compared below.
    makeUnsavedChange();
    w.contextMenu().saveChart->click();
    EXPECT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_FALSE(w.chartModified());
    EXPECT_EQ(iotest::readBytes(path), first) << "saving the same chart twice gives identical files";
}

TEST_F(FilesTest, SaveChartOnANewChartAsksForAName) {
    Window& w = startAndCapture();
    w.contextMenu().saveChart->click();  // cancelled
    EXPECT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_EQ(w.pointerState(), PointerState::idle);
}

TEST_F(FilesTest, FailedSaveChangesNothing) {
    Window& w = startAndCapture();
    makeUnsavedChange();
    // Saving does not create folders, so the missing one makes the write fail. The chart's name
    // and the recent-files list may change only after a successful write.
    desk().saveDialogAnswers = {chartPath("missing/folder/b.chart")};
    w.contextMenu().saveAs->click();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot create file \"", 0), 0u) << desk().standardErrors[0];
    EXPECT_TRUE(w.chartModified());
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_TRUE(w.recentFiles().files().empty());
    EXPECT_EQ(w.pointerState(), PointerState::idle);
}

// A disk that fills up while a file is written: the chart, the view as a
// PNG and the points as CSV each say so and name the file, which keeps its
// old contents.
TEST_F(FilesTest, AFullDiskIsNamedAndTheOldFileStays) {
    const std::string chart = savedChart("full.chart");
    Window& w = *window;
    w.arrangeChart().points.add({5, 5});  // something for the CSV
    struct Save {
        const char* name;
        std::function<void()> run;
    };
    const Save saves[] = {
        {"full.chart", [&] { w.contextMenu().saveChart->click(); }},
        {"view.png", [&] { w.contextMenu().exportView->click(); }},
        {"points.csv", [&] { w.contextMenu().points.exportCsv->click(); }},
    };
    for (const Save& save : saves) {
        const std::string path = chartPath(save.name);
        // The chart file already exists from savedChart(); the others get three bytes of old
        // contents, so that an untouched file can be told from an emptied one.
        if (path != chart) iotest::writeBytes(path, {'o', 'l', 'd'});
        const std::vector<uint8_t> before = iotest::readBytes(path);
        desk().standardErrors.clear();
        desk().saveDialogAnswers = {path};
        desk().diskFull = true;
        save.run();
        desk().diskFull = false;
        EXPECT_EQ(desk().standardErrors,
                  std::vector<std::string>{"There is not enough space on the disk to save \"" + platform::fullPath(path) + "\"."})
            << save.name;
        EXPECT_EQ(iotest::readBytes(path), before) << save.name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(appData.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind";
}

TEST_F(FilesTest, OpenDialogLoadsTheChartWindowedWithItsOptions) {
    const std::string path = savedChart("c.chart");
    Window& w = *window;
    // The capture replaces the saved chart in the window, so the axes and the mark checked after
    // the load come from the file.
    w.captureScreen();  // another chart, unsaved changes
    makeUnsavedChange();
    desk().monitors = {Rect::withSize(0, 0, 1920, 1080)};
    desk().openDialogAnswers = {path};
    desk().questions.clear();
    w.trayMenu().loadChart->click();
    EXPECT_TRUE(desk().questions.empty()) << "loading never asks";
    EXPECT_FALSE(w.chartModified());
    EXPECT_EQ(w.chartFileName(), path);
    EXPECT_EQ(w.pointerState(), PointerState::skipClick);
    EXPECT_TRUE(w.xAxis().axisDefined && w.yAxis().axisDefined);
    EXPECT_TRUE(w.chart().pointMarked);
    EXPECT_FALSE(w.contextMenu().showAxes->checked);
    EXPECT_FALSE(w.chart().display.showAxes);
    EXPECT_TRUE(w.contextMenu().liveView->checked);
    EXPECT_FALSE(w.contextMenu().fullScreen->checked);
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);
    EXPECT_TRUE(w.contextMenu().yAxis.logScale->checked);
    // The window takes half the monitor's size and is centred: 1920 / 2 = 960 wide and (1920 -
    // 960) / 2 = 480 from the left, 540 high and 270 from the top.
    EXPECT_EQ(desk().window.bounds, platform::Rect::withSize(480, 270, 960, 540));
    EXPECT_EQ(desk().window.border, platform::BorderStyle::Sizeable);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(w.recentFiles().files().front(), path);
    w.captureScreen();
    EXPECT_FALSE(w.contextMenu().yAxis.logScale->checked);
}

TEST_F(FilesTest, FailedLoadLeavesTheCurrentChart) {
    const std::string path = savedChart("d.chart");
    Window& w = *window;
    auto bytes = iotest::readBytes(path);
    // The picture ends the file, so the parts before it are still complete; the load has to fail
    // as a whole and not leave those parts in the current chart.
    bytes.resize(bytes.size() - 1);  // cut inside the picture
    iotest::writeBytes(chartPath("cut.chart"), bytes);
    makeUnsavedChange();
    const auto recent = w.recentFiles().files();
    const platform::Rect before = desk().window.bounds;
    desk().openDialogAnswers = {chartPath("cut.chart")};
    w.trayMenu().loadChart->click();
    EXPECT_EQ(desk().standardErrors,
              std::vector<std::string>{platform::fullPath(chartPath("cut.chart")) + "\nStream read error."});
    EXPECT_EQ(w.chartFileName(), path);
    EXPECT_TRUE(w.chartModified());
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_EQ(w.recentFiles().files(), recent);
    EXPECT_EQ(desk().window.bounds, before);
}

TEST_F(FilesTest, AxesThatBreakTheRulesLoadUndefinedWithOneMessage) {
    const std::string path = savedChart("g.chart");
    Window& w = *window;
    io::ChartDocument& chart = w.arrangeChart();
    // The value is written straight into the point, because typing equal values at both ends is
    // refused.
    chart.yAxis.point[1].value = chart.yAxis.point[0].value;  // as only a foreign file could hold
    w.contextMenu().saveChart->click();
    desk().errorMessages.clear();
    desk().openDialogAnswers = {path};
    w.trayMenu().loadChart->click();
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{io::kInvalidYAxisWarning});
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_FALSE(w.yAxis().axisDefined);
    desk().standardErrors.clear();
    move(400, 400);  // redraws must not fail
    doubleClick();
    EXPECT_TRUE(desk().standardErrors.empty());
}

TEST_F(FilesTest, AMarkFarOutsideThePictureIsRemovedAndTheChartDraws) {
    const std::string path = savedChart("far.chart");
    Window& f = *window;
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold, so the mark has no pixel
    // position of that type.
    f.arrangeChart().markedPoint = {2147483648.0L, 10};  // finite, as only a foreign file could hold
    f.contextMenu().saveChart->click();
    f.captureScreen();
    desk().errorMessages.clear();
    desk().openDialogAnswers = {path};
    f.trayMenu().loadChart->click();
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // entry.
    EXPECT_TRUE(desk().standardErrors.empty()) << desk().standardErrors.front();
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{io::kInvalidMarkedPointWarning});
    EXPECT_EQ(f.chartFileName(), path);
    EXPECT_EQ(f.recentFiles().files().front(), path);
    EXPECT_FALSE(f.chart().pointMarked);
    move(400, 400);
    EXPECT_TRUE(desk().standardErrors.empty());
}

TEST_F(FilesTest, AChartWhoseValuesOverflowAtThePointerLoadsWholeWithOneBox) {
    Window& f = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    drawYAxis(100, 800, 100, 200);
    (void)f.arrangeChart().xAxis.setValue(0, 1e-4000L);
    (void)f.arrangeChart().xAxis.setValue(1, 1e4000L);
    // The 800 pixels between the ends now span 8000 powers of ten, 10 per pixel. At x 1100 of the
    // captured picture the value would be 10^(-4000 + 10 * 1000) = 10^6000, while an 80-bit long
    // double ends near 10^4932.
    f.contextMenu().xAxis.logScale->click();
    desk().saveDialogAnswers = {chartPath("steep.chart")};
    f.contextMenu().saveAs->click();
    f.captureScreen();
    move(1100, 500);  // beyond the axis' end, where X exceeds the Extended range once loaded
    desk().standardErrors.clear();
    desk().openDialogAnswers = {chartPath("steep.chart")};
    f.trayMenu().loadChart->click();
    // The overflow is reported once and does not stop the load: name, window and pointer state are
    // those of a normal load.
    EXPECT_EQ(desk().standardErrors, std::vector<std::string>{"Floating point overflow."});
    EXPECT_EQ(f.chartFileName(), chartPath("steep.chart"));
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(desk().window.bounds, platform::Rect::withSize(480, 270, 960, 540));
    EXPECT_EQ(f.pointerState(), PointerState::skipClick);
}

TEST_F(FilesTest, AChartWithoutAPictureShowsAnEmptyViewAndSavesAsItIs) {
    io::ChartDocument empty;
    // The symbol gives the file something besides defaults that loading and saving could lose.
    empty.xAxis.axisSymbol = "t";
    const std::string path = chartPath("empty.chart");
    io::writeChartFile(path, empty);
    const std::vector<uint8_t> stored = iotest::readBytes(path);
    Window& f = startAndCapture();  // a picture on screen before
    desk().openDialogAnswers = {path};
    // The count is taken before the load to prove that a new frame was drawn and the old one was
    // not just left standing.
    const int presents = desk().window.presentCount;
    f.trayMenu().loadChart->click();
    EXPECT_TRUE(desk().standardErrors.empty());
    EXPECT_GT(desk().window.presentCount, presents);
    EXPECT_EQ(frame().width(), 960 - headless::WindowState::kFrameWidth);
    EXPECT_EQ(frame().at(frame().width() / 2, frame().height() / 2), platform::kWhite) << "not the old picture";
    makeUnsavedChange();
    f.contextMenu().saveChart->click();
    // Had the earlier capture slipped into the chart, the file would now hold a picture and
    // differ.
    EXPECT_EQ(iotest::readBytes(path), stored);
}

TEST_F(FilesTest, CommandLineFileLoadsAtStartAndABadOneOnlyReports) {
    const std::string path = savedChart("e.chart");
    stop();
    // The arguments are read during start(), so they are set while no window runs.
    desk().arguments = {path};
    Window& w = start();
    EXPECT_EQ(w.chartFileName(), path);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(desk().window.bounds, platform::Rect::withSize(480, 270, 960, 540));
    stop();
    desk().arguments = {chartPath("nothing.chart")};
    desk().standardErrors.clear();
    // Counted from here, one more after start() means that the failed load did not cut start-up
    // short.
    const int splashes = desk().aboutShown;
    Window& g = start();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot open file \"", 0), 0u);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_EQ(desk().aboutShown, splashes + 1) << "start-up went on";
    EXPECT_EQ(g.chartFileName(), "");
}

TEST_F(FilesTest, RecentFilesSurviveARestartAndLoadFromTheMenu) {
    const std::string path = savedChart("f.chart");
    stop();
    const std::string list = appData.file("Velmora/RecentFiles.txt");
    const std::string line = path + "\r\n";
    // The list holds one path per line, ended by CR LF; comparing all bytes shows that it has no
    // other entry.
    EXPECT_EQ(iotest::readBytes(list), std::vector<uint8_t>(line.begin(), line.end()));
    Window& w = start();
    platform::MenuItem* entry = nullptr;
    // Hidden items are passed over. The menu owns its items, and entry only borrows the pointer.
    for (auto& item : w.trayMenu().loadRecentChart->items)
        if (item->visible && item->caption == path) entry = item.get();
    ASSERT_NE(entry, nullptr);
    entry->click();
    EXPECT_EQ(w.chartFileName(), path);
    EXPECT_TRUE(desk().window.visible);
}

TEST_F(FilesTest, ExportWritesPngOnlyForAPngName) {
    Window& w = startAndCapture();
    desk().saveDialogAnswers = {chartPath("view.PnG")};
    w.contextMenu().exportView->click();
    const auto png = iotest::readBytes(chartPath("view.PnG"));
    ASSERT_GE(png.size(), 8u);
    // A PNG file opens with an 8-byte signature whose bytes 1 to 3 spell the name.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(desk().saveDialogCalls.back().defaultExtension, "png");
    desk().saveDialogAnswers = {chartPath("view.jpg")};
    w.contextMenu().exportView->click();
    const auto bmp = iotest::readBytes(chartPath("view.jpg"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
    // The headers take 14 + 40 = 54 bytes. At 4 bytes per pixel rows need no padding, so a 10 by
    // 10 view would give 54 + 400 = 454 bytes.
    EXPECT_EQ(bmp.size(), 54u + 4u * w.viewBitmap().width() * w.viewBitmap().height());
    // Exporting must not mark the chart as changed.
    EXPECT_FALSE(w.chartModified());
}

}  // namespace
