#pragma once
#include <optional>
#include <string>

#include "model/extended.h"

namespace ui {

// A number as the user types it in the locale: optional blanks and sign,
// digits with at most one decimal separator (the locale's), an optional
// exponent. Anything else, or a value out of range, is no number.
std::optional<Extended> parseLocaleNumber(const std::string& text, char decimalSeparator);

}  // namespace ui
