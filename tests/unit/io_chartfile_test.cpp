/*
 * Builds charts in memory, passes them through the chart file's writer and reader, and checks the
 * bytes, the values that come back, and the warnings or error messages. Two builders supply the
 * charts: one leaves nearly everything at its default, so byte offsets are known, and the other
 * sets values that must survive the trip. Many tests patch the encoded bytes or damage the chart
 * before encoding, then load the result. Others go through real files in a temporary folder, with
 * locked or read-only targets, and look at what is left there. The last ones move many rows or
 * small parts in one scattered read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "io/ChartFile.h"
#include "io/FontBlock.h"
#include "io/LaterRemoval.h"
#include "io/SafeSave.h"
#include "platform/File.h"
#include "unit/io_testing.h"

namespace {

using iotest::Bytes;
using iotest::tahoma12;

// Both coordinates enter each pixel, so a picture that comes back upside down, shifted or with
// swapped rows differs from the original. The unsigned multiplication wraps modulo 2^32 and
// spreads small differences over all four bytes.
platform::Bitmap pattern(int w, int h) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = uint32_t(x * 7 + y * 131) * 2654435761u;  // fourth byte too
    return b;
}

// Only the label font and the picture are set. With the one-byte symbols "X" and "Y" and empty
// units, the fixed offsets used in the tests hold for it: 131 for the X symbol's count, 317 for
// the font block, 437 for the picture's length and 441 for the BMP.
io::ChartDocument defaultChart(int w, int h) {
    io::ChartDocument chart;
    chart.labelFont = tahoma12();
    chart.picture = io::ChartPicture::fromCapture(pattern(w, h));
    return chart;
}

// A chart with every field away from its default.
io::ChartDocument busyChart() {
    // The small picture matters later: the limits on far positions are counted from its 5 by 3
    // pixels.
    io::ChartDocument chart = defaultChart(5, 3);
    CalibrationAxis& x = chart.xAxis;
    // Both values are positive and differ, which a logarithmic axis needs to load without a
    // warning. The ends lie 290.25 pixels apart across and 10.25 down, so the axis counts as
    // horizontal.
    x.point[0] = {{10.5L, 200.25L}, 1, true};
    x.point[1] = {{300.75L, 190}, 1000, true};
    x.logarithmic = true;
    x.axisDefined = true;
    // The negative numbers and 70000 need signed fields of more than 16 bits.
    x.textBounds = {platform::Rect{1, 2, 3, 4}, platform::Rect{-5, 6, 70000, -8}};
    x.axisSymbol = "T\xB0";  // 8-bit text as stored
    // The escape ends before the s, which is no hexadecimal digit, so the unit is two bytes long.
    x.axisUnit = "\xB5s";
    CalibrationAxis& y = chart.yAxis;
    y.point[0] = {{20, 400}, -2.5L, true};
    // 1e-30 has no exact binary form, so it compares equal only if the full extended precision is
    // stored and not a double.
    y.point[1] = {{25, 10}, 1e-30L, true};
    y.axisDefined = true;
    y.axisUnit = "mm";
    chart.markedPoint = {123.125L, -4.5L};
    chart.pointMarked = true;
    chart.display.showAxes = false;
    chart.display.transparentValues = true;
    chart.display.liveView = true;
    chart.display.showHelp = false;
    chart.labelFont.Style = platform::fontStyle::bold;
    chart.labelFont.Color = 0x00102030;
    return chart;
}

// Compares with EXPECT so that one run shows every differing field. The comparison is exact,
// without a tolerance, because a value must come back bit for bit.
void expectSameAxis(const CalibrationAxis& a, const CalibrationAxis& b) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.point[i].coordinates.x, b.point[i].coordinates.x);
        EXPECT_EQ(a.point[i].coordinates.y, b.point[i].coordinates.y);
        EXPECT_EQ(a.point[i].value, b.point[i].value);
        EXPECT_EQ(a.point[i].isSet, b.point[i].isSet);
        EXPECT_EQ(a.textBounds[i], b.textBounds[i]);
    }
    EXPECT_EQ(a.logarithmic, b.logarithmic);
    EXPECT_EQ(a.axisDefined, b.axisDefined);
    EXPECT_EQ(a.horizontalAxis, b.horizontalAxis);
    EXPECT_EQ(a.axisSymbol, b.axisSymbol);
    EXPECT_EQ(a.axisUnit, b.axisUnit);
}

// Sizes are compared first, since memcmp reads as many bytes from b as a's size asks for. All four
// bytes of a pixel count, the fourth included.
bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           (a.empty() || std::memcmp(a.pixels(), b.pixels(), size_t(a.width()) * a.height() * 4) == 0);
}

// Gives the message as text, so a file that unexpectedly loads fails the caller's comparison with
// "(no error)" instead of passing silently.
std::string loadError(const std::vector<uint8_t>& bytes) {
    try {
        io::readChartBytes(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Takes the first ten bytes, which hold the x87 number; the rest of an Extended is padding with no
// defined contents and must not be compared.
std::vector<uint8_t> tenBytes(Extended v) {
    std::vector<uint8_t> b(10);
    std::memcpy(b.data(), &v, 10);
    return b;
}

class ChartFileTest : public iotest::IoTest {
protected:
    // GoogleTest builds a new fixture for each test, so the entries a test lists are its own files
    // only.
    iotest::TempFolder folder;
};

TEST_F(ChartFileTest, DefaultChartWithFullHdCaptureHasTheDocumentedLayout) {
    const io::ChartDocument chart = defaultChart(1920, 1080);
    const std::string path = folder.file("default.chart");
    io::writeChartFile(path, chart);
    const std::vector<uint8_t> file = iotest::readBytes(path);
    // The sum is 280 for the two axis records, 32 for the marked point, 5 Booleans, 120 for the
    // font, 4 for the length, 54 for the BMP headers and 1920 * 1080 * 4 for the pixels. It is an
    // ASSERT because the checks below index into the file.
    ASSERT_EQ(file.size(), 8294895u);

    // Copies the bytes out because fields such as the one at 131 are not aligned for an int32_t.
    auto i32At = [&](size_t at) { int32_t v; std::memcpy(&v, &file[at], 4); return v; };
    // X axis record: end 1's value 1, horizontalAxis 1, symbol "X", empty unit.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 80, file.begin() + 90),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    EXPECT_EQ(file[98], 1);
    EXPECT_EQ(i32At(131), 1);
    EXPECT_EQ(file[135], 'X');
    EXPECT_EQ(i32At(136), 0);
    // Y axis record right behind it, horizontalAxis 0, symbol "Y".
    EXPECT_EQ(file[140 + 98], 0);
    EXPECT_EQ(file[140 + 135], 'Y');
    // Marked point at 280 (zeros), the Booleans at 312..316.
    EXPECT_TRUE(std::all_of(file.begin() + 280, file.begin() + 312, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 312, file.begin() + 317), (std::vector<uint8_t>{0, 1, 0, 1, 1}));
    // The font block of the label font, then L and the BMP.
    const std::vector<uint8_t> font = io::encodeFontBlock(tahoma12());
    // The font block starts at 317, so its 120 bytes put the picture's length at 437 and the BMP
    // at 441.
    ASSERT_EQ(font.size(), 120u);
    EXPECT_TRUE(std::equal(font.begin(), font.end(), file.begin() + 317));
    EXPECT_EQ(i32At(437), 8294454);
    EXPECT_EQ(file[441], 'B');
    EXPECT_EQ(file[442], 'M');
    // The BMP's own size field repeats the length before it: 54 header bytes and 8294400 of
    // pixels. The fields after it are the offset of the pixels, the width and the height.
    EXPECT_EQ(i32At(443), 8294454);
    EXPECT_EQ(i32At(451), 54);
    EXPECT_EQ(i32At(459), 1920);
    EXPECT_EQ(i32At(463), 1080);
    EXPECT_EQ(uint32_t(i32At(441 + 54)), chart.picture.bitmap.at(0, 1079));  // bottom row first

    // The same chart saved again is the same file.
    const std::string again = folder.file("again.chart");
    // Anything in the file that varied from save to save, such as unset padding, could show as a
    // difference here.
    io::writeChartFile(again, chart);
    EXPECT_EQ(iotest::readBytes(again), file);
}

TEST_F(ChartFileTest, EveryFieldComesBackAndSavesIdentically) {
    const io::ChartDocument chart = busyChart();
    const std::string path = folder.file("busy.chart");
    io::writeChartFile(path, chart);

    const io::LoadedChart loaded = io::readChartFile(path);
    EXPECT_EQ(loaded.warning, "");
    const io::ChartDocument& back = loaded.document;
    expectSameAxis(back.xAxis, chart.xAxis);
    expectSameAxis(back.yAxis, chart.yAxis);
    EXPECT_EQ(back.markedPoint.x, chart.markedPoint.x);
    EXPECT_EQ(back.markedPoint.y, chart.markedPoint.y);
    EXPECT_EQ(back.pointMarked, true);
    EXPECT_EQ(back.display.showAxes, false);
    EXPECT_EQ(back.display.transparentValues, true);
    EXPECT_EQ(back.display.liveView, true);
    EXPECT_EQ(back.display.showHelp, false);
    EXPECT_EQ(back.labelFont, chart.labelFont);
    EXPECT_TRUE(samePixels(back.picture.bitmap, chart.picture.bitmap));

    const std::string again = folder.file("again.chart");
    io::writeChartFile(again, back);
    // Comparing the second save with the first also covers stored bytes that the field checks
    // above do not look at.
    EXPECT_EQ(iotest::readBytes(again), iotest::readBytes(path));
}

TEST_F(ChartFileTest, ExtendedValuesAreTheTenX87Bytes) {
    EXPECT_EQ(tenBytes(1), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    io::ChartDocument chart = defaultChart(1, 1);
    chart.xAxis.point[0].value = 10;
    const std::vector<uint8_t> bytes = io::encodeChart(chart);
    // The value of X end 0 lies at 32, behind two 16-byte coordinates. Ten is 1.25 * 2^3: the
    // exponent is 16383 + 3 = 0x4002, and the mantissa's top byte is 0xA0, both stored low byte
    // first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 42),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}));
}

TEST_F(ChartFileTest, PicturesOfOtherDepthsAreWrittenBackAsRead) {
    // An 8-bit, two-colour 3 × 1 BMP with a resolution of its own.
    Bytes bmp;
    // The pixels begin at 62: 14 bytes of file header, 40 of info header and two palette entries
    // of 4 bytes. The row of three one-byte pixels is padded to 4.
    bmp.str("BM").u32(54 + 8 + 4).u32(0).u32(62);
    bmp.u32(40).i32(3).i32(1).u16(1).u16(8).u32(0).u32(4).i32(3780).i32(3780).u32(2).u32(2);
    // Palette entry 0 is red and entry 1 is blue; the pixels are 1, 0, 1 and a padding byte. So
    // the first pixel reads as 0x0000FF and the second as 0xFF0000.
    bmp.u32(0x00FF0000).u32(0x000000FF).u8(1).u8(0).u8(1).u8(0);
    io::ChartDocument chart = defaultChart(1, 1);
    chart.picture = io::decodeBmp(bmp.v.data(), bmp.v.size());
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.document.picture.bitmap.at(0, 0), 0x0000FFu);
    EXPECT_EQ(loaded.document.picture.bitmap.at(1, 0), 0xFF0000u);
    EXPECT_EQ(io::encodeChart(loaded.document), file);
    // The bitmap alone could not give back the palette, the depth and the resolution, so the
    // picture has to carry them from decoding to encoding.
    EXPECT_EQ(io::encodeBmp(loaded.document.picture), bmp.v);
}

TEST_F(ChartFileTest, StringCountsOfZeroOrBelowReadEmpty) {
    std::vector<uint8_t> file = io::encodeChart(defaultChart(2, 2));
    // The X symbol "X" becomes count -5 and no bytes; the unit count 0 follows.
    file.erase(file.begin() + 131, file.begin() + 136);
    Bytes minusFive;
    minusFive.i32(-5);
    file.insert(file.begin() + 131, minusFive.v.begin(), minusFive.v.end());
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.document.xAxis.axisSymbol, "");
    EXPECT_EQ(loaded.document.yAxis.axisSymbol, "Y");
    EXPECT_EQ(loaded.document.picture.width(), 2);
}

TEST_F(ChartFileTest, SymbolsAndUnitsKeepTheirFirst255Bytes) {
    struct Case {
        size_t symbolBytes, unitBytes;
        bool cut;
    };
    // The limit itself, one byte past it, and a unit of a megabyte. The warning arises on loading,
    // from the bytes alone, so the writer has to store the overlong text; the reader then has to
    // step over the part it drops.
    for (const Case& c : {Case{255, 0, false}, Case{256, 3, true}, Case{2, 1 << 20, true}}) {
        SCOPED_TRACE(c.symbolBytes + c.unitBytes);
        io::ChartDocument chart = defaultChart(2, 1);
        chart.yAxis.axisSymbol = std::string(c.symbolBytes, 's');
        chart.yAxis.axisUnit = std::string(c.unitBytes, 'u');
        const std::vector<uint8_t> file = io::encodeChart(chart);
        const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
        EXPECT_EQ(loaded.document.yAxis.axisSymbol, std::string(std::min<size_t>(c.symbolBytes, 255), 's'));
        EXPECT_EQ(loaded.document.yAxis.axisUnit, std::string(std::min<size_t>(c.unitBytes, 255), 'u'));
        EXPECT_EQ(loaded.warning, c.cut ? io::kLongAxisTextWarning : "");
        EXPECT_EQ(loaded.document.picture.width(), 2) << "the rest of the file read in step";
    }
}

TEST_F(ChartFileTest, EmptyPictureAndTrailingBytes) {
    io::ChartDocument chart = defaultChart(1, 1);
    chart.picture = {};
    std::vector<uint8_t> file = io::encodeChart(chart);
    // An empty picture is stored as the four-byte length alone, with no BMP headers.
    ASSERT_EQ(file.size(), 317u + 120 + 4);
    file.insert(file.end(), {1, 2, 3, 'B', 'M'});  // after the picture: ignored
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_TRUE(loaded.document.picture.empty());
    EXPECT_EQ(loaded.document.labelFont, tahoma12());

    std::vector<uint8_t> withPicture = io::encodeChart(defaultChart(2, 1));
    // A byte after a real picture is ignored too, since the stored length decides where the BMP
    // ends.
    withPicture.push_back(0xEE);
    EXPECT_EQ(io::readChartBytes(withPicture.data(), withPicture.size()).document.picture.width(), 2);
}

TEST_F(ChartFileTest, TruncationAnywhereOutsideTheFontBlockIsAStreamReadError) {
    const std::vector<uint8_t> file = io::encodeChart(defaultChart(3, 2));
    const size_t fontStart = 317, fontEnd = 437;
    // Tries every proper prefix, the empty one included. A length of 317 means no font byte is
    // present and 437 means the font is whole but the picture's length is missing, hence the
    // half-open range.
    for (size_t n = 0; n < file.size(); ++n) {
        const std::string message = loadError(std::vector<uint8_t>(file.begin(), file.begin() + n));
        // Inside the font block the message may have text in front of the common ending, so only
        // the ending is compared there.
        if (n >= fontStart && n < fontEnd)
            EXPECT_TRUE(message.ends_with("Stream read error")) << n << ": " << message;
        else
            EXPECT_EQ(message, "Stream read error") << n;
    }
    // The same through a file, which the message then names on a line of its own.
    const std::string path = folder.file("cut.chart");
    iotest::writeBytes(path, std::vector<uint8_t>(file.begin(), file.end() - 1));
    // The exception is thrown on after its text is checked; otherwise EXPECT_THROW would see none.
    // A load that succeeds fails here as well.
    EXPECT_THROW(
        try { io::readChartFile(path); } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), platform::fullPath(path) + "\nStream read error");
            throw;
        },
        std::exception);
}

TEST_F(ChartFileTest, LoadFailuresNameTheFileAboveTheirMessage) {
    std::vector<uint8_t> badFont = io::encodeChart(defaultChart(2, 2));
    badFont[317 + 3] = '1';
    std::vector<uint8_t> notBm = io::encodeChart(defaultChart(2, 2));
    notBm[441] = 'X';
    // The literals decay to const char*, which gives both pairs one type, as the braced list
    // needs.
    for (const auto& [bytes, message] : {std::pair{badFont, "Invalid stream format"},
                                         std::pair{notBm, "Bitmap image is not valid"}}) {
        const std::string path = folder.file("bad.chart");
        iotest::writeBytes(path, bytes);
        try {
            io::readChartFile(path);
            // Records the failure without throwing or returning, so the second file is still
            // tried.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), platform::fullPath(path) + "\n" + message);
        }
    }
}

TEST_F(ChartFileTest, CountsBeyondInt32AreRefusedNotWrapped) {
    std::vector<uint8_t> bytes;
    io::VectorSink sink(bytes);
    io::ByteWriter out(sink);
    out.count32(INT32_MAX);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}));
    // The first count would become negative in 32 bits and the second would become 0, which would
    // read as an empty string. Both must throw before writing, so the sink keeps its four bytes.
    for (const uint64_t count : {uint64_t(INT32_MAX) + 1, uint64_t(1) << 32}) EXPECT_THROW(out.count32(count), std::length_error);
    EXPECT_EQ(bytes.size(), 4u);
}

TEST_F(ChartFileTest, MalformedFilesGiveTheirMessages) {
    const std::vector<uint8_t> good = io::encodeChart(defaultChart(2, 2));
    // Patches a fresh copy each time, so no case inherits the damage of another.
    auto withInt32 = [&](size_t at, int32_t v) {
        std::vector<uint8_t> f = good;
        std::memcpy(&f[at], &v, 4);
        return f;
    };
    std::vector<uint8_t> notBm = good;
    notBm[441] = 'X';
    std::vector<uint8_t> badPlanes = good;
    // Byte 26 of a BMP is the low byte of the number of planes, which the format fixes at 1.
    badPlanes[441 + 26] = 3;
    std::vector<uint8_t> badFont = good;
    badFont[317 + 3] = '1';
    std::vector<uint8_t> hugeString = withInt32(131, 0x7FFFFFFF);

    // A negative length is refused as a bad picture, while a huge positive one is a matter of the
    // bytes running out. The huge string count at the end fails in the same way.
    EXPECT_EQ(loadError(withInt32(437, -1)), "Bitmap image is not valid");
    EXPECT_EQ(loadError(withInt32(437, 0x7FFFFFFF)), "Stream read error");  // nothing allocated for it
    EXPECT_EQ(loadError(notBm), "Bitmap image is not valid");
    EXPECT_EQ(loadError(badPlanes), "Bitmap image is not valid");
    EXPECT_EQ(loadError(badFont), "Invalid stream format");
    EXPECT_EQ(loadError(hugeString), "Stream read error");
}

TEST_F(ChartFileTest, FilesThatCannotBeOpened) {
    const std::string missing = folder.file("missing.chart");
    try {
        io::readChartFile(missing);
        FAIL();
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + platform::fullPath(missing) + "\". The system cannot find the file specified.");
    }
    const std::string held = folder.file("held.chart");
    io::writeChartFile(held, defaultChart(1, 1));
    // Stands in for another process holding the file. The set holds full paths, so the name is
    // resolved before it is added.
    headless::desktop().lockedPaths.insert(platform::fullPath(held));
    try {
        io::readChartFile(held);
        FAIL();
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + platform::fullPath(held) +
                                             "\". The process cannot access the file because it is being used by "
                                             "another process.");
    }
}

TEST_F(ChartFileTest, FailedSaveNamesTheTargetAndLeavesTheOldFileWhole) {
    const std::string path = folder.file("kept.chart");
    io::writeChartFile(path, busyChart());
    const std::vector<uint8_t> before = iotest::readBytes(path);

    // The lock is put on after the first save, so an old file exists that the failing save could
    // harm.
    headless::desktop().lockedPaths.insert(platform::fullPath(path));
    try {
        io::writeChartFile(path, defaultChart(4, 4));
        FAIL();
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + platform::fullPath(path) +
                                             "\". The process cannot access the file because it is being used by "
                                             "another process.");
    }
    headless::desktop().lockedPaths.clear();
    EXPECT_EQ(iotest::readBytes(path), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.chart"});  // no temporary file left

    // Here the folder is missing and not just the file, so the system's text speaks of the path.
    // The message names the target the caller asked for, not a temporary name.
    const std::string nowhere = folder.file("no such folder/x.chart");
    try {
        io::writeChartFile(nowhere, busyChart());
        FAIL();
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + platform::fullPath(nowhere) + "\". The system cannot find the path specified.");
    }
}

TEST_F(ChartFileTest, AReadOnlyTargetIsRefusedAndKept) {
    namespace fs = std::filesystem;
    const std::string path = folder.file("read-only.chart");
    io::writeChartFile(path, busyChart());
    const std::vector<uint8_t> before = iotest::readBytes(path);
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // On POSIX systems replacing a file by renaming needs write permission on the folder, not on
    // the file. The save therefore has to check the target itself, or it would replace a read-only
    // file.
    fs::permissions(path, write, fs::perm_options::remove);
    try {
        io::writeChartFile(path, defaultChart(4, 4));
        // FAIL would leave the test at once and skip giving the write permission back below.
        ADD_FAILURE() << "replaced";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + platform::fullPath(path) + "\". Access is denied.");
    }
    EXPECT_EQ(iotest::readBytes(path), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"read-only.chart"});
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    // The same save succeeds once the permission is back, so the refusal came from the permission
    // and nothing else.
    io::writeChartFile(path, defaultChart(4, 4));
    EXPECT_NE(iotest::readBytes(path), before);
}

TEST_F(ChartFileTest, FailureWhileWritingRemovesTheTemporaryFile) {
    const std::string path = folder.file("kept.chart");
    io::writeChartFile(path, busyChart());
    const std::vector<uint8_t> before = iotest::readBytes(path);
    // Whatever stops the writing midway.
    struct Boom {};
    // Boom does not derive from std::exception, so the cleanup has to work for any exception type,
    // and the exception must reach the caller unchanged.
    EXPECT_THROW(io::saveFileSafely(path, [](io::ByteSink& sink) {
        sink.write("partial", 7);
        throw Boom{};
    }), Boom);
    EXPECT_EQ(iotest::readBytes(path), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.chart"});
}

// A large old file keeps a second name while the new one takes its place.
TEST_F(ChartFileTest, ALargeOldFileIsReplacedOrKeptWithNothingLeftBeside) {
    const std::string path = folder.file("large.chart");
    // The pixels alone take 1024 * 512 * 4 = 2097152 bytes, and the headers push the file just
    // over 2 MiB.
    io::writeChartFile(path, defaultChart(1024, 512));  // 2 MiB of pixels
    const std::vector<uint8_t> before = iotest::readBytes(path);
    ASSERT_GT(before.size(), size_t{2} << 20);

    headless::desktop().lockedPaths.insert(platform::fullPath(path));
    EXPECT_THROW(io::writeChartFile(path, busyChart()), platform::FileError);
    headless::desktop().lockedPaths.clear();
    EXPECT_EQ(iotest::readBytes(path), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"large.chart"}) << "the second name outlived a failed save";

    io::writeChartFile(path, busyChart());
    // The old file's second name may be removed only after the save has returned, so listing the
    // folder without waiting would depend on timing.
    io::waitForLaterRemovals();
    EXPECT_EQ(io::readChartFile(path).document.picture.bitmap.width(), 5);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"large.chart"}) << "the old file's second name was left";
}

TEST_F(ChartFileTest, AxesBreakingTheAxisRulesAreLeftUndefined) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures. That is why the NaN is
        // reached through the static sNan, which needs no capture.
        void (*damage)(io::ChartDocument&);
        const char* warning;
    };
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    static Extended sNan;
    sNan = nan;
    // Each entry breaks a valid busyChart. The limit cases sit just outside: -16777217 is one
    // pixel more than 2^24 above row 0.
    const std::vector<Case> cases = {
        {"zero length", [](io::ChartDocument& c) { c.xAxis.point[1].coordinates = c.xAxis.point[0].coordinates; },
         io::kInvalidXAxisWarning},
        {"more vertical than horizontal", [](io::ChartDocument& c) { c.xAxis.point[1].coordinates = {12, 500}; },
         io::kInvalidXAxisWarning},
        {"equal values", [](io::ChartDocument& c) { c.yAxis.point[1].value = c.yAxis.point[0].value; },
         io::kInvalidYAxisWarning},
        {"log value not positive", [](io::ChartDocument& c) { c.xAxis.point[0].value = 0; }, io::kInvalidXAxisWarning},
        {"end not set", [](io::ChartDocument& c) { c.yAxis.point[1].isSet = false; }, io::kInvalidYAxisWarning},
        {"not a number", [](io::ChartDocument& c) { c.yAxis.point[0].coordinates.x = sNan; }, io::kInvalidYAxisWarning},
        {"parallel: X stored as vertical and drawn so",
         [](io::ChartDocument& c) {
             // From (10.5, 200.25) to (20, 10) the line runs 9.5 across and 190.25 down. It fits
             // the stored flag, but the record is the X axis's and must be horizontal.
             c.xAxis.horizontalAxis = false;
             c.xAxis.point[1].coordinates = {20, 10};
         },
         io::kInvalidXAxisWarning},
        {"end 2^31 pixels away: finite, yet no paint-box pixel",
         [](io::ChartDocument& c) { c.xAxis.point[1].coordinates = {2147483648.0L, 190}; }, io::kInvalidXAxisWarning},
        {"end just beyond 2^24 pixels above the picture",
         [](io::ChartDocument& c) { c.yAxis.point[1].coordinates = {25, -16777217.0L}; }, io::kInvalidYAxisWarning},
        {"both", [](io::ChartDocument& c) {
             // X end 0 already has the value 1, so the X values are now equal. The Y axis runs
             // from (20, 400) to (400, 400) and so lies flat.
             c.xAxis.point[1].value = 1;
             c.yAxis.point[1].coordinates = {400, 400};
         },
         io::kInvalidAxesWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        io::ChartDocument chart = busyChart();
        c.damage(chart);
        const std::vector<uint8_t> file = io::encodeChart(chart);
        const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
        EXPECT_EQ(loaded.warning, c.warning);
        // An axis counts as bad unless the warning names only the other one, so the warning for
        // both makes both bad. The undamaged axis must stay defined.
        const bool xBad = loaded.warning != io::kInvalidYAxisWarning;
        const bool yBad = loaded.warning != io::kInvalidXAxisWarning;
        EXPECT_EQ(loaded.document.xAxis.axisDefined, !xBad);
        EXPECT_EQ(loaded.document.yAxis.axisDefined, !yBad);
        EXPECT_TRUE(loaded.document.xAxis.horizontalAxis);
        EXPECT_FALSE(loaded.document.yAxis.horizontalAxis);
    }
}

TEST_F(ChartFileTest, UnusableValuesAreResetToTheScaleDefaults) {
    io::ChartDocument chart = busyChart();
    // The other X value, 1000, is valid by itself, yet both are replaced by 1 and 10, because the
    // values are reset as a pair.
    chart.xAxis.point[0].value = -3;  // logarithmic
    chart.yAxis.axisDefined = false;  // not defined, yet drawing it again would keep these
    // Both Y values are now -2.5. The axis is not defined, but it is still checked, which is why
    // the warning names both axes and the values become 0 and 1.
    chart.yAxis.point[1].value = chart.yAxis.point[0].value;
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, io::kInvalidAxesWarning);
    const CalibrationAxis& x = loaded.document.xAxis;
    EXPECT_TRUE(x.logarithmic);
    EXPECT_EQ(x.point[0].value, 1);
    EXPECT_EQ(x.point[1].value, 10);
    EXPECT_EQ(x.point[0].coordinates.x, 10.5L);  // the ends stay where they were
    const CalibrationAxis& y = loaded.document.yAxis;
    EXPECT_EQ(y.point[0].value, 0);
    EXPECT_EQ(y.point[1].value, 1);
}

TEST_F(ChartFileTest, StoredOrientationGivesWayToTheRole) {
    io::ChartDocument chart = busyChart();
    chart.xAxis.horizontalAxis = false;  // geometry still horizontal: a usable X axis
    chart.yAxis.horizontalAxis = true;
    std::vector<uint8_t> file = io::encodeChart(chart);
    // The writer stores the flag as it stands; the correction happens on loading. The offset does
    // not depend on the texts, which come later in the record.
    EXPECT_EQ(file[98], 0);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, "");
    EXPECT_TRUE(loaded.document.xAxis.horizontalAxis);
    EXPECT_TRUE(loaded.document.xAxis.axisDefined);
    EXPECT_FALSE(loaded.document.yAxis.horizontalAxis);
    EXPECT_TRUE(loaded.document.yAxis.axisDefined);
}

TEST_F(ChartFileTest, MarkedPointThatIsNoPositionIsRemoved) {
    io::ChartDocument chart = busyChart();
    // Only one coordinate is bad, and that is enough to drop the whole point, while the axes are
    // kept.
    chart.markedPoint.y = std::numeric_limits<Extended>::infinity();
    const std::vector<uint8_t> file = io::encodeChart(chart);
    const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
    EXPECT_EQ(loaded.warning, io::kInvalidMarkedPointWarning);
    EXPECT_FALSE(loaded.document.pointMarked);
    EXPECT_TRUE(loaded.document.xAxis.axisDefined);

    // An unnormal encoding (integer bit clear) is no number either.
    const io::ChartDocument busy = busyChart();
    std::vector<uint8_t> unnormal = io::encodeChart(busy);
    // Each axis record has 139 bytes besides its texts, so two make 278. The texts here add 2 + 2
    // + 1 + 2, which puts the point at 285.
    const size_t markedPointAt = 278 + busy.xAxis.axisSymbol.size() + busy.xAxis.axisUnit.size() +
                                 busy.yAxis.axisSymbol.size() + busy.yAxis.axisUnit.size();
    // Byte 7 is the mantissa's top byte, whose highest bit is the explicit integer bit. For
    // 123.125 it goes from 0xF6 to 0x76 while the exponent stays, which is an encoding the x87
    // does not accept as a number.
    unnormal[markedPointAt + 7] &= 0x7F;
    EXPECT_EQ(io::readChartBytes(unnormal.data(), unnormal.size()).warning, io::kInvalidMarkedPointWarning);
}

TEST_F(ChartFileTest, PositionsWithin2To24PixelsOfThePictureAreKept) {
    // busyChart's picture is 5 x 3 pixels.
    struct Case {
        RealPoint marked;
        bool kept;
    };
    const Extended m = 16777216;  // 2^24
    // The bound is inclusive and counted from the picture's edges: x from -2^24 to 5 + 2^24, y
    // from -2^24 to 3 + 2^24. One pixel or half a pixel more is refused, and so is 1e4000, which
    // is finite as an Extended but far beyond a double.
    for (const Case& c : {Case{{-m, 3 + m}, true}, Case{{5 + m, -m}, true}, Case{{-m - 1, 0}, false},
                          Case{{0, 3 + m + 0.5L}, false}, Case{{1e4000L, 0}, false}}) {
        SCOPED_TRACE(double(c.marked.x));
        io::ChartDocument chart = busyChart();
        chart.markedPoint = c.marked;
        chart.xAxis.point[1].coordinates = {5 + m, 190};  // far, yet within the bound
        const std::vector<uint8_t> file = io::encodeChart(chart);
        const io::LoadedChart loaded = io::readChartBytes(file.data(), file.size());
        EXPECT_EQ(loaded.document.pointMarked, c.kept);
        EXPECT_EQ(loaded.warning, c.kept ? "" : io::kInvalidMarkedPointWarning);
        EXPECT_TRUE(loaded.document.xAxis.axisDefined);
    }
}

}  // namespace

namespace {

// Pictures with more rows than one vectored call takes (1024 on Linux),
// rows shorter than a stored prefix and rows of one pixel: the rows move in
// one scattered read and one gathered write and must land the right way up.
TEST_F(ChartFileTest, TallPicturesComeBackRowForRow) {
    // At 1024 rows to a call, 2500 rows need three calls, 1500 need two, and 1030 leave just six
    // for the second. The rows are 12, 4 and 2800 bytes long.
    for (const auto& [w, h] : {std::pair{3, 2500}, {1, 1500}, {700, 1030}}) {
        io::ChartDocument chart = defaultChart(w, h);
        const std::string path = folder.file("tall.chart");
        io::writeChartFile(path, chart);
        const io::LoadedChart loaded = io::readChartFile(path);
        EXPECT_TRUE(samePixels(loaded.document.picture.bitmap, chart.picture.bitmap)) << w << " x " << h;
        // Saving the loaded chart gives the same bytes.
        const std::string again = folder.file("tall-again.chart");
        io::writeChartFile(again, loaded.document);
        EXPECT_EQ(iotest::readBytes(again), iotest::readBytes(path)) << w << " x " << h;
    }
}

// Scattered reads through a file: parts of every size (none included) in
// more than one call's worth, then a read past the end.
TEST_F(ChartFileTest, ScatteredReadsFillThePartsInTurn) {
    std::vector<uint8_t> bytes(5000);
    // i * 37 alone repeats every 256 bytes. The added i / 256 changes each stretch, so data that
    // lands 256 bytes off is noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + i / 256);
    const std::string path = folder.file("parts.bin");
    iotest::writeBytes(path, bytes);

    std::vector<uint8_t> back(bytes.size());
    std::vector<platform::ReadPart> parts;
    size_t at = 1;  // the first byte comes alone, through the stream's buffer
    // The sizes run 0, 1, 2, 3 and start over, six bytes for every four parts. The 4999 bytes
    // after the first make 3334 parts; min cuts the last one so that it ends with the array.
    for (size_t n = 0; at < back.size(); n = (n + 1) % 4) {
        const size_t size = std::min(n, back.size() - at);
        parts.push_back({back.data() + at, size});
        at += size;
    }
    ASSERT_GT(parts.size(), 2048u);
    platform::File file = platform::File::openForReading(path);
    io::FileSource source(file);
    io::ByteReader in(source);
    uint8_t first = 0;
    // Bytes the stream has buffered along with this one must be handed out first by the scattered
    // read, before it goes on in the file.
    in.readExactly(&first, 1);
    back[0] = first;
    in.readExactly(parts.data(), parts.size());
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(in.atEnd());
    uint8_t more = 0;
    // A single byte past the end must throw and not return a short read.
    platform::ReadPart past{&more, 1};
    EXPECT_THROW(in.readExactly(&past, 1), platform::FileError);
}

}  // namespace
