// The main window's file, font, export and clipboard commands.
#include "io/ChartFile.h"
#include "io/ImageExport.h"
#include "io/RecentFiles.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "ui/Unit1.h"

namespace {

platform::FileDialogOptions chartDialogOptions() {
    return {"Chart files (*.chart)|*.chart|Any file (*.*)|*.*", "*.chart", "chart"};
}

}  // namespace

std::string recentFilesListPath() {
    std::string folder = platform::environmentVariable("APPDATA").value_or("");
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder + "Velmora\\RecentFiles.txt";
}

void TForm1::addRecentFile(const std::string& fileName) {
    recentFiles->addFile(fileName);
    recentFilesMenu->update();
}

void TForm1::Setfont1Click() {
    const auto font = platform::runFontDialog(chart.labelFont);
    if (!font) return;
    chart.labelFont = *font;
    chartModified = true;
    redrawView();
}

void TForm1::copyImageToClipboard() { platform::copyBitmapToClipboard(viewBitmap); }

void TForm1::writeChartFile(const std::string& fileName) {
    io::writeChartFile(fileName, chart);
    addRecentFile(fileName);
    chartModified = false;
}

void TForm1::saveChart() {
    if (chartFileName.empty())
        saveChartAs();
    else
        writeChartFile(chartFileName);
}

void TForm1::saveChartAs() {
    const auto fileName = platform::runSaveDialog(chartDialogOptions());
    if (!fileName) return;
    writeChartFile(*fileName);
    editState = esSkipClick;
    chartFileName = *fileName;
}

void TForm1::openChart() {
    const auto fileName = platform::runOpenDialog(chartDialogOptions());
    if (!fileName) return;
    loadChart(*fileName);
    addRecentFile(*fileName);
    editState = esSkipClick;
    clampOffsets();
    redrawView();
    window->show();
}

// The whole file is read into a fresh chart first: a load that fails leaves
// the current chart as it was.
void TForm1::loadChart(const std::string& fileName) {
    io::LoadedChart loaded = io::readChartFile(fileName);
    chart = std::move(loaded.document);
    chartFileName = fileName;
    const platform::Bounds w = window->bounds();
    viewState.zoom = 1;
    viewState.offsetX = w.width / 2 - chart.picture.width() / 2;
    viewState.offsetY = w.height / 2 - chart.picture.height() / 2;
    redrawView();
    addRecentFile(fileName);
    chartModified = false;
    Showaxes1->checked = chart.showAxes;
    Transparentbackground1->checked = chart.transparentValues;
    Liveview1->checked = chart.liveView;
    Showhelp1->checked = chart.showHelp;
    Fullscreenwindowed1->checked = false;
    refreshLogAxisChecks();
    ShrinkToWindowed();
    applyOptions();
    SetWindowOnCenter();
    window->show();
    window->bringToFront();
    if (!loaded.warning.empty()) platform::showErrorMessage(loaded.warning);
}

void TForm1::exportView() {
    const auto fileName = platform::runSaveDialog(
        {"All (*.png;*.bmp)|*.png;*.bmp|Portable Network Graphics (*.png)|*.png|Bitmaps (*.bmp)|*.bmp|Any file (*.*)|*.*",
         "", "png"});
    if (!fileName) return;
    if (io::isPngFileName(*fileName)) {
        redrawView();
        io::writePngFile(*fileName, viewBitmap);
    } else {
        io::writeBmpFile(*fileName, viewBitmap);
    }
}
