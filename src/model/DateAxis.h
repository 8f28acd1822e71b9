#pragma once
// Turning an axis into a date and time axis and back, and how finely its
// ends are shown once the user typed at one of them.
#include "model/TimeAxis.h"
#include "model/chartAxis.h"

namespace model {

// "Date and time" on: a logarithmic scale becomes linear first, then the
// values are read as the 1900 spreadsheet day numbers they show (so that
// switching the kind off and on again, or a chart file, which stores day
// numbers, give the same values), and the display shows them exactly.
// Refused for a defined axis whose two values would become one moment.
AxisRefusal makeDateAxis(CalibrationAxis& axis, AxisKind& kind);
// Off: the moments become day numbers again.
void makeNumberAxis(CalibrationAxis& axis, AxisKind& kind);

// The display that shows a moment as finely as it needs, no finer than
// shown and never coarser than a day unless shown is: what an end that was
// not typed just now asks for. A moment within day 0 that has minutes is
// taken for a time of day.
TimeDisplay displayOfEnd(Extended seconds, const TimeDisplay& shown);

// After a value typed at end typedEnd was stored: the finer of what was
// typed and what the other end needs.
TimeDisplay displayAfterTyping(const CalibrationAxis& axis, int typedEnd, const TimeDisplay& typed,
                               const TimeDisplay& shown);

}  // namespace model
