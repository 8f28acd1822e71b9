/*
 * Edits an axis's texts as UTF-8 copies and converts them back to ANSI.
 */
#include "ui/Unit5.h"

#include "io/ChartFile.h"
#include "platform/Forms.h"
#include "platform/Strings.h"

void TForm5::editAxisSymbolAndUnit(CalibrationAxis& axis) {
    std::string symbol = platform::ansiToUtf8(axis.axisSymbol);
    std::string unit = platform::ansiToUtf8(axis.axisUnit);
    // Only the local copies have changed so far.
    if (!platform::runAxisPropertiesDialog(symbol, unit)) return;
    axis.axisSymbol = io::axisTextToAnsi(symbol);
    axis.axisUnit = io::axisTextToAnsi(unit);
}
