// The main window's picture commands: "Open &image...", "Paste image" and
// Ctrl+V, dropped files, and the files of the command line and a second
// start, which go to the chart reader or the image decoder by their content.
#include "ui/PictureOpening.h"

#include <algorithm>
#include <vector>

#include "io/ClipboardPicture.h"
#include "io/ContentKind.h"
#include "io/ExifOrientation.h"
#include "platform/ClipboardImage.h"
#include "platform/Dialogs.h"
#include "platform/File.h"
#include "platform/Forms.h"
#include "platform/ImageDecoder.h"
#include "platform/PathParts.h"
#include "ui/MainWindowParts.h"

namespace ui {

namespace {

// The orientation a camera noted in the file, 1 when it cannot be read:
// the pixels are then shown as stored.
int storedOrientation(const std::string& path) {
    try {
        platform::File file = platform::File::openForReading(path);
        std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.size(), io::kExifSearchBytes)));
        file.readExactly(head.data(), head.size());
        return io::jpegExifOrientation(head.data(), head.size());
    } catch (const std::exception&) {
        return 1;
    }
}

}  // namespace

std::string imageOpenFailure(const std::string& path, const std::string& reason) {
    return "Cannot open image \"" + platform::fullPath(path) + "\". " + reason;
}

std::string discardForHandoffQuestion(const std::string& path) {
    return "Discard changes in current chart and open \"" + platform::splitPath(path).fileName + "\"?";
}

std::string damagedPictureMessage(const std::string& path, const std::string& systemCode) {
    return "The picture \"" + platform::fullPath(path) + "\" is damaged or cut short and cannot be opened." +
           (systemCode.empty() ? "" : " " + systemCode);
}

platform::Bitmap decodePictureFile(const std::string& path) {
    platform::Bitmap picture;
    try {
        picture = platform::decodeImageFile(path);
    } catch (const platform::ImageDecodeError& e) {
        if (e.rejectedData()) throw std::runtime_error(damagedPictureMessage(path, e.systemCode()));
        throw std::runtime_error(imageOpenFailure(path, e.what()));
    }
    if (const int orientation = storedOrientation(path); orientation != 1)
        picture = io::orientedPicture(picture, orientation);
    return picture;
}

void MainWindow::openFileByContent(const std::string& path) {
    if (io::sniffFileContent(path) == io::ContentKind::Image)
        openImageFile(path);
    else
        loadChart(path);
}

// As every other way in: a chart file chosen here opens as a chart.
void MainWindow::openImage() { openFromDialog({kImageFilter, "", ""}, &MainWindow::openFileByContent); }

void MainWindow::openImageFile(const std::string& path) {
    showPictureAsChart(decodePictureFile(path));
    showDocumentName(path);
}

bool MainWindow::clipboardHasImage() const {
    return platform::preferredClipboardImageFormat(platform::clipboardImageFormats()).has_value();
}

void MainWindow::pasteImage() {
    const auto format = platform::preferredClipboardImageFormat(platform::clipboardImageFormats());
    if (!format) return;
    if (session_->modified && !platform::confirm(kDiscardForPasteQuestion)) return;
    platform::Bitmap picture;
    try {
        picture = io::readClipboardPicture();
    } catch (const platform::ImageDecodeError& e) {
        throw std::runtime_error(std::string("Cannot paste the image. ") + e.what());
    }
    showPictureAsChart(std::move(picture));
}

void MainWindow::openDroppedFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (session_->modified && !platform::confirm(kDiscardForDropQuestion)) return;
    openFileByContent(paths.front());  // the others of the same drop are left alone
}

// The state a chart file without axes leaves behind, with this picture:
// no axes, no mark, unchanged, unnamed (so "Save chart" asks for a name),
// shown whole in a window; the display options and the label font stay.
void MainWindow::showPictureAsChart(platform::Bitmap&& picture) {
    resetChart();
    pointer().panning = false;
    session_->document.picture = io::ChartPicture::fromCapture(std::move(picture));
    showNewChart(NewChartView::wholePicture);
}

}  // namespace ui
