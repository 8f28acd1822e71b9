#pragma once
// Cells of the text that goes to spreadsheets: tab-separated for the
// clipboard, RFC 4180 CSV for files. No cell holds U+0000, which would end
// the text early in many readers: it becomes a space.
#include <algorithm>
#include <charconv>
#include <string>

#include "io/DecimalText.h"
#include "model/Calendar.h"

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
struct AxisCells {
    ValueCells x, y;  // numbers by default
};

// A value as the points export writes it, from the value as a double: in a
// tab cell a number has 10 significant digits and decimalSeparator, in a
// CSV field it is the shortest text that reads back to the same double.
// Each writes at most kDecimalTextRoom characters and returns their end.
// Inline: the export writes many values, most of them plain numbers.
inline char* writeTabNumber(char* out, double v, char decimalSeparator) {
    char* end = writeTenDigits(out, v);
    if (decimalSeparator != '.') std::replace(out, end, '.', decimalSeparator);
    return end;
}
inline char* writeCsvNumber(char* out, double v) { return std::to_chars(out, out + kDecimalTextRoom, v).ptr; }

// A moment's date text at out, and its end; null where its cell holds
// the day number instead.
char* writeDateText(char* out, double seconds, TimeCells time);

inline char* writeTabValue(char* out, double v, const ValueCells& cells, char decimalSeparator) {
    if (!cells.dateTime) return writeTabNumber(out, v, decimalSeparator);
    if (char* end = writeDateText(out, v, cells.time)) return end;
    return writeTabNumber(out, static_cast<double>(model::dayNumberFromSeconds(v)), decimalSeparator);
}
inline char* writeCsvValue(char* out, double v, const ValueCells& cells) {
    if (!cells.dateTime) return writeCsvNumber(out, v);
    if (char* end = writeDateText(out, v, cells.time)) return end;
    return writeCsvNumber(out, static_cast<double>(model::dayNumberFromSeconds(v)));
}

std::string tabValue(double v, const ValueCells& cells, char decimalSeparator);
std::string csvValue(double v, const ValueCells& cells);

}  // namespace io
