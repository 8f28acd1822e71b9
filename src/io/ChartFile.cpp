#include "io/ChartFile.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "io/AxisKindBlock.h"
#include "io/FontBlock.h"
#include "io/PointsBlock.h"
#include "io/SafeSave.h"
#include "io/TaggedBlocks.h"
#include "model/Calendar.h"
#include "platform/Strings.h"

namespace io {

namespace {

constexpr size_t kRealPointPad = 6;
constexpr size_t kAxisPointPad = 5;

void writeRealPoint(const RealPoint& p, ByteWriter& out) {
    out.extended(p.x);
    out.zeros(kRealPointPad);
    out.extended(p.y);
    out.zeros(kRealPointPad);
}

RealPoint readRealPoint(ByteReader& in) {
    RealPoint p;
    p.x = in.extended();
    in.skip(kRealPointPad);
    p.y = in.extended();
    in.skip(kRealPointPad);
    return p;
}

void writeAxisPoint(const AxisEnd& p, ByteWriter& out) {
    writeRealPoint(p.coordinates, out);
    out.extended(p.value);
    out.boolean(p.isSet);
    out.zeros(kAxisPointPad);
}

void readAxisPoint(AxisEnd& p, ByteReader& in) {
    p.coordinates = readRealPoint(in);
    p.value = in.extended();
    p.isSet = in.boolean();
    in.skip(kAxisPointPad);
}

void writeRect(const platform::Rect& r, ByteWriter& out) {
    out.i32(r.left);
    out.i32(r.top);
    out.i32(r.right);
    out.i32(r.bottom);
}

platform::Rect readRect(ByteReader& in) {
    platform::Rect r;
    r.left = in.i32();
    r.top = in.i32();
    r.right = in.i32();
    r.bottom = in.i32();
    return r;
}

// How far outside the picture a stored position may lie. Any such point
// stays within Int32 paint-box pixels at every zoom and offset the view
// allows ((2^26 + 2^24) x 1.2^15 < 2^31 even for the widest picture), so
// that no redraw can fail on it; the pointer never goes further than a
// window beyond the picture.
constexpr Extended kPositionMargin = 16777216;  // 2^24

// Finite and near enough to the picture for every later computation.
bool isUsablePosition(const RealPoint& p, const ChartPicture& picture) {
    if (!isUsableExtended(p.x) || !isUsableExtended(p.y)) return false;
    return p.x >= -kPositionMargin && p.x <= picture.width() + kPositionMargin && p.y >= -kPositionMargin &&
           p.y <= picture.height() + kPositionMargin;
}

// Two values that are neither less nor greater than each other count as equal.
bool valuesUsable(const CalibrationAxis& axis) {
    const Extended v0 = axis.point[0].value, v1 = axis.point[1].value;
    if (!isUsableExtended(v0) || !isUsableExtended(v1)) return false;
    if (!(v0 < v1) && !(v0 > v1)) return false;
    return !axis.logarithmic || (v0 > 0 && v1 > 0);
}

// Brings an axis read from a file back within the rules the rest of the
// program relies on. True when it had to change anything.
bool repairAxis(CalibrationAxis& axis, bool horizontal, const ChartPicture& picture) {
    bool repaired = false;
    // The orientation belongs to the role, not to the file: a stored one
    // that disagrees would make both axes run the same way.
    axis.horizontalAxis = horizontal;
    for (AxisEnd& end : axis.point) {
        if (!isUsablePosition(end.coordinates, picture)) {
            end.coordinates = {};
            end.isSet = false;
            repaired = true;
        }
    }
    if (!valuesUsable(axis)) {
        axis.undefineAxis();
        // On an undefined axis these give the scale's own end values.
        if (axis.logarithmic)
            static_cast<void>(axis.changeToLogAxis());  // an undefined axis is never refused
        else
            axis.changeToLinAxis();
        repaired = true;
    }
    if (axis.axisDefined &&
        !(axis.point[0].isSet && axis.point[1].isSet && axis.acceptsPosition(1, axis.point[1].coordinates))) {
        axis.undefineAxis();
        repaired = true;
    }
    return repaired;
}

std::string repairChart(ChartDocument& chart) {
    const bool xRepaired = repairAxis(chart.xAxis, true, chart.picture);
    const bool yRepaired = repairAxis(chart.yAxis, false, chart.picture);
    std::string warning;
    if (xRepaired && yRepaired)
        warning = kInvalidAxesWarning;
    else if (xRepaired)
        warning = kInvalidXAxisWarning;
    else if (yRepaired)
        warning = kInvalidYAxisWarning;
    if (!isUsablePosition(chart.markedPoint, chart.picture)) {
        const bool wasMarked = chart.pointMarked;
        chart.markedPoint = {};
        chart.pointMarked = false;
        if (wasMarked) warning += (warning.empty() ? "" : "\n") + std::string(kInvalidMarkedPointWarning);
    }
    return warning;
}

// The points read from the file, without those too far from the picture to
// be drawn or hit (a position bound as an axis end's is); true when any
// was left out.
bool dropFarPoints(model::PointsTable& table, const ChartPicture& picture) {
    const model::PointList& all = table.points();
    const auto near = [&](const model::TablePoint& p) { return isUsablePosition(p.at, picture); };
    if (std::all_of(all.begin(), all.end(), near)) return false;
    model::PointList kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept), near);
    table.assign(table.series(), table.currentSeries(), std::move(kept));
    return true;
}

