#include "io/ImageExport.h"

#include "io/BmpCodec.h"
#include "io/PngEncoder.h"
#include "io/SafeSave.h"

namespace io {

std::string fileExtension(const std::string& fileName) {
    const size_t dot = fileName.find_last_of(".\\/:");
    if (dot == std::string::npos || fileName[dot] != '.') return {};
    return fileName.substr(dot);
}

bool isPngFileName(const std::string& fileName) {
    std::string ext = fileExtension(fileName);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return ext == ".PNG";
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
