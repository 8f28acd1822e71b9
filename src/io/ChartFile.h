#pragma once
// The chart file: both axes, the marked point, four display options, the
// label font and the picture, as one fixed little-endian sequence, then the
// tagged blocks of what the document holds beyond them (none, for a
// document that holds nothing more).
#include <cstdint>
#include <string>
#include <vector>

#include "io/ByteStream.h"
#include "io/ChartPicture.h"
#include "model/ChartDocument.h"
#include "platform/Font.h"

namespace io {

// Everything a chart file holds.
using model::ChartDocument;
using model::startupLabelFont;

struct LoadedChart {
    ChartDocument document;
    // Empty, or the one text to show the user once the chart is shown: what
    // of the file could not be taken as stored (see readChart).
    std::string warning;
};

inline constexpr const char* kInvalidXAxisWarning = "The X axis stored in the file is not valid and was left undefined.";
inline constexpr const char* kInvalidYAxisWarning = "The Y axis stored in the file is not valid and was left undefined.";
inline constexpr const char* kInvalidAxesWarning =
    "The X and Y axes stored in the file are not valid and were left undefined.";
inline constexpr const char* kInvalidMarkedPointWarning =
    "The marked point stored in the file is not valid and was removed.";
inline constexpr const char* kLongAxisTextWarning =
    "A symbol or unit stored in the file is longer than 255 characters and was shortened.";

// The most bytes an axis symbol or unit holds: a label beside a point, of
// which 255 characters already span a Full HD screen at the default size;
// the form library's short strings hold the same.
inline constexpr size_t kMaxAxisTextBytes = 255;

// A symbol or unit the user typed, in the system's ANSI code page as the
// file keeps it, cut after the last whole character that fits
// kMaxAxisTextBytes.
std::string axisTextToAnsi(const std::string& utf8);

// The parts of the file.
void writeAnsiChars(ByteWriter& out, const std::string& text);  // the count, then the bytes
std::string readAnsiChars(ByteReader& in, int32_t count);       // count <= 0: empty, nothing read
void writeAxis(const CalibrationAxis& axis, ByteWriter& out);
// Every field as stored, except that a symbol or unit keeps only its first
// kMaxAxisTextBytes (the rest is skipped); true when one was cut so.
bool readAxis(CalibrationAxis& axis, ByteReader& in);
void writeBitmap(const ChartPicture& picture, ByteWriter& out);
uint64_t readBitmapSize(ByteReader& in);  // the Int32 in front of the picture's bytes

// The whole file. writeChartFile replaces fileName only once the new file is
// complete; on failure the old file is untouched (see saveFileSafely).
void writeChart(ByteSink& sink, const ChartDocument& chart);
std::vector<uint8_t> encodeChart(const ChartDocument& chart);
void writeChartFile(const std::string& fileName, const ChartDocument& chart);

// Reads a fresh document; a failure throws and leaves the caller's chart as
// it was. After the picture come the tagged blocks (TaggedBlocks.h): a
// known one is read (the points, PointsBlock.h; the axis kinds,
// AxisKindBlock.h), one of another tag passed,
// and a damaged one leaves its data out, as a point more than 2^24 pixels
// outside the picture is left out (the others stay); bytes that are no block
// are ignored. An axis that breaks the axis rules (ends unset or coinciding,
// direction, equal values, a value of 0 or below on a logarithmic scale,
// numbers that are not finite, an end more than 2^24 pixels outside the
// picture) is left undefined, with its values reset to its scale's defaults
// when they are the fault; each axis keeps the orientation of its role
// whatever its record says; a marked point that is not finite or that far
// outside the picture is removed; a symbol or unit is cut as readAxis does.
// warning then says so. A date and time axis's values are stored as day
// numbers and read back as moments; a date kind on a logarithmic axis, or
// on one whose two day numbers are one moment, is dropped.
LoadedChart readChart(ByteReader& in);
LoadedChart readChartBytes(const uint8_t* data, size_t size);
// A failure after the file opened ("Stream read error", the font block's
// and the picture's messages) names the file on a line above its message;
// an empty file is emptyFileMessage, not a damaged chart.
LoadedChart readChartFile(const std::string& fileName);
// "The file "<full path>" is empty and cannot be opened."
std::string emptyFileMessage(const std::string& fileName);

}  // namespace io
