#include "ui/AxisPropertiesDialog.h"

#include "platform/Forms.h"
#include "platform/Strings.h"

namespace ui {

void editAxisSymbolAndUnit(CalibrationAxis& axis) {
    std::string symbol = platform::ansiToUtf8(axis.axisSymbol);
    std::string unit = platform::ansiToUtf8(axis.axisUnit);
    if (!platform::runAxisPropertiesDialog(symbol, unit)) return;
    axis.axisSymbol = platform::utf8ToAnsi(symbol);
    axis.axisUnit = platform::utf8ToAnsi(unit);
}

}  // namespace ui
