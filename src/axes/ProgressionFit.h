#pragma once
// Chooses the readings of an axis's tick labels that agree with one scale:
// values in arithmetic progression along the ticks (linear), or powers of
// ten in arithmetic progression of their exponents (logarithmic). A label
// agrees when its tick lies within kAgreementPixels of where the scale puts
// its value. A scale needs kMinAgreeing labels read as they stand (every
// glyph a good best match), an even step of 1, 2, 2.5 or 5 times a power
// of ten that the values are multiples of; labels that then disagree may be
// repaired (a missed decimal point or minus sign) when the repair agrees,
// and a well-read label that still disagrees refuses the scale.
#include <string>
#include <vector>

#include "model/extended.h"

namespace axes {

inline constexpr int kMinAgreeing = 3;
inline constexpr double kAgreementPixels = 1.2;

struct LabelCandidate {
    double position = 0;          // its tick's, along the axis
    std::vector<Extended> values; // what its text can stand for (empty: unreadable)
    bool trusted = false;         // every glyph matched its best template well
    bool plainDecimal = true;     // no exponent: a lost point or sign may be repaired
    bool vetoes = true;           // disagreeing, it refuses the scale (else it is left out)
};

struct ProgressionFit {
    bool found = false;
    bool logarithmic = false;
    // Per candidate: agrees, the value it agrees with, and whether that
    // value needed a repair.
    std::vector<bool> agrees;
    std::vector<Extended> value;
    std::vector<bool> repaired;
    int agreeing = 0;   // read as they stand
    Extended step = 0;  // in value, or in the exponent on a log scale
};

ProgressionFit fitProgression(const std::vector<LabelCandidate>& labels);

// Whether a label read as 05 or -00 (a lost decimal point: 0.5, -0.0) would
// agree with the found linear scale shrunk 10, 100 or 1000 times: then the
// labels that agree may all have lost their points the same way (0.0 0.5
// 1.0 1.5 read as 00 05 10 15) and the fit is no answer. texts: the
// labels' readings (GlyphReader's plain form), one per label.
bool lostMarksFitSmallerScale(const ProgressionFit& fit, const std::vector<LabelCandidate>& labels,
                              const std::vector<std::string>& texts);

}  // namespace axes
