#include "io/PointsExport.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "io/SafeSave.h"
#include "model/valueMapping.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Calls row(name, values) for each point; values is empty while the axes
// cannot give one.
template <class Row>
void forEachPoint(const model::PointsTable& table, const CalibrationAxis& x, const CalibrationAxis& y, Row row) {
    const bool calibrated = bothAxesDefined(x, y);
    for (const model::TablePoint& p : table.points()) {
        std::optional<RealPoint> values;
        if (calibrated) {
            RealPoint v;
            pointToValues(x, y, p.at, v);
            values = v;
        }
        row(table.series().at(p.series).name, values);
    }
}

void appendTenDigits(std::string& out, Extended v, char separator) {
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%.10Lg", v);
    for (int i = 0; i < n; ++i) out += buf[i] == '.' ? separator : buf[i];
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
    forEachPoint(table, xAxis, yAxis, [&](const std::string& name, const std::optional<RealPoint>& v) {
        // One cell: a tab or line break in the name would split the row.
        for (char c : name) out += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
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
    forEachPoint(table, xAxis, yAxis, [&](const std::string& name, const std::optional<RealPoint>& v) {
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
