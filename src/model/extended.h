#pragma once
// Extended precision for every position, view value and data value. Both the
// native and the mingw-w64 gcc give long double the 80-bit x87 format.
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended must have a 64-bit significand");

// A floating-point fault that must reach the user as an error instead of
// becoming NaN or infinity.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace fpcheck {

inline const char* const kDivisionByZero = "Floating point division by zero";
inline const char* const kInvalidOperation = "Invalid floating point operation";
inline const char* const kOverflow = "Floating point overflow";

// Any non-finite result of an operation on finite operands is an overflow
// (infinity) or an invalid operation (NaN).
inline Extended checked(Extended v) {
    if (std::isnan(v)) throw EMathError(kInvalidOperation);
    if (std::isinf(v)) throw EMathError(kOverflow);
    return v;
}

inline Extended divide(Extended a, Extended b) {
    if (b == 0) throw EMathError(a == 0 ? kInvalidOperation : kDivisionByZero);
    return checked(a / b);
}

inline Extended ln(Extended v) {
    if (!(v > 0)) throw EMathError(kInvalidOperation);
    return checked(std::log(v));
}

inline Extended exp(Extended v) { return checked(std::exp(v)); }

inline Extended sqrt(Extended v) {
    if (v < 0) throw EMathError(kInvalidOperation);
    return checked(std::sqrt(v));
}

}  // namespace fpcheck
