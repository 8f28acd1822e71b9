/*
 * Saves a picture as PNG or BMP, chosen by the file name's extension. Each writer gives
 * saveFileSafely a callback that encodes straight into the sink it receives, so the encoder knows
 * nothing of the file.
 */
#include "io/ImageExport.h"

#include "io/BmpCodec.h"
#include "io/PngEncoder.h"
#include "io/SafeSave.h"
#include "platform/AsciiCase.h"
#include "platform/PathParts.h"

namespace io {

bool isPngFileName(const std::string& fileName) {
    // The dot is part of the comparison, and the case of the letters is not.
    return platform::equalIgnoringAsciiCase(platform::splitPath(fileName).extension, ".PNG");
}

void writePngFile(const std::string& fileName, const platform::Bitmap& view) {
    saveFileSafely(fileName, [&](ByteSink& sink) { writePng(view, sink); });
}

void writeBmpFile(const std::string& fileName, const platform::Bitmap& view) {
    // The form of a screen capture: 32 bits per pixel, no masks, no palette.
    saveFileSafely(fileName, [&](ByteSink& sink) { encodeBmpImage(view, BmpFormat{}, sink); });
}

void exportPicture(const std::string& fileName, const platform::Bitmap& view) {
    if (isPngFileName(fileName))
        writePngFile(fileName, view);
    else
        writeBmpFile(fileName, view);
}

}  // namespace io
