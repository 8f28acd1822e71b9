// Saving, loading, the recent-files list and export, as the main window
// runs them.
#include "support/AppHarness.h"

#include <filesystem>

#include "io/ChartFile.h"
#include "platform/File.h"

namespace {

using platform::Bounds;

class FilesTest : public AppTest {
protected:
    std::string chartPath(const std::string& name) { return appData.file(name); }

    // A calibrated chart with a mark, saved under name; the program then
    // shows it windowed.
    std::string savedChart(const std::string& name) {
        TForm1& f = startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 200);
        f.xAxis.setValue(1, 10);
        f.Logaxis1->click();  // refused: end 0 is 0
        f.yAxis.setValue(1, 30);
        f.yAxis.setValue(0, 1);
        f.Logaxis2->click();
        move(500, 500);
        f.onDoubleClick();
        f.Showaxes1->click();
        desk().saveDialogAnswers = {chartPath(name)};
        f.Saveas1->click();
        return chartPath(name);
    }
};

TEST_F(FilesTest, SaveAsThenSaveWritesTheSameFileWithoutADialog) {
    const std::string path = savedChart("a.chart");
    TForm1& f = form();
    EXPECT_FALSE(f.chartModified);
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_EQ(f.editState, esSkipClick);
    EXPECT_EQ(f.recentFiles->files().front(), path);
    ASSERT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_EQ(desk().saveDialogCalls[0].filter, "Chart files (*.chart)|*.chart|Any file (*.*)|*.*");
    EXPECT_EQ(desk().saveDialogCalls[0].fileName, "*.chart");
    EXPECT_EQ(desk().saveDialogCalls[0].defaultExtension, "chart");
    const auto first = iotest::readBytes(path);
    f.chartModified = true;
    f.Savechart1->click();
    EXPECT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_FALSE(f.chartModified);
    EXPECT_EQ(iotest::readBytes(path), first) << "saving the same chart twice gives identical files";
}

TEST_F(FilesTest, SaveChartOnANewChartAsksForAName) {
    TForm1& f = startAndCapture();
    f.Savechart1->click();  // cancelled
    EXPECT_EQ(desk().saveDialogCalls.size(), 1u);
    EXPECT_EQ(f.chartFileName, "");
    EXPECT_EQ(f.editState, esIdle);
}

TEST_F(FilesTest, FailedSaveChangesNothing) {
    TForm1& f = startAndCapture();
    f.chartModified = true;
    desk().saveDialogAnswers = {chartPath("missing/folder/b.chart")};
    f.Saveas1->click();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot create file \"", 0), 0u) << desk().standardErrors[0];
    EXPECT_TRUE(f.chartModified);
    EXPECT_EQ(f.chartFileName, "");
    EXPECT_TRUE(f.recentFiles->files().empty());
    EXPECT_EQ(f.editState, esIdle);
}

TEST_F(FilesTest, OpenDialogLoadsTheChartWindowedWithItsOptions) {
    const std::string path = savedChart("c.chart");
    TForm1& f = form();
    f.captureScreen();  // another chart, unsaved changes
    f.chartModified = true;
    desk().monitors = {{0, 0, 1920, 1080}};
    desk().openDialogAnswers = {path};
    desk().questions.clear();
    f.Loadchart2->click();
    EXPECT_TRUE(desk().questions.empty()) << "loading never asks";
    EXPECT_FALSE(f.chartModified);
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_EQ(f.editState, esSkipClick);
    EXPECT_TRUE(f.xAxis.axisDefined && f.yAxis.axisDefined);
    EXPECT_TRUE(f.chart.pointMarked);
    EXPECT_FALSE(f.Showaxes1->checked);
    EXPECT_FALSE(f.chart.showAxes);
    EXPECT_TRUE(f.Liveview1->checked);
    EXPECT_FALSE(f.Fullscreenwindowed1->checked);
    EXPECT_FALSE(f.Logaxis1->checked);
    EXPECT_TRUE(f.Logaxis2->checked);
    EXPECT_EQ(desk().window.bounds, (Bounds{480, 270, 960, 540}));
    EXPECT_EQ(desk().window.border, platform::BorderStyle::Sizeable);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(f.recentFiles->files().front(), path);
    f.captureScreen();
    EXPECT_FALSE(f.Logaxis2->checked);
}

TEST_F(FilesTest, FailedLoadLeavesTheCurrentChart) {
    const std::string path = savedChart("d.chart");
    TForm1& f = form();
    auto bytes = iotest::readBytes(path);
    bytes.resize(bytes.size() - 1);  // cut inside the picture
    iotest::writeBytes(chartPath("cut.chart"), bytes);
    f.chartModified = true;
    const auto recent = f.recentFiles->files();
    const platform::Bounds before = desk().window.bounds;
    desk().openDialogAnswers = {chartPath("cut.chart")};
    f.Loadchart2->click();
    EXPECT_EQ(desk().standardErrors,
              std::vector<std::string>{platform::fullPath(chartPath("cut.chart")) + "\nStream read error."});
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_TRUE(f.chartModified);
    EXPECT_TRUE(f.xAxis.axisDefined);
    EXPECT_EQ(f.recentFiles->files(), recent);
    EXPECT_EQ(desk().window.bounds, before);
}

