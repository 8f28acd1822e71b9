/*
 * Holds one chart as plain data: its calibration, display options, label font and picture. The
 * helpers take bitmaps by rvalue and move them in, so the pixels pass to the picture and the
 * caller's bitmap is given up.
 */
#pragma once
// Provisional chart record until the chart file module lands.
#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "platform/Font.h"

struct ChartPicture {
    platform::Bitmap bitmap;
};

struct ChartDocument {
    TAxis xAxis{true};
    TAxis yAxis{false};
    TRealPoint markedPoint;
    bool pointMarked = false;
    bool showAxes = true;
    bool transparentValues = false;
    bool liveView = true;
    bool showHelp = true;
    platform::Font labelFont;
    ChartPicture picture;
};

inline ChartPicture pictureFromScreen(platform::Bitmap&& shot) { return ChartPicture{std::move(shot)}; }
inline void replacePicturePixels(ChartPicture& picture, platform::Bitmap&& pixels) { picture.bitmap = std::move(pixels); }
