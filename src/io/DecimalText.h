#pragma once
// A double with 10 significant digits, exactly as std::to_chars writes it,
// but faster for the values a chart gives: most of them take a short path
// whose rounding error is known to be far too small to change a digit;
// every value where it could, or that lies outside the path's range, goes to
// std::to_chars itself.

namespace io {

// Room enough for the text of any double.
inline constexpr int kDecimalTextRoom = 32;

// As std::to_chars(out, out + kDecimalTextRoom, v, std::chars_format::general, 10):
// 10 significant digits, printf's "%.10g". Returns the end of the text.
char* writeTenDigits(char* out, double v);

}  // namespace io
