#include "io/PointsExport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "io/DecimalText.h"
#include "io/ParallelChunks.h"
#include "io/SafeSave.h"
#include "model/valueMapping.h"
#include "platform/Strings.h"

namespace io {

namespace {

// Room for a row but its series cell: two values, three separators.
constexpr size_t kValuesRoom = 2 * kDecimalTextRoom + 4;
// A thread formats no fewer points than this.
constexpr size_t kPointsPerThread = 8192;

// A piece of the text, in memory that nothing filled before the rows.
struct TextPart {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

// The table's rows as text, formatted in chunks in parallel: one part per
// chunk, in order. cells holds each series' first cell as it is written;
// value writes one value (as a double) at a position and returns the end.
// The mapping is worked out once for all points; while the axes cannot give
// values, a row has empty value cells.
template <class WriteValue>
std::vector<TextPart> formatRows(const model::PointsTable& table, const CalibrationAxis& x, const CalibrationAxis& y,
                                 const std::vector<std::string>& cells, char separator, WriteValue value) {
    const std::vector<model::TablePoint>& points = table.points();
    if (points.empty()) return {};
    std::optional<ValueMapper> map;
    if (bothAxesDefined(x, y)) map.emplace(x, y);
    size_t widestCell = 0;
    for (const std::string& cell : cells) widestCell = std::max(widestCell, cell.size());
    const size_t rowRoom = widestCell + kValuesRoom;

    const size_t chunks = chunkCountFor(points.size(), kPointsPerThread);
    std::vector<TextPart> parts(chunks);
    inParallelChunks(points.size(), chunks, [&](size_t chunk, size_t begin, size_t end) {
        TextPart& part = parts[chunk];
        part.bytes.reset(new char[(end - begin) * rowRoom]);
        char* at = part.bytes.get();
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
        part.size = static_cast<size_t>(at - part.bytes.get());
    });
    return parts;
}

std::string joined(std::string head, const std::vector<TextPart>& parts) {
    size_t total = head.size();
    for (const TextPart& part : parts) total += part.size;
    head.reserve(total);
    for (const TextPart& part : parts) head.append(part.bytes.get(), part.size);
    return head;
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

std::string pointsTabText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          char decimalSeparator) {
    return joined("Series\t" + axisHeader(xAxis) + "\t" + axisHeader(yAxis) + "\r\n",
                  formatRows(table, xAxis, yAxis, seriesCells(table, tabCell), '\t',
                             [=](char* at, double v) { return writeTenDigitsWith(at, v, decimalSeparator); }));
}

namespace {

constexpr const char* kCsvHeader = "series,x,y\r\n";

std::vector<TextPart> csvRows(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    return formatRows(table, xAxis, yAxis, seriesCells(table, csvField), ',',
                      [](char* at, double v) { return std::to_chars(at, at + kDecimalTextRoom, v).ptr; });
}

}  // namespace

std::string pointsCsvText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis) {
    return joined(kCsvHeader, csvRows(table, xAxis, yAxis));
}

void writePointsCsvFile(const std::string& fileName, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis) {
    // The parts go to the file as they are, in one gathered write.
    const std::vector<TextPart> rows = csvRows(table, xAxis, yAxis);
    std::vector<platform::WritePart> parts{{kCsvHeader, std::strlen(kCsvHeader)}};
    for (const TextPart& row : rows) parts.push_back({row.bytes.get(), row.size});
    saveFileSafely(fileName, [&](ByteSink& sink) { sink.writeGathered(parts.data(), parts.size()); });
}

}  // namespace io
