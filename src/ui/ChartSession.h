#pragma once
// The chart being read, how it stands to its file, and its undo history:
// what every part of the main window works on.
#include <string>

#include "io/ChartFile.h"
#include "ui/ChartHistory.h"

namespace ui {

struct ChartSession {
    io::ChartDocument document;  // axes, marked point, stored options, label font, picture, points
    std::string fileName;        // empty until saved or loaded
    bool modified = false;       // since the capture, the last save or the load
    ChartHistory history;
};

}  // namespace ui
