#pragma once
// Pictures as charts: an image file, the clipboard's picture or a dropped
// file becomes the chart's picture the way a chart file without axes would
// (see MainWindow::showPictureAsChart).
#include <string>

#include "platform/Bitmap.h"

namespace ui {

inline constexpr const char* kImageFilter =
    "Images (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff|All files|*.*";

inline constexpr const char* kDiscardForDropQuestion = "Discard changes in current chart and open dropped file?";
inline constexpr const char* kDiscardForPasteQuestion = "Discard changes in current chart and paste image?";
inline constexpr const char* kDiscardForExitQuestion = "Discard changes in current chart and exit?";

// "Discard changes in current chart and open "<file name>"?", before a
// file handed over by a second start replaces a changed chart.
std::string discardForHandoffQuestion(const std::string& path);

// "Cannot open image "<full path>". <reason>" for a picture that cannot be
// decoded or is too large.
std::string imageOpenFailure(const std::string& path, const std::string& reason);

// "The picture "<full path>" is damaged or cut short and cannot be opened.",
// then the system's code for it: a picture the decoder rejects.
std::string damagedPictureMessage(const std::string& path, const std::string& systemCode);

// The picture of an image file as it is meant to be seen (a JPEG turned as
// its Exif orientation says). Throws std::runtime_error(imageOpenFailure or
// damagedPictureMessage).
platform::Bitmap decodePictureFile(const std::string& path);

}  // namespace ui
