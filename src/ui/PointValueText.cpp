/*
 * Builds one label from an axis's symbol, value, optional resolution and unit, converting the ANSI
 * parts to UTF-8 before joining them.
 */
#include "ui/PointValueText.h"

#include "platform/Strings.h"
#include "view/AxisValueText.h"

namespace ui {

namespace {

constexpr const char* kPlusMinus = "\xC2\xB1";  // U+00B1 in UTF-8

}  // namespace

std::string pointValueText(const CalibrationAxis& axis, Extended value, std::optional<Extended> resolution,
                           const model::AxisKind& kind) {
    std::string text = platform::ansiToUtf8(axis.axisSymbol + ": ") + axisValueText(value, kind);
    if (resolution) text += std::string(" ") + kPlusMinus + resolutionText(*resolution, kind);
    // The space is added even when the unit is empty.
    return text + " " + platform::ansiToUtf8(axis.axisUnit);
}

}  // namespace ui
