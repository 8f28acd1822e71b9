#include "ui/AxisPropertiesDialog.h"

#include "io/ChartFile.h"
#include "platform/Forms.h"
#include "platform/Strings.h"

namespace ui {

void editAxisSymbolAndUnit(CalibrationAxis& axis) {
    std::string symbol = platform::ansiToUtf8(axis.axisSymbol);
    std::string unit = platform::ansiToUtf8(axis.axisUnit);
    if (!platform::runAxisPropertiesDialog(symbol, unit)) return;
    axis.axisSymbol = io::axisTextToAnsi(symbol);
    axis.axisUnit = io::axisTextToAnsi(unit);
}

}  // namespace ui
