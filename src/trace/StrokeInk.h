#pragma once
// How much of a stroke's colour a pixel holds. An anti-aliased edge pixel is
// a blend of the stroke colour S and the background B, so its colour lies on
// the segment B..S and its place on that segment is the share of the pixel
// the stroke covers. A pixel off that segment holds some other colour (a grid
// line, another curve) and counts as no stroke at all; a slightly different
// shade of S stays close to the segment and counts.
#include <cstdint>

#include "platform/Bitmap.h"

namespace trace {

class StrokeInk {
public:
    StrokeInk(uint32_t stroke, uint32_t background) : StrokeInk(stroke, background, kNoise, kShade) {}
    // With its own tolerances off the segment: a stroke whose colours have
    // been seen along its length is told from strokes of a near colour by
    // a tighter one than a single pixel allows.
    StrokeInk(uint32_t stroke, uint32_t background, float noise, float shade);

    uint32_t stroke() const { return stroke_; }
    uint32_t background() const { return background_; }

    // 0 (background or another colour) .. 1 (all stroke).
    float coverage(uint32_t pixel) const {
        if (pixel == background_) return 0.f;
        const float dr = float(int((pixel >> 16) & 0xFF) - br_);
        const float dg = float(int((pixel >> 8) & 0xFF) - bg_);
        const float db = float(int(pixel & 0xFF) - bb_);
        const float along = dr * er_ + dg * eg_ + db * eb_;
        if (along <= 0.f) return 0.f;
        const float t = along * invLength2_;
        const float off2 = dr * dr + dg * dg + db * db - along * t;
        const float tolerance = noise_ + shade_ * t * length_;
        if (off2 > tolerance * tolerance) return 0.f;
        return t < 1.f ? t : 1.f;
    }

    // Whether the two colours are far enough apart to tell a stroke from its
    // background at all.
    bool distinct() const { return length_ >= kMinContrast; }

    static constexpr float kNoise = 12.f;        // off-segment distance any pixel may have (8-bit units)
    static constexpr float kShade = 0.2f;        // further off-segment distance, per unit of stroke
    static constexpr float kMinContrast = 32.f;  // below this a stroke is not told from the background

private:
    uint32_t stroke_, background_;
    int br_, bg_, bb_;
    float er_, eg_, eb_;
    float length_, invLength2_;
    float noise_, shade_;
};

// The colour of a stroke learned from the pixels at its centre points:
// after JPEG compression a thin stroke's colour drifts from pixel to pixel
// and from the one pixel a click takes, and its mean and spread tell it
// from a stroke of another, now similar, colour.
class StrokeColour {
public:
    explicit StrokeColour(const StrokeInk& seen) : seen_(seen) {}

    // A pixel at a centre point; only those that the stroke fills well count.
    void add(uint32_t pixel);
    size_t samples() const { return count_; }
    // The ink of the mean colour, as strong as the one seen at the click,
    // with a tolerance off the segment from the spread of the samples; the
    // ink seen at the click while there are too few samples, or where they
    // show one colour exactly.
    StrokeInk learned() const;

    static constexpr size_t kMinSamples = 12;
    static constexpr float kCore = 0.6f;     // coverage of a pixel that counts
    static constexpr float kSpreads = 3.f;   // tolerance, in spreads of the samples off their mean
    static constexpr float kMinShade = 0.12f;
    static constexpr double kExactSpread = 2.0;  // 8-bit units off the mean: one colour

private:
    StrokeInk seen_;
    size_t count_ = 0;
    double sum_[3] = {0, 0, 0};
    double products_[3][3] = {};
};

// Euclidean distance of two colours in 8-bit RGB units.
float colourDistance(uint32_t a, uint32_t b);

// The commonest colour on the square ring `radius` pixels around the pixel
// (x, y) (clipped to the picture): what a thin stroke or a small marker lies
// on. Near-equal colours are pooled, so a little noise does not split them.
uint32_t localBackground(const platform::Bitmap& picture, int x, int y, int radius);

// The stroke colour for a click at pixel (x, y): the pixel itself, or when it
// shows the background, the nearest pixel within `searchRadius` that does not;
// then, among its neighbours of the same hue, the one farthest from the
// background, so that a click on an anti-aliased edge still gets the full
// colour. Nothing (returns false) when no pixel near the click differs from
// the background.
bool sampleStrokeColour(const platform::Bitmap& picture, int x, int y, uint32_t background, int searchRadius,
                        uint32_t& stroke);

}  // namespace trace