TEST_F(FilesTest, AxesThatBreakTheRulesLoadUndefinedWithOneMessage) {
    const std::string path = savedChart("g.chart");
    TForm1& f = form();
    f.yAxis.point[1].value = f.yAxis.point[0].value;  // as only a foreign file could hold
    f.Savechart1->click();
    desk().errorMessages.clear();
    desk().openDialogAnswers = {path};
    f.Loadchart2->click();
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{io::kInvalidYAxisWarning});
    EXPECT_TRUE(f.xAxis.axisDefined);
    EXPECT_FALSE(f.yAxis.axisDefined);
    desk().standardErrors.clear();
    move(400, 400);  // redraws must not fail
    f.onDoubleClick();
    EXPECT_TRUE(desk().standardErrors.empty());
}

TEST_F(FilesTest, AMarkFarOutsideThePictureIsRemovedAndTheChartDraws) {
    const std::string path = savedChart("far.chart");
    TForm1& f = form();
    f.chart.markedPoint = {2147483648.0L, 10};  // finite, as only a foreign file could hold
    f.Savechart1->click();
    f.captureScreen();
    desk().errorMessages.clear();
    desk().openDialogAnswers = {path};
    f.Loadchart2->click();
    EXPECT_TRUE(desk().standardErrors.empty()) << desk().standardErrors.front();
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{io::kInvalidMarkedPointWarning});
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_EQ(f.recentFiles->files().front(), path);
    EXPECT_FALSE(f.chart.pointMarked);
    move(400, 400);
    EXPECT_TRUE(desk().standardErrors.empty());
}

TEST_F(FilesTest, AChartWhoseValuesOverflowAtThePointerLoadsWholeWithOneBox) {
    TForm1& f = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    drawYAxis(100, 800, 100, 200);
    f.xAxis.setValue(0, 1e-4000L);
    f.xAxis.setValue(1, 1e4000L);
    f.Logaxis1->click();
    desk().saveDialogAnswers = {chartPath("steep.chart")};
    f.Saveas1->click();
    f.captureScreen();
    move(1100, 500);  // beyond the axis' end, where X exceeds the Extended range once loaded
    desk().standardErrors.clear();
    desk().openDialogAnswers = {chartPath("steep.chart")};
    f.Loadchart2->click();
    EXPECT_EQ(desk().standardErrors, std::vector<std::string>{"Floating point overflow."});
    EXPECT_EQ(f.chartFileName, chartPath("steep.chart"));
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(desk().window.bounds, (Bounds{480, 270, 960, 540}));
    EXPECT_EQ(f.editState, esSkipClick);
}

TEST_F(FilesTest, AChartWithoutAPictureShowsAnEmptyViewAndSavesAsItIs) {
    io::ChartDocument empty;
    empty.xAxis.axisSymbol = "t";
    const std::string path = chartPath("empty.chart");
    io::writeChartFile(path, empty);
    const std::vector<uint8_t> stored = iotest::readBytes(path);
    TForm1& f = startAndCapture();  // a picture on screen before
    desk().openDialogAnswers = {path};
    const int presents = desk().window.presentCount;
    f.Loadchart2->click();
    EXPECT_TRUE(desk().standardErrors.empty());
    EXPECT_GT(desk().window.presentCount, presents);
    EXPECT_EQ(frame().width(), 960 - headless::WindowState::kFrameWidth);
    EXPECT_EQ(frame().at(frame().width() / 2, frame().height() / 2), platform::kWhite) << "not the old picture";
    f.chartModified = true;
    f.Savechart1->click();
    EXPECT_EQ(iotest::readBytes(path), stored);
}

TEST_F(FilesTest, CommandLineFileLoadsAtStartAndABadOneOnlyReports) {
    const std::string path = savedChart("e.chart");
    app.reset();
    desk().arguments = {path};
    TForm1& f = start();
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_EQ(desk().window.bounds, (Bounds{480, 270, 960, 540}));
    app.reset();
    desk().arguments = {chartPath("nothing.chart")};
    desk().standardErrors.clear();
    const int splashes = desk().aboutShown;
    TForm1& g = start();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot open file \"", 0), 0u);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_EQ(desk().aboutShown, splashes + 1) << "start-up went on";
    EXPECT_EQ(g.chartFileName, "");
}

TEST_F(FilesTest, RecentFilesSurviveARestartAndLoadFromTheMenu) {
    const std::string path = savedChart("f.chart");
    app.reset();
    const std::string list = appData.file("Velmora/RecentFiles.txt");
    const std::string line = path + "\r\n";
    EXPECT_EQ(iotest::readBytes(list), std::vector<uint8_t>(line.begin(), line.end()));
    TForm1& f = start();
    platform::MenuItem* entry = nullptr;
    for (auto& item : f.Loadrecentchart2->items)
        if (item->visible && item->caption == path) entry = item.get();
    ASSERT_NE(entry, nullptr);
    entry->click();
    EXPECT_EQ(f.chartFileName, path);
    EXPECT_TRUE(desk().window.visible);
}

TEST_F(FilesTest, ExportWritesPngOnlyForAPngName) {
    TForm1& f = startAndCapture();
    desk().saveDialogAnswers = {chartPath("view.PnG")};
    f.Export1->click();
    const auto png = iotest::readBytes(chartPath("view.PnG"));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(desk().saveDialogCalls.back().defaultExtension, "png");
    desk().saveDialogAnswers = {chartPath("view.jpg")};
    f.Export1->click();
    const auto bmp = iotest::readBytes(chartPath("view.jpg"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
    EXPECT_EQ(bmp.size(), 54u + 4u * f.viewBitmap.width() * f.viewBitmap.height());
    EXPECT_FALSE(f.chartModified);
}

}  // namespace