// A date and time axis keeps moments; the file keeps the spreadsheet day
// numbers they are, which other readers show as plain numbers.
CalibrationAxis storedAxis(const CalibrationAxis& axis, const model::AxisKind& kind) {
    CalibrationAxis stored = axis;
    if (kind.dateTime)
        for (AxisEnd& end : stored.point) end.value = model::dayNumberFromSeconds(end.value);
    return stored;
}

// The stored kind on an axis read as stored: a date and time axis is
// linear, so one also marked logarithmic, or whose two day numbers are one
// moment, stays a number axis.
void takeStoredKind(CalibrationAxis& axis, model::AxisKind& kind) {
    if (!kind.dateTime) return;
    const Extended s0 = model::secondsFromDayNumber(axis.point[0].value);
    const Extended s1 = model::secondsFromDayNumber(axis.point[1].value);
    if (axis.logarithmic || (!(s0 < s1) && !(s0 > s1))) {
        kind = {};
        return;
    }
    axis.point[0].value = s0;
    axis.point[1].value = s1;
}

// A kind of block after the picture (see TaggedBlocks.h): written when the
// document has data for it, read back into the document.
struct ChartBlock {
    const char* tag;
    uint16_t version;
    bool (*present)(const ChartDocument&);
    std::vector<uint8_t> (*encodeBody)(const ChartDocument&);
    // Leaves the document as it was unless it returns true.
    bool (*readBody)(ByteReader& body, ChartDocument&);
    const char* damagedWarning;  // for a block that is there but cannot be read
};

// The blocks, in the order they are written; a new kind is one more row.
const ChartBlock kChartBlocks[] = {
    {kPointsBlockTag, kPointsBlockVersion, [](const ChartDocument& c) { return !c.points.isDefault(); },
     [](const ChartDocument& c) { return encodePointsBody(c.points); },
     [](ByteReader& body, ChartDocument& c) { return readPointsBody(body, c.points); }, kDamagedPointsWarning},
    {kAxisKindBlockTag, kAxisKindBlockVersion, [](const ChartDocument& c) { return !c.axisKinds.isDefault(); },
     [](const ChartDocument& c) { return encodeAxisKindBody(c.axisKinds); },
     [](ByteReader& body, ChartDocument& c) { return readAxisKindBody(body, c.axisKinds); },
     kDamagedAxisKindWarning},
};

void writeChartBlocks(ByteWriter& out, const ChartDocument& chart) {
    for (const ChartBlock& block : kChartBlocks)
        if (block.present(chart)) writeTaggedBlock(out, block.tag, block.version, block.encodeBody(chart));
}

