// Writes samples/sample.chart: a picture of a simple chart (the curve
// v = t² for t from 0 to 10 s), both axes calibrated on the picture's axes
// and a marked point on the curve at t = 6 s. Built natively against the
// portable code and the headless backend; samples/README.md has the command.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "io/ChartFile.h"
#include "model/chartAxis.h"
#include "platform/Bitmap.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Where the chart's axes lie in the picture, and the data range they span.
constexpr int kOriginX = 50, kOriginY = 250;
constexpr int kEndX = 370, kEndY = 30;
constexpr Extended kMaxT = 10, kMaxV = 100;

constexpr uint32_t kCurve = platform::rgb(0, 90, 200);
constexpr uint32_t kGrid = platform::rgb(225, 225, 225);

Extended pictureX(Extended t) { return kOriginX + t * (kEndX - kOriginX) / kMaxT; }
Extended pictureY(Extended v) { return kOriginY - v * (kOriginY - kEndY) / kMaxV; }
Extended curve(Extended t) { return t * t; }

void fill(platform::Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (x >= 0 && y >= 0 && x < b.width() && y < b.height()) b.at(x, y) = colour;
}

// Digits of a 3 × 5 pixel font, drawn at twice that size: tick labels
// without a font renderer.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};
constexpr int kScale = 2, kGlyphWidth = 4 * kScale, kGlyphHeight = 5 * kScale;

void drawNumber(platform::Bitmap& b, int left, int top, const std::string& digits) {
    for (char c : digits) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[c - '0'][row][col] == '#')
                    fill(b, left + col * kScale, top + row * kScale, left + (col + 1) * kScale,
                         top + (row + 1) * kScale, platform::kBlack);
        left += kGlyphWidth;
    }
}

int textWidth(const std::string& digits) { return static_cast<int>(digits.size()) * kGlyphWidth - kScale; }

platform::Bitmap drawPicture() {
    platform::Bitmap b(kWidth, kHeight);
    fill(b, 0, 0, kWidth, kHeight, platform::kWhite);

    for (int t = 1; t <= 10; ++t) {
        const int x = static_cast<int>(pictureX(t));
        fill(b, x, kEndY, x + 1, kOriginY, kGrid);
        fill(b, x, kOriginY, x + 1, kOriginY + 5, platform::kBlack);
    }
    for (int v = 20; v <= 100; v += 20) {
        const int y = static_cast<int>(pictureY(v));
        fill(b, kOriginX + 1, y, kEndX + 1, y + 1, kGrid);
        fill(b, kOriginX - 5, y, kOriginX, y + 1, platform::kBlack);
    }
    for (int t = 0; t <= 10; t += 2) {
        const std::string text = std::to_string(t);
        drawNumber(b, static_cast<int>(pictureX(t)) - textWidth(text) / 2, kOriginY + 10, text);
    }
    for (int v = 0; v <= 100; v += 20) {
        const std::string text = std::to_string(v);
        drawNumber(b, kOriginX - 10 - textWidth(text), static_cast<int>(pictureY(v)) - kGlyphHeight / 2, text);
    }

    // The axes, 2 pixels wide, over the grid.
    fill(b, kOriginX - 1, kEndY - 10, kOriginX + 1, kOriginY + 1, platform::kBlack);
    fill(b, kOriginX - 1, kOriginY - 1, kEndX + 10, kOriginY + 1, platform::kBlack);

    // The curve, 3 pixels thick, sampled finely enough to leave no gaps.
    for (int i = 0; i <= 4000; ++i) {
        const Extended t = kMaxT * i / 4000;
        const int x = static_cast<int>(pictureX(t) + 0.5L);
        const int y = static_cast<int>(pictureY(curve(t)) + 0.5L);
        fill(b, x - 1, y - 1, x + 2, y + 2, kCurve);
    }
    return b;
}

// An axis as the user would leave it after drawing it along the chart's axis
// and typing the values at its ends.
void calibrate(CalibrationAxis& axis, RealPoint from, Extended fromValue, RealPoint to, Extended toValue,
               const std::string& symbol, const std::string& unit) {
    axis.ResetAxis();
    axis.setBothPoints(from);
    axis.point[0].isSet = true;
    axis.setPoint(1, to);
    axis.point[1].isSet = true;
    axis.defineAxis();
    axis.point[0].value = fromValue;
    axis.point[1].value = toValue;
    axis.axisSymbol = symbol;
    axis.axisUnit = unit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTPUT.chart\n");
        return 2;
    }
    try {
        io::ChartDocument chart;
        chart.picture = io::ChartPicture::fromCapture(drawPicture());
        // From the first labelled tick past the origin to the last one, as a
        // user would calibrate, so that the value labels stay apart.
        calibrate(chart.xAxis, {pictureX(2), kOriginY}, 2, {pictureX(kMaxT), kOriginY}, kMaxT, "t", "s");
        calibrate(chart.yAxis, {kOriginX, pictureY(20)}, 20, {kOriginX, pictureY(kMaxV)}, kMaxV, "v", "m/s");
        chart.markedPoint = {pictureX(6), pictureY(curve(6))};
        chart.pointMarked = true;
        // Fixed, so that the file does not depend on where it is made.
        chart.labelFont.Name = "Tahoma";
        chart.labelFont.setSize(12, 96);
        io::writeChartFile(argv[1], chart);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
