#pragma once
// "Axis properties": the symbol and unit of one axis.
#include <string>

#include "model/chartAxis.h"

namespace ui {

// Stores the texts only when the dialog closes with OK. A chart file keeps
// them in the system's ANSI code page, so OK refuses characters that the
// code page cannot hold (see axisTextsRefusal) and the dialog stays open.
void editAxisSymbolAndUnit(CalibrationAxis& axis);

// The message that names, each once and in the order they come, the
// characters of symbol and unit that the ANSI code page cannot hold; empty
// when it holds them all.
std::string axisTextsRefusal(const std::string& symbol, const std::string& unit);

}  // namespace ui
