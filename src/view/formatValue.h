#pragma once
#include <string>

#include "model/extended.h"

// General number format with 4 significant digits, as the value labels, the
// point values and the value editor show data values.
std::string formatValue(Extended v);                          // the locale's separator
std::string formatValueWith(Extended v, char decimalSeparator);
