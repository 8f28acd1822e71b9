#include "io/PointsExport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "io/DecimalText.h"
#include "io/SafeSave.h"
#include "io/TextCells.h"
#include "model/valueMapping.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Room for a row but its series cell: two values, three separators.
constexpr size_t kValuesRoom = 2 * kDecimalTextRoom + 4;
// Rows formatted into one buffer before it is handed on: a buffer that
// stays in the cache, used again for every piece, and few calls to take.
constexpr size_t kPointsPerPiece = 512;

// The most a row can take: the widest series cell, two values, three
// separators.
size_t rowRoomFor(const std::vector<std::string>& cells) {
    size_t widestCell = 0;
    for (const std::string& cell : cells) widestCell = std::max(widestCell, cell.size());
    return widestCell + kValuesRoom;
}

// A value as the double the exports write; an empty cell where it cannot
// be computed.
template <class WriteValue>
char* valueCell(char* at, const std::optional<Extended>& v, const ValueCells& cells, WriteValue value) {
    return v ? value(at, static_cast<double>(*v), cells) : at;
}

// The table's rows as text, formatted in pieces and handed to
// take(const char* text, size_t size) in order. cells holds each series'
// first cell as it is written; value(position, the value as a double, its
// axis's ValueCells) writes one value and returns the end. The mapping is
// worked out once for all points; while the axes cannot give values, a row
// has empty value cells, and so has a value that cannot be computed.
template <class WriteValue, class TakeText>
void formatRows(const model::PointsTable& table, const CalibrationAxis& x, const CalibrationAxis& y,
                const std::vector<std::string>& cells, const AxisCells& valueCells, char separator, WriteValue value,
                TakeText take) {
    const model::PointList& points = table.points();
    if (points.empty()) return;
    std::optional<ValueMapper> map;
    if (bothAxesDefined(x, y)) map.emplace(x, y);
    // Room for a piece's rows at their longest: what the rows leave unused
    // is never touched.
    const std::unique_ptr<char[]> room(new char[std::min(points.size(), kPointsPerPiece) * rowRoomFor(cells)]);
    for (size_t begin = 0; begin < points.size(); begin += kPointsPerPiece) {
        const size_t end = std::min(points.size(), begin + kPointsPerPiece);
        char* at = room.get();
        for (size_t i = begin; i < end; ++i) {
            const model::TablePoint& p = points[i];
            const std::string& cell = cells.at(p.series);
            at = std::copy(cell.begin(), cell.end(), at);
            *at++ = separator;
            if (map) {
                const ValueMapper::PartialValues v = map->valuesWhereComputable(p.at);
                at = valueCell(at, v.x, valueCells.x, value);
                *at++ = separator;
                at = valueCell(at, v.y, valueCells.y, value);
            } else {
                *at++ = separator;
            }
            *at++ = '\r';
            *at++ = '\n';
        }
        take(room.get(), static_cast<size_t>(at - room.get()));
    }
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
                       const CalibrationAxis& yAxis, const std::vector<std::string>& cells,
                       const AxisCells& valueCells, char separator, WriteValue value) {
    text.reserve(text.size() + table.points().size() * rowRoomFor(cells));
    formatRows(table, xAxis, yAxis, cells, valueCells, separator, value,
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

}  // namespace

std::string pointsTabText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          char decimalSeparator, const AxisCells& valueCells) {
    // The digits are those of the value as a double, the same double the
    // CSV writes, so the two exports never tell a point apart differently.
    return headedRows("Series\t" + tabCell(axisHeader(xAxis)) + "\t" + tabCell(axisHeader(yAxis)) + "\r\n", table, xAxis, yAxis,
                      seriesCells(table, tabCell), valueCells, '\t',
                      [=](char* at, double v, const ValueCells& c) {
                          return writeTabValue(at, v, c, decimalSeparator);
                      });
}

std::string pointsCsvText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          const AxisCells& valueCells) {
    return headedRows(csvHeader(xAxis, yAxis), table, xAxis, yAxis, seriesCells(table, csvField), valueCells, ',', writeCsvValue);
}

void writePointsCsvFile(const std::string& fileName, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis, const AxisCells& valueCells) {
    saveFileSafely(fileName, [&](ByteSink& sink) {
        const std::string header = csvHeader(xAxis, yAxis);
        sink.write(header.data(), header.size());
        formatRows(table, xAxis, yAxis, seriesCells(table, csvField), valueCells, ',', writeCsvValue,
                   [&](const char* rows, size_t size) { sink.write(rows, size); });
    });
}

}  // namespace io
