#include "io/TextCells.h"

#include <algorithm>
#include <charconv>

#include "model/Calendar.h"
#include "model/TimeFormatting.h"

namespace io {

std::string tabCell(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return text;
}

std::string csvField(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

namespace {

// The moment as date text, or the number to write in its place.
template <class WriteNumber>
char* writeValue(char* out, double v, const ValueCells& cells, WriteNumber number) {
    if (!cells.dateTime) return number(out, v);
    if (cells.time == TimeCells::dateTimeText && model::isInSpreadsheetYears(v)) {
        const std::string text = model::dateTimeText(v);  // 19 characters in those years
        return std::copy(text.begin(), text.end(), out);
    }
    return number(out, static_cast<double>(model::dayNumberFromSeconds(v)));
}

template <class Write>
std::string asText(Write write) {
    char buf[kDecimalTextRoom];
    return std::string(buf, write(buf));
}

}  // namespace

char* writeTabValue(char* out, double v, const ValueCells& cells, char decimalSeparator) {
    return writeValue(out, v, cells, [=](char* at, double d) {
        char* end = writeTenDigits(at, d);
        if (decimalSeparator != '.') std::replace(at, end, '.', decimalSeparator);
        return end;
    });
}

char* writeCsvValue(char* out, double v, const ValueCells& cells) {
    return writeValue(out, v, cells, [](char* at, double d) { return std::to_chars(at, at + kDecimalTextRoom, d).ptr; });
}

std::string tabValue(double v, const ValueCells& cells, char decimalSeparator) {
    return asText([&](char* out) { return writeTabValue(out, v, cells, decimalSeparator); });
}

std::string csvValue(double v, const ValueCells& cells) {
    return asText([&](char* out) { return writeCsvValue(out, v, cells); });
}

}  // namespace io
