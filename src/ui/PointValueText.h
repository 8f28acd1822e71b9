#pragma once
// The text beside a point's cross for one of its values.
#include <optional>
#include <string>

#include "model/chartAxis.h"

namespace ui {

// "X: 3.253 s" from the axis's symbol and unit (ANSI) and the value; with a
// resolution "X: 3.253 ±0.0051 s". UTF-8, as texts are drawn.
std::string pointValueText(const CalibrationAxis& axis, Extended value, std::optional<Extended> resolution);

}  // namespace ui
