#pragma once
// The clicked marker's own ink, used as a template to take apart blobs in
// which several markers of the series overlap. Where markers overlap the
// shared pixels are saturated, so no share of the ink belongs to one of
// them alone; but each marker is still a copy of the template, placed where
// the template fits inside the ink. The copies are found one by one, each
// where it explains most ink not yet explained, and then fitted together
// to the sub-pixel.
#include <cstdint>
#include <vector>

#include "model/chartAxis.h"

namespace trace {

// Stroke coverage per pixel, 0..255, row by row; 0 outside the picture.
struct InkView {
    const uint8_t* cover;
    int width, height;

    double at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return cover[size_t(y) * width + x] / 255.0;
    }
};

class MarkerTemplate {
public:
    // `pixels` (indices into the picture) hold the clicked marker and the
    // faint edge pixels around it.
    MarkerTemplate(const InkView& ink, const std::vector<int>& pixels);

    double area() const { return area_; }

    // The centres of the copies of the template that make up the ink of
    // `region` (indices of the pixels of one blob, or of a piece of one),
    // when two or more of them explain it; nothing when the region is one
    // marker, or not made of copies of this one (a larger marker, a line).
    std::vector<RealPoint> split(const InkView& ink, const std::vector<int>& region) const;

private:
    struct Window;
    struct Sample {
        double value, dx, dy;  // coverage, and its change as the centre moves
    };
    double weight(int i, int j) const;
    Sample sampleAt(int x, int y, RealPoint centre) const;
    double fitAt(const InkView& ink, int dx, int dy) const;
    std::vector<RealPoint> seeds(const InkView& ink, const std::vector<int>& region, const Window& window) const;
    struct FitQuality {
        double misfit = 0;       // summed |ink - model| over the pixels fitted
        double beyondEdges = 0;  // the same, by what each pixel is off beyond an edge pixel's rounding
        double leastOwnInk = 0;  // of the copies, the least ink no other copy covers
    };
    FitQuality fit(const InkView& ink, const Window& window, std::vector<RealPoint>& centres) const;
    static bool apart(const std::vector<RealPoint>& centres, RealPoint p, double distance2);

    int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;  // the template's box in the clicked marker's picture
    std::vector<float> weights_;                    // coverage 0..1, row by row over the box
    double area_ = 0;
    double cx_ = 0, cy_ = 0;                         // centroid, in picture coordinates
    double radius_ = 0;                              // of the disc of the same area
};

}  // namespace trace