// The known block whose tag the seen bytes begin, if any.
const ChartBlock* knownBlock(const char* tag, size_t seen) {
    for (const ChartBlock& block : kChartBlocks)
        if (tagBegins(tag, seen, block.tag)) return &block;
    return nullptr;
}

// Reads the blocks up to the end or the first bytes that are no block;
// a block of a tag not known here is passed. Returns the warnings for the
// known ones that could not be read, one a line.
std::string readChartBlocks(ByteReader& in, ChartDocument& chart) {
    std::string warnings;
    auto warn = [&](const char* warning) { warnings += (warnings.empty() ? "" : "\n") + std::string(warning); };
    while (!in.atEnd()) {
        char tag[kBlockTagSize];
        const size_t seen = readBlockTag(in, tag);
        const ChartBlock* block = knownBlock(tag, seen);
        if (seen < kBlockTagSize) {
            if (block) warn(block->damagedWarning);
            break;
        }
        if (!block) {
            if (!isBlockTag(tag)) break;
            skipTaggedBody(in);
            continue;
        }
        const BlockStatus status =
            readTaggedBody(in, block->version, [&](ByteReader& body) { return block->readBody(body, chart); });
        if (status == BlockStatus::damaged) warn(block->damagedWarning);
    }
    return warnings;
}

}  // namespace

void writeAnsiChars(ByteWriter& out, const std::string& text) {
    out.count32(text.size());
    out.bytes(text);
}

std::string readAnsiChars(ByteReader& in, int32_t count) {
    if (count <= 0) return {};
    return in.bytes(static_cast<uint64_t>(count));
}

