#pragma once
// How dark each pixel of a picture is against its paper: 0 (paper) .. 255
// (black on white), one byte a pixel, optionally turned by a small angle
// about the picture's middle so that a slightly rotated chart's axes run
// along rows and columns. Positions found in the map go back to the
// picture with toPicture.
#include <cstdint>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"

namespace axes {

class InkMap {
public:
    InkMap() = default;
    InkMap(int width, int height) : width_(width), height_(height), ink_(size_t(width) * height, 0) {}

    // The picture's darkness against its commonest grey (the paper).
    static InkMap of(const platform::Bitmap& picture);
    // This map turned by -degrees (bilinear), so that lines at +degrees in
    // it run along rows and columns; same size, paper outside.
    InkMap straightened(double degrees) const;
    // Rows as columns.
    InkMap transposed() const;
    // Turned a quarter clockwise: text that runs upwards in this map runs
    // left to right in that one; (x, y) here is (height - y, x) there.
    InkMap turnedClockwise() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* row(int y) const { return ink_.data() + size_t(y) * width_; }
    uint8_t* row(int y) { return ink_.data() + size_t(y) * width_; }
    uint8_t at(int x, int y) const { return ink_[size_t(y) * width_ + x]; }
    // 0 outside.
    uint8_t atClipped(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? at(x, y) : 0;
    }

    // A point of a map straightened by `degrees` in the unturned picture.
    RealPoint toPicture(RealPoint p) const;
    double angle() const { return angle_; }

private:
    int width_ = 0, height_ = 0;
    double angle_ = 0;
    std::vector<uint8_t> ink_;
};

// The skew of the picture's long straight lines within ±maxDegrees: the
// angle at which the longest rows and columns of ink line up best.
double estimateSkew(const InkMap& ink, double maxDegrees);

}  // namespace axes
