#include "io/TextCells.h"

#include <algorithm>
#include <charconv>

#include "io/DecimalText.h"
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
std::string valueText(Extended v, const ValueCells& cells, WriteNumber number) {
    if (!cells.dateTime) return number(static_cast<double>(v));
    if (cells.time == TimeCells::dateTimeText && model::isInSpreadsheetYears(v)) return model::dateTimeText(v);
    return number(static_cast<double>(model::dayNumberFromSeconds(v)));
}

}  // namespace

std::string tabValue(Extended v, const ValueCells& cells, char decimalSeparator) {
    return valueText(v, cells, [=](double d) {
        char buf[kDecimalTextRoom];
        std::string text(buf, writeTenDigits(buf, d));
        std::replace(text.begin(), text.end(), '.', decimalSeparator);
        return text;
    });
}

std::string csvValue(Extended v, const ValueCells& cells) {
    return valueText(v, cells, [](double d) {
        char buf[kDecimalTextRoom];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
    });
}

}  // namespace io
