#pragma once
// What a crop cut off a picture: the strips around the rectangle it kept
// (above, below, left and right of it), enough to give the whole picture
// back from the kept part, and no more. An undo puts them back and frees
// them; a redo cuts them off again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ChartDocument.h"
#include "platform/Geometry.h"

namespace ui {

class CropStrips {
public:
    CropStrips() = default;
    // kept lies within the picture, not empty.
    CropStrips(platform::Size whole, const platform::Rect& kept) : whole_(whole), kept_(kept) {}

    const platform::Rect& kept() const { return kept_; }
    // The picture (the whole one) becomes its kept part; the rest, and the
    // BMP bytes it was read from, stay here.
    void cut(model::ChartPicture& picture);
    // The picture (the kept part) becomes the whole one again.
    void putBack(model::ChartPicture& picture);
    size_t bytes() const;

private:
    platform::Size whole_;
    platform::Rect kept_;
    platform::Bitmap above_, below_, left_, right_;
    std::vector<uint8_t> sourceBmp_;
};

}  // namespace ui
