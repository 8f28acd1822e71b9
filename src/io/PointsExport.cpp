#include "io/PointsExport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "io/DecimalText.h"
#include "io/SafeSave.h"
#include "model/valueMapping.h"
#include "parallel/ParallelPieces.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Room for a row but its series cell: two values, three separators.
constexpr size_t kValuesRoom = 2 * kDecimalTextRoom + 4;
// Points handed to a thread at a time: enough that handing out costs
// nothing, few enough that the first rows are ready for the file soon and
// that a thread the system runs late holds up little.
constexpr size_t kPointsPerPiece = 512;

// Pieces formatted ahead of the one taken next: eight per thread, so that
// the threads seldom wait for a take (a wait costs a wake), in buffers that
// are used again and again instead of new memory for every row.
size_t piecesAhead() { return 8 * std::max(1u, std::thread::hardware_concurrency()); }

// The most a row can take: the widest series cell, two values, three
// separators.
size_t rowRoomFor(const std::vector<std::string>& cells) {
    size_t widestCell = 0;
    for (const std::string& cell : cells) widestCell = std::max(widestCell, cell.size());
    return widestCell + kValuesRoom;
}

// The table's rows as text, formatted in pieces in parallel and handed to
// take(const char* text, size_t size) in order, each as soon as it and those
// before it are done. cells holds each series' first cell as it is written;
// value writes one value (as a double) at a position and returns the end.
// The mapping is worked out once for all points; while the axes cannot give
// values, a row has empty value cells.
template <class WriteValue, class TakeText>
void formatRows(const model::PointsTable& table, const CalibrationAxis& x, const CalibrationAxis& y,
                const std::vector<std::string>& cells, char separator, WriteValue value, TakeText take) {
    const model::PointList& points = table.points();
    if (points.empty()) return;
    std::optional<ValueMapper> map;
    if (bothAxesDefined(x, y)) map.emplace(x, y);
    const size_t rowRoom = rowRoomFor(cells);
    const size_t slots = std::min(piecesAhead(), parallel::pieceCount(points.size(), kPointsPerPiece));
    // Room for a piece's rows at their longest in each slot, filled by
    // nothing first: what the rows leave unused is never touched.
    const std::unique_ptr<char[]> room(new char[slots * kPointsPerPiece * rowRoom]);
    std::vector<size_t> sizes(slots);
    parallel::inParallelPieces(
        points.size(), kPointsPerPiece, slots,
        [&](size_t, size_t slot, size_t begin, size_t end) {
            char* const start = room.get() + slot * kPointsPerPiece * rowRoom;
            char* at = start;
            for (size_t i = begin; i < end; ++i) {
                const model::TablePoint& p = points[i];
                const std::string& cell = cells.at(p.series);
                at = std::copy(cell.begin(), cell.end(), at);
                *at++ = separator;
                if (map) {
                    const RealPoint v = map->values(p.at);
                    at = value(at, static_cast<double>(v.x));
                    *at++ = separator;
                    at = value(at, static_cast<double>(v.y));
                } else {
                    *at++ = separator;
                }
                *at++ = '\r';
                *at++ = '\n';
            }
            sizes[slot] = static_cast<size_t>(at - start);
        },
        [&](size_t, size_t slot) { take(room.get() + slot * kPointsPerPiece * rowRoom, sizes[slot]); });
}

// The digits are those of the value as a double, the same double the CSV
// writes, so the two exports never tell a point apart differently.
char* writeTenDigitsWith(char* out, double v, char separator) {
    char* end = writeTenDigits(out, v);
    if (separator != '.') std::replace(out, end, '.', separator);
    return end;
}

// One cell: a tab or line break in the name would split the row.
std::string tabCell(std::string name) {
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return name;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

template <class Cell>
std::vector<std::string> seriesCells(const model::PointsTable& table, Cell cell) {
    std::vector<std::string> cells;
    cells.reserve(table.series().size());
    for (const model::PointSeries& s : table.series()) cells.push_back(cell(s.name));
    return cells;
}

}  // namespace

std::string axisHeader(const CalibrationAxis& axis) {
    std::string header = platform::ansiToUtf8(axis.axisSymbol);
    if (!axis.axisUnit.empty()) header += " [" + platform::ansiToUtf8(axis.axisUnit) + "]";
    return header;
}

namespace {

// The header, then the rows, in one string: room for the longest rows is
// reserved (memory reserved is not touched until used).
template <class WriteValue>
std::string headedRows(std::string text, const model::PointsTable& table, const CalibrationAxis& xAxis,
                       const CalibrationAxis& yAxis, const std::vector<std::string>& cells, char separator,
                       WriteValue value) {
    text.reserve(text.size() + table.points().size() * rowRoomFor(cells));
    formatRows(table, xAxis, yAxis, cells, separator, value,
               [&](const char* rows, size_t size) { text.append(rows, size); });
    return text;
}

// The clipboard's column names, with "x" and "y" for axes that keep the
// symbol every new axis has: such a chart's file reads as it always did.
std::string csvColumnName(const CalibrationAxis& axis, const char* defaultSymbol, const char* plainName) {
    if (axis.axisUnit.empty() && (axis.axisSymbol.empty() || axis.axisSymbol == defaultSymbol)) return plainName;
    if (!axis.axisSymbol.empty()) return csvField(axisHeader(axis));
    return csvField(plainName + (" [" + platform::ansiToUtf8(axis.axisUnit) + "]"));
}

std::string csvHeader(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    return "series," + csvColumnName(xAxis, "X", "x") + "," + csvColumnName(yAxis, "Y", "y") + "\r\n";
}

char* shortestText(char* at, double v) { return std::to_chars(at, at + kDecimalTextRoom, v).ptr; }

}  // namespace

std::string pointsTabText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          char decimalSeparator) {
    return headedRows("Series\t" + axisHeader(xAxis) + "\t" + axisHeader(yAxis) + "\r\n", table, xAxis, yAxis,
                      seriesCells(table, tabCell), '\t',
                      [=](char* at, double v) { return writeTenDigitsWith(at, v, decimalSeparator); });
}

std::string pointsCsvText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    return headedRows(csvHeader(xAxis, yAxis), table, xAxis, yAxis, seriesCells(table, csvField), ',', shortestText);
}

void writePointsCsvFile(const std::string& fileName, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis) {
    // Each piece goes to the file while the later ones are still formatted.
    saveFileSafely(fileName, [&](ByteSink& sink) {
        const std::string header = csvHeader(xAxis, yAxis);
        sink.write(header.data(), header.size());
        formatRows(table, xAxis, yAxis, seriesCells(table, csvField), ',', shortestText,
                   [&](const char* rows, size_t size) { sink.write(rows, size); });
    });
}

}  // namespace io
