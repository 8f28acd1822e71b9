#pragma once
// The text beside a point's cross for one of its values.
#include <optional>
#include <string>

#include "model/TimeAxis.h"
#include "model/chartAxis.h"

namespace ui {

// "X: 3.253 s" from the axis's symbol and unit (ANSI) and the value; with a
// resolution "X: 3.253 ±0.0051 s"; on a date and time axis
// "Date: 2024-03-01 12:30 ±3.2 h ". UTF-8, as texts are drawn.
std::string pointValueText(const CalibrationAxis& axis, Extended value, std::optional<Extended> resolution,
                           const model::AxisKind& kind = {});

}  // namespace ui