namespace {

// An 8-bit string of which only the first kMaxAxisTextBytes are kept.
std::string readAxisText(ByteReader& in, bool& cut) {
    const int32_t count = in.i32();
    if (count <= 0 || static_cast<uint64_t>(count) <= kMaxAxisTextBytes) return readAnsiChars(in, count);
    std::string text = in.bytes(kMaxAxisTextBytes);
    in.skip(static_cast<uint64_t>(count) - kMaxAxisTextBytes);
    cut = true;
    return text;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string axisTextToAnsi(const std::string& utf8) {
    // Every character takes at least one byte in the code page, so no more
    // than kMaxAxisTextBytes of them can fit.
    std::string text;
    size_t characters = 0;
    for (const char c : utf8) {
        if (!isContinuationByte(c) && ++characters > kMaxAxisTextBytes) break;
        text += c;
    }
    for (;;) {
        std::string ansi = platform::utf8ToAnsi(text);
        if (ansi.size() <= kMaxAxisTextBytes) return ansi;
        // Some character took two bytes in the code page: drop the last one.
        while (!text.empty() && isContinuationByte(text.back())) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
}

void writeAxis(const CalibrationAxis& axis, ByteWriter& out) {
    writeAxisPoint(axis.point[0], out);
    writeAxisPoint(axis.point[1], out);
    out.boolean(axis.logarithmic);
    out.boolean(axis.axisDefined);
    out.boolean(axis.horizontalAxis);
    writeRect(axis.textBounds[0], out);
    writeRect(axis.textBounds[1], out);
    writeAnsiChars(out, axis.axisSymbol);
    writeAnsiChars(out, axis.axisUnit);
}

bool readAxis(CalibrationAxis& axis, ByteReader& in) {
    readAxisPoint(axis.point[0], in);
    readAxisPoint(axis.point[1], in);
    axis.logarithmic = in.boolean();
    axis.axisDefined = in.boolean();
    axis.horizontalAxis = in.boolean();
    axis.textBounds[0] = readRect(in);
    axis.textBounds[1] = readRect(in);
    bool cut = false;
    axis.axisSymbol = readAxisText(in, cut);
    axis.axisUnit = readAxisText(in, cut);
    return cut;
}

void writeBitmap(const ChartPicture& picture, ByteWriter& out) {
    const uint64_t size = encodedBmpSize(picture);
    // Nothing is written that the reader would refuse.
    if (size > INT32_MAX || decodedBitmapBytes(picture.width(), picture.height()) > kMaxBitmapBytes)
        throw std::length_error("The picture is too large to be stored");
    out.i32(static_cast<int32_t>(size));
    writeBmp(picture, out.sink());
}

uint64_t readBitmapSize(ByteReader& in) {
    const int32_t size = in.i32();
    if (size < 0) throw std::runtime_error(kInvalidBitmapMessage);
    return uint64_t(size);
}

void writeChart(ByteSink& sink, const ChartDocument& chart) {
    // The fields before the picture are small: gather them into one write,
    // then write the picture straight from its pixels.
    std::vector<uint8_t> head;
    VectorSink headSink(head);
    ByteWriter headOut(headSink);
    writeAxis(storedAxis(chart.xAxis, chart.axisKinds.x), headOut);
    writeAxis(storedAxis(chart.yAxis, chart.axisKinds.y), headOut);
    writeRealPoint(chart.markedPoint, headOut);
    headOut.boolean(chart.pointMarked);
    headOut.boolean(chart.display.showAxes);
    headOut.boolean(chart.display.transparentValues);
    headOut.boolean(chart.display.liveView);
    headOut.boolean(chart.display.showHelp);
    writeFontBlock(headOut, chart.labelFont);

    ByteWriter out(sink);
    out.write(head.data(), head.size());
    writeBitmap(chart.picture, out);
    writeChartBlocks(out, chart);
}

std::vector<uint8_t> encodeChart(const ChartDocument& chart) {
    std::vector<uint8_t> bytes;
    VectorSink sink(bytes);
    writeChart(sink, chart);
    return bytes;
}

void writeChartFile(const std::string& fileName, const ChartDocument& chart) {
    saveFileSafely(fileName, [&](ByteSink& sink) { writeChart(sink, chart); });
}

LoadedChart readChart(ByteReader& in) {
    LoadedChart loaded;
    ChartDocument& chart = loaded.document;
    const bool xTextCut = readAxis(chart.xAxis, in);
    const bool yTextCut = readAxis(chart.yAxis, in);
    chart.markedPoint = readRealPoint(in);
    chart.pointMarked = in.boolean();
    chart.display.showAxes = in.boolean();
    chart.display.transparentValues = in.boolean();
    chart.display.liveView = in.boolean();
    chart.display.showHelp = in.boolean();
    chart.labelFont = readFontBlock(in);
    const uint64_t pictureSize = readBitmapSize(in);
    chart.picture = readBmp(in, pictureSize);
    loaded.warning = repairChart(chart);
    std::string blockWarnings = readChartBlocks(in, chart);
    takeStoredKind(chart.xAxis, chart.axisKinds.x);
    takeStoredKind(chart.yAxis, chart.axisKinds.y);
    // Points too far out are left out with the same once-only warning as a
    // damaged block.
    if (dropFarPoints(chart.points, chart.picture) && blockWarnings.find(kDamagedPointsWarning) == std::string::npos)
        blockWarnings += (blockWarnings.empty() ? "" : "\n") + std::string(kDamagedPointsWarning);
    if (xTextCut || yTextCut) loaded.warning += (loaded.warning.empty() ? "" : "\n") + std::string(kLongAxisTextWarning);
    if (!blockWarnings.empty()) loaded.warning += (loaded.warning.empty() ? "" : "\n") + blockWarnings;
    return loaded;
}

std::string emptyFileMessage(const std::string& fileName) {
    return "The file \"" + platform::fullPath(fileName) + "\" is empty and cannot be opened.";
}

LoadedChart readChartBytes(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    ByteReader in(source);
    return readChart(in);
}

LoadedChart readChartFile(const std::string& fileName) {
    platform::File file = platform::File::openForReading(fileName);  // its failures name the file
    if (file.size() == 0) throw std::runtime_error(emptyFileMessage(fileName));
    try {
        FileSource source(file);
        ByteReader in(source);
        return readChart(in);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(platform::fullPath(fileName) + "\n" + e.what());
    }
}

}  // namespace io
