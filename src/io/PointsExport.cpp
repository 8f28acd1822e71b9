#include "io/PointsExport.h"

#include <charconv>
#include <optional>
#include <vector>

#include "io/SafeSave.h"
#include "model/valueMapping.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Calls row(name, values) for each point; values is null while the axes
// cannot give one. The mapping is worked out once for all points.
template <class Row>
void forEachPoint(const model::PointsTable& table, const CalibrationAxis& x, const CalibrationAxis& y, Row row) {
    std::optional<ValueMapper> map;
    if (bothAxesDefined(x, y) && !table.empty()) map.emplace(x, y);
    const std::vector<model::PointSeries>& series = table.series();
    for (const model::TablePoint& p : table.points()) {
        const RealPoint values = map ? map->values(p.at) : RealPoint{};
        row(series.at(p.series).name, map ? &values : nullptr);
    }
}

// The digits are those of the value as a double, the same double the CSV
// writes, so the two exports never tell a point apart differently.
void appendTenDigits(std::string& out, Extended v, char separator) {
    char buf[40];
    char* end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 10).ptr;
    const size_t at = out.size();
    out.append(buf, end);
    if (separator != '.')
        for (size_t i = at; i < out.size(); ++i)
            if (out[i] == '.') out[i] = separator;
}

void appendShortest(std::string& out, Extended v) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
    out.append(buf, result.ptr);
}

void appendCsvField(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string axisHeader(const CalibrationAxis& axis) {
    std::string header = platform::ansiToUtf8(axis.axisSymbol);
    if (!axis.axisUnit.empty()) header += " [" + platform::ansiToUtf8(axis.axisUnit) + "]";
    return header;
}

std::string pointsTabText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          char decimalSeparator) {
    std::string out = "Series\t" + axisHeader(xAxis) + "\t" + axisHeader(yAxis) + "\r\n";
    out.reserve(out.size() + table.points().size() * 48);
    forEachPoint(table, xAxis, yAxis, [&](const std::string& name, const RealPoint* v) {
        // One cell: a tab or line break in the name would split the row.
        const size_t at = out.size();
        out += name;
        for (size_t i = at; i < out.size(); ++i)
            if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
        out += '\t';
        if (v) appendTenDigits(out, v->x, decimalSeparator);
        out += '\t';
        if (v) appendTenDigits(out, v->y, decimalSeparator);
        out += "\r\n";
    });
    return out;
}

std::string pointsCsvText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    std::string out = "series,x,y\r\n";
    out.reserve(out.size() + table.points().size() * 48);
    forEachPoint(table, xAxis, yAxis, [&](const std::string& name, const RealPoint* v) {
        appendCsvField(out, name);
        out += ',';
        if (v) appendShortest(out, v->x);
        out += ',';
        if (v) appendShortest(out, v->y);
        out += "\r\n";
    });
    return out;
}

void writePointsCsvFile(const std::string& fileName, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis) {
    const std::string text = pointsCsvText(table, xAxis, yAxis);
    saveFileSafely(fileName, [&](ByteSink& sink) { sink.write(text.data(), text.size()); });
}

}  // namespace io
