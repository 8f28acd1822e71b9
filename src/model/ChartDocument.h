#pragma once
// The chart being read: everything a chart file holds, as the program works
// on it. How it is stored is io's (ChartFile.h); the picture keeps what makes
// its stored encoding its own, so that a picture read from a file is written
// back as it was.
#include <array>
#include <cstdint>
#include <vector>

#include "model/DisplayOptions.h"
#include "model/PointsTable.h"
#include "model/TimeAxis.h"
#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "platform/Font.h"

namespace model {

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;

// What makes a picture's BMP encoding its own, apart from its pixels.
struct BmpFormat {
    uint16_t bitsPerPixel = 32;
    uint32_t compression = kBiRgb;
    std::array<uint32_t, 3> masks{};  // red, green, blue; written only with kBiBitfields
    std::vector<uint32_t> palette;    // colour table as stored: blue, green, red, reserved
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
    bool operator==(const BmpFormat&) const = default;
};

struct ChartPicture {
    platform::Bitmap bitmap;
    BmpFormat format;
    // The BMP the picture was read from, while the pixels are unchanged: its
    // encoding, byte for byte.
    std::vector<uint8_t> sourceBmp;

    // A screen capture: 32 bits per pixel, uncompressed, no masks, no palette.
    static ChartPicture fromCapture(platform::Bitmap&& screen);

    // New pixels (a crop) in the picture's own format.
    void replacePixels(platform::Bitmap&& pixels);

    bool empty() const { return bitmap.empty(); }
    int width() const { return bitmap.width(); }
    int height() const { return bitmap.height(); }
};

// The platform's default face at 12 points, the label font at start-up.
platform::Font startupLabelFont();

struct ChartDocument {
    CalibrationAxis xAxis{true};
    CalibrationAxis yAxis{false};
    RealPoint markedPoint;
    bool pointMarked = false;
    DisplayOptions display;
    platform::Font labelFont = startupLabelFont();
    ChartPicture picture;
    PointsTable points;  // in a block after the picture, when not the default
    AxisKinds axisKinds;  // in a block after the points, when an axis counts time
};

}  // namespace model
