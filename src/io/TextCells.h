#pragma once
// Cells of the text that goes to spreadsheets: tab-separated for the
// clipboard, RFC 4180 CSV for files. No cell holds U+0000, which would end
// the text early in many readers: it becomes a space.
#include <string>

#include "model/extended.h"

namespace io {

// A name as one tab-separated cell: tab, CR, LF and U+0000 become spaces.
std::string tabCell(std::string text);
// A name as one CSV field: U+0000 becomes a space; quoted where it holds a
// comma, a quote or a line break.
std::string csvField(std::string text);

// How the values of an axis are written. A date and time axis's (seconds,
// see Calendar.h) are "yyyy-mm-dd hh:mm:ss" text, which both common
// spreadsheets read as a date in every locale (the day number where a moment
// lies outside the years 0001 to 9999), or the 1900 spreadsheet day number.
enum class TimeCells { dateTimeText, dayNumber };
struct ValueCells {
    bool dateTime = false;
    TimeCells time = TimeCells::dateTimeText;
};

// A number as the points export writes it, as a double: in a tab cell with
// 10 significant digits and decimalSeparator, in a CSV field the shortest
// text that reads back to the same double.
std::string tabValue(Extended v, const ValueCells& cells, char decimalSeparator);
std::string csvValue(Extended v, const ValueCells& cells);

}  // namespace io
