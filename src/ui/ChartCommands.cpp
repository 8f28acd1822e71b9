// The main window's file, font and clipboard commands.
#include <stdexcept>

#include "platform/Forms.h"
#include "platform/System.h"
#include "ui/Unit1.h"

void TForm1::Setfont1Click() {
    const auto font = platform::runFontDialog(chart.labelFont);
    if (!font) return;
    chart.labelFont = *font;
    chartModified = true;
    redrawView();
}

void TForm1::copyImageToClipboard() { platform::copyBitmapToClipboard(viewBitmap); }

void TForm1::saveChart() { throw std::runtime_error("Saving charts is not available in this build"); }
void TForm1::saveChartAs() { throw std::runtime_error("Saving charts is not available in this build"); }
void TForm1::openChart() { throw std::runtime_error("Loading charts is not available in this build"); }
void TForm1::exportView() { throw std::runtime_error("Exporting pictures is not available in this build"); }
void TForm1::loadChart(const std::string&) { throw std::runtime_error("Loading charts is not available in this build"); }
