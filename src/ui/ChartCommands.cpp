// The main window's file, font, export and clipboard commands.
#include "io/ChartFile.h"
#include "io/ImageExport.h"
#include "io/RecentFiles.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PathParts.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "ui/MainWindowParts.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

platform::FileDialogOptions chartDialogOptions() {
    return {"Chart files (*.chart)|*.chart|Any file (*.*)|*.*", "*.chart", "chart"};
}

}  // namespace

// With APPDATA unset or empty the folder becomes a single backslash, so the path starts at the
// root of the current drive.
std::string recentFilesListPath() {
    std::string folder = platform::environmentVariable("APPDATA").value_or("");
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder + "Velmora\\RecentFiles.txt";
}

void MainWindow::addRecentFile(const std::string& fileName) {
    recentFiles_->addFile(fileName);
    recentFilesMenu_->update();
}

void MainWindow::chooseLabelFont() {
    const auto font = platform::runFontDialog(session_->document.labelFont);
    if (!font) return;
    session_->document.labelFont = *font;
    session_->modified = true;
    requestRedraw();
}

void MainWindow::copyImageToClipboard() { platform::copyBitmapToClipboard(presenter_->frame()); }

// The file keeps the value labels' rectangles as the view shows them.
void MainWindow::writeChartFile(const std::string& fileName) {
    for (const Axis which : {Axis::x, Axis::y})
        for (uint8_t end = 0; end < 2; ++end) axis(which).textBounds[end] = presenter_->labelAreas().area(which, end);
    io::writeChartFile(fileName, session_->document);
    addRecentFile(fileName);
    session_->modified = false;
}

void MainWindow::saveChart() {
    if (session_->fileName.empty())
        saveChartAs();
    else
        writeChartFile(session_->fileName);
}

void MainWindow::saveChartAs() {
    const auto fileName = platform::runSaveDialog(chartDialogOptions());
    if (!fileName) return;
    writeChartFile(*fileName);
    pointer().state = PointerState::skipClick;
    session_->fileName = *fileName;
    showDocumentName(*fileName);
}

void MainWindow::openChart() { openFromDialog(chartDialogOptions(), &MainWindow::loadChart); }

// As after every chart file dialog, its closing click is not a click on the
// picture.
void MainWindow::openFromDialog(const platform::FileDialogOptions& options,
                                void (MainWindow::*open)(const std::string&)) {
    const auto fileName = platform::runOpenDialog(options);
    if (!fileName) return;
    (this->*open)(*fileName);
    pointer().state = PointerState::skipClick;
    clampOffsets();
    showWindow();
}

// The whole file is read into a fresh chart first: a load that fails leaves
// the current chart as it was.
void MainWindow::loadChart(const std::string& fileName) {
    io::LoadedChart loaded = io::readChartFile(fileName);
    session_->document = std::move(loaded.document);
    session_->fileName = fileName;
    for (const Axis which : {Axis::x, Axis::y})
        for (uint8_t end = 0; end < 2; ++end) presenter_->labelAreas().setArea(which, end, axis(which).textBounds[end]);
    addRecentFile(fileName);
    showNewChart(NewChartView::centred);
    showDocumentName(fileName);
    if (!loaded.warning.empty()) platform::showErrorMessage(loaded.warning);
}

void MainWindow::showNewChart(NewChartView view) {
    if (view == NewChartView::centred) presenter_->centre();
    session_->modified = false;
    placement_->setFullScreenOption(false);
    placement_->shrinkToWindowed();
    if (view == NewChartView::centred)
        placement_->centerOnMonitor();
    else
        showWholePicture();
    startNewHistory();
    requestRedraw();
    showWindow();
    window_->bringToFront();
}

// A picture shows whole, in the middle of the paint box: in the window a
// load gives where it fits there, else in a window as large as the picture
// where the work area has room for it, zoomed out by whole steps until it
// fits where it has not.
void MainWindow::showWholePicture() {
    const platform::Bitmap& picture = session_->document.picture.bitmap;
    placement_->centerOnMonitor();
    const platform::Size centred = window_->clientSize();
    if (picture.width() <= centred.width && picture.height() <= centred.height) {
        presenter_->centreInClient(1);
        return;
    }
    const platform::Size room = placement_->roomForClient();
    const Extended zoom = view::zoomToFit(picture.width(), picture.height(), room.width, room.height);
    auto side = [&](int length, int smallest) {
        return std::max(smallest, static_cast<int>(std::ceil(length * zoom)));
    };
    placement_->placeWindowedAround({side(picture.width(), centred.width), side(picture.height(), centred.height)});
    presenter_->centreInClient(zoom);
}

void MainWindow::showDocumentName(const std::string& path) {
    window_->setCaption(path.empty() ? std::string(kProgramCaption)
                                     : platform::splitPath(path).fileName + " - " + kProgramCaption);
}

void MainWindow::exportView() {
    const auto fileName = platform::runSaveDialog(
        {"All (*.png;*.bmp)|*.png;*.bmp|Portable Network Graphics (*.png)|*.png|Bitmaps (*.bmp)|*.bmp|Any file (*.*)|*.*",
         "", "png"});
    if (!fileName) return;
    if (io::isPngFileName(*fileName)) {
        redrawView();
        io::writePngFile(*fileName, presenter_->frame());
    } else {
        io::writeBmpFile(*fileName, presenter_->frame());
    }
}

}  // namespace ui
