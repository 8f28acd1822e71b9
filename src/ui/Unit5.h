#pragma once
// "Axis properties": the symbol and unit of one axis.
#include "model/chartAxis.h"

class TForm5 {
public:
    // Stores the texts only when the dialog closes with OK. They are kept in
    // the system's ANSI code page, what it cannot hold replaced, and cut to
    // the length a chart file keeps (io::axisTextToAnsi).
    void editAxisSymbolAndUnit(CalibrationAxis& axis);
};
