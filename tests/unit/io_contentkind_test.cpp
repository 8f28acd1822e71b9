// Chart file or picture, by the file's content.
#include <gtest/gtest.h>

#include "io/ChartFile.h"
#include "io/ContentKind.h"
#include "io/PngEncoder.h"
#include "unit/io_testing.h"

namespace {

using io::ContentKind;

class ContentKindTest : public iotest::IoTest {
protected:
    // A chart as the program writes it: long symbols and a unit, a small picture.
    std::vector<uint8_t> chartBytes() {
        io::ChartDocument chart;
        chart.labelFont = iotest::tahoma12();
        chart.xAxis.axisSymbol = "Time";
        chart.yAxis.axisUnit = "mV";
        chart.picture = io::ChartPicture::fromCapture(platform::Bitmap(5, 3));
        return io::encodeChart(chart);
    }
    ContentKind kindOf(const std::vector<uint8_t>& bytes) { return io::sniffContentBytes(bytes.data(), bytes.size()); }
};

TEST_F(ContentKindTest, ChartFilesWholeLongerOrCutOffAreCharts) {
    const std::vector<uint8_t> chart = chartBytes();
    EXPECT_EQ(kindOf(chart), ContentKind::Chart);
    std::vector<uint8_t> longer = chart;
    longer.insert(longer.end(), {0x89, 'P', 'N', 'G'});
    EXPECT_EQ(kindOf(longer), ContentKind::Chart) << "bytes after the picture are ignored";
    // Cut inside the first axis' ends, its flags, a string, the second
    // axis, the options, the font block and the picture: the chart reader
    // reports those, as it always did.
    for (size_t cut : {size_t(0), size_t(10), size_t(97), size_t(140), size_t(200), size_t(300), size_t(322),
                       size_t(330), chart.size() - 1}) {
        const std::vector<uint8_t> head(chart.begin(), chart.begin() + cut);
        EXPECT_EQ(kindOf(head), ContentKind::Chart) << "cut after " << cut << " bytes";
    }
}

TEST_F(ContentKindTest, FlagBytesAboveOneAreACompleteChartsOwnBusiness) {
    std::vector<uint8_t> chart = chartBytes();
    chart[96] = 7;  // the X axis' logarithmic flag: any nonzero byte is true
    EXPECT_EQ(kindOf(chart), ContentKind::Chart);
    chart.resize(200);  // but a cut-off file with such a byte is no chart
    EXPECT_EQ(kindOf(chart), ContentKind::Image);
}

TEST_F(ContentKindTest, PicturesAndOtherFilesGoToTheImageDecoder) {
    platform::Bitmap b(40, 30);
    EXPECT_EQ(kindOf(io::encodePng(b)), ContentKind::Image);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PNG signature", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"JPEG", "\xFF\xD8\xFF\xE0"},
        {"GIF", "GIF89a"},
        {"BMP", "BM"},
        {"TIFF little-endian", std::string("II*\0", 4)},
        {"TIFF big-endian", std::string("MM\0*", 4)},
        {"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)},
        {"text", std::string(2000, 'x')},
        {"text with lines", "This is not a picture.\r\nNor a chart.\r\n" + std::string(200, '.')},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(kindOf(bytes), ContentKind::Image) << c.what;
    }
}

TEST_F(ContentKindTest, AChartLayoutWithoutTheFontBlockInItsPlaceIsNoChart) {
    std::vector<uint8_t> chart = chartBytes();
    const size_t fontAt = (139 + 4 + 0) + (139 + 1 + 2) + 37;  // symbols "Time" and "Y", unit "mV"
    ASSERT_EQ(std::string(chart.begin() + fontAt, chart.begin() + fontAt + 4), "TPF0");
    chart[fontAt] = 'X';
    EXPECT_EQ(kindOf(chart), ContentKind::Image);
}

TEST_F(ContentKindTest, AFileThatCannotBeOpenedFailsAsTheChartReaderWould) {
    iotest::TempFolder folder;
    try {
        io::sniffFileContent(folder.file("missing.png"));
        FAIL() << "no failure";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"", 0), 0u) << e.what();
    }
    iotest::writeBytes(folder.file("chart.png"), chartBytes());
    EXPECT_EQ(io::sniffFileContent(folder.file("chart.png")), ContentKind::Chart) << "the name does not count";
}

}  // namespace
