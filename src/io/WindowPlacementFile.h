#pragma once
// A window's place and size across starts, in a small key=value text file
// ("Left=", "Top=", "Width=", "Height=" lines).
#include <optional>
#include <string>

#include "platform/Geometry.h"

namespace io {

// Nothing when the file is missing, unreadable or lacks a sane size.
std::optional<platform::Rect> readWindowPlacement(const std::string& fileName);
// Creates the folder when needed; an atomic save.
void writeWindowPlacement(const std::string& fileName, const platform::Rect& bounds);

}  // namespace io
