/*
 * Turns names and axis values into spreadsheet cells; the value functions wrap the inline writers,
 * which fill a caller's buffer, in ones that return a string.
 */
#include "io/TextCells.h"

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
        // A quote within the field is doubled: a"b becomes "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

char* writeDateText(char* out, double seconds, TimeCells time) {
    // Nothing has been written when null is returned, so the caller can put the day number at the
    // same place.
    if (time != TimeCells::dateTimeText || !model::isInSpreadsheetYears(seconds)) return nullptr;
    const std::string text = model::dateTimeText(seconds);  // 19 characters in those years
    return std::copy(text.begin(), text.end(), out);
}

namespace {

template <class Write>
std::string asText(Write write) {
    char buf[kDecimalTextRoom];
    // The writer returns the end of its text, so no terminating NUL is needed.
    return std::string(buf, write(buf));
}

}  // namespace

std::string tabValue(double v, const ValueCells& cells, char decimalSeparator) {
    return asText([&](char* out) { return writeTabValue(out, v, cells, decimalSeparator); });
}

std::string csvValue(double v, const ValueCells& cells) {
    return asText([&](char* out) { return writeCsvValue(out, v, cells); });
}

}  // namespace io
