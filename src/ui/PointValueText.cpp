/*
 * Builds a point's label in UTF-8: the axis's ANSI symbol and unit are converted, while the
 * formatted value and the optional resolution go between them as they are.
 */
#include "ui/PointValueText.h"

#include "platform/Strings.h"
#include "view/formatValue.h"

namespace ui {

namespace {

constexpr const char* kPlusMinus = "\xC2\xB1";  // U+00B1 in UTF-8

}  // namespace

std::string pointValueText(const CalibrationAxis& axis, Extended value, std::optional<Extended> resolution) {
    std::string text = platform::ansiToUtf8(axis.axisSymbol + ": ") + formatValue(value);
    if (resolution) text += std::string(" ") + kPlusMinus + formatResolution(*resolution);
    return text + " " + platform::ansiToUtf8(axis.axisUnit);
}

}  // namespace ui
