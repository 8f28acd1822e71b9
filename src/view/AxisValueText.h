#pragma once
// A data value as the value labels, the point values, the value editor and
// the points table show it: a number in the general format, a moment on a
// date and time axis as ISO 8601 text down to the axis's finest unit.
#include <string>

#include "model/TimeAxis.h"
#include "model/extended.h"

// A moment beyond the years 1 to 9999 shows its spreadsheet day number, as
// the exported cells do.
std::string axisValueText(Extended value, const model::AxisKind& kind);

// How exact a reading is, beside its value: a number ("0.0051") or, on a
// date and time axis, a duration ("3.2 h").
std::string resolutionText(Extended resolution, const model::AxisKind& kind);
