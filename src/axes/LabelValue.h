#pragma once
// The values a tick label's text can stand for. Decimal marks may be '.'
// or ',', thousands may be grouped by the other one (or by the same one
// when it occurs more than once); a lone mark before exactly three digits
// may be either, so both readings come back. Scientific forms: 1e6, 1.5e-3,
// 10^3, 2x10^-4 (the plain forms of GlyphReader). A text that is no number
// (a leading zero before a digit, a misplaced sign) gives nothing.
#include <string>
#include <vector>

#include "model/extended.h"

namespace axes {

struct LabelValue {
    Extended value = 0;
};

std::vector<LabelValue> labelValues(const std::string& text);

// An offset or factor text at an axis end: "1e6", "x10^3", "+1e3", "-2.5e4".
// A factor multiplies every label, an offset is added to it.
struct AxisScaleText {
    Extended factor = 1;
    Extended offset = 0;
    bool valid = false;
};
AxisScaleText axisScaleText(const std::string& text);

// Exactly m x 10^e rounded once (m below 2^63, |e| within 4931).
Extended decimalValue(unsigned long long mantissa, int exponent);

}  // namespace axes
