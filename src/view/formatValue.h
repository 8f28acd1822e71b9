#pragma once
#include <string>

#include "model/extended.h"

// General number format with 4 significant digits, as the value labels, the
// point values and the value editor show data values.
std::string formatValue(Extended v);                          // the locale's separator
std::string formatValueWith(Extended v, char decimalSeparator);

// The same format with any number of significant digits (1 to 18); the
// resolution of a reading shows two.
std::string formatSignificantWith(Extended v, int significantDigits, char decimalSeparator);
std::string formatResolution(Extended v);  // the locale's separator
