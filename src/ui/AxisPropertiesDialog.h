#pragma once
// "Axis properties": the symbol and unit of one axis.
#include "model/chartAxis.h"

namespace ui {

// Stores the texts only when the dialog closes with OK. They are kept in the
// system's ANSI code page; what it cannot hold is replaced.
void editAxisSymbolAndUnit(CalibrationAxis& axis);

}  // namespace ui
