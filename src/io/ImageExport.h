#pragma once
// Keeping what the window shows: as a PNG or a BMP file.
#include <string>

#include "platform/Bitmap.h"

namespace io {

// The extension in capitals is ".PNG"; any other name gets BMP data.
bool isPngFileName(const std::string& fileName);

// Both replace the file only once it is complete and throw
// platform::FileError as the chart file's writer does.
void writePngFile(const std::string& fileName, const platform::Bitmap& view);
void writeBmpFile(const std::string& fileName, const platform::Bitmap& view);

// PNG or BMP by isPngFileName.
void exportPicture(const std::string& fileName, const platform::Bitmap& view);

}  // namespace io
