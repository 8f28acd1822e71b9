/*
 * Tells a stroke's pixels from the background by treating each colour as an offset from the
 * background colour. A vote on a ring of pixels supplies that background, and a search around a
 * given pixel supplies the stroke colour. The two define an ink, which rates other pixels. Pixels
 * that ink rates highly can then be accumulated as running sums, from which a second ink with a
 * fitted hue and tolerance is derived.
 */
#include "trace/StrokeInk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trace {

namespace {

// Signed results let channel differences go below zero; the top byte of the colour is ignored.
int red(uint32_t c) { return int((c >> 16) & 0xFF); }
int green(uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(uint32_t c) { return int(c & 0xFF); }

}  // namespace

StrokeInk::StrokeInk(uint32_t stroke, uint32_t background, float noise, float shade)
    : stroke_(stroke & 0xFFFFFF),
      background_(background & 0xFFFFFF),
      br_(red(background)),
      bg_(green(background)),
      bb_(blue(background)),
      er_(float(red(stroke) - br_)),
      eg_(float(green(stroke) - bg_)),
      eb_(float(blue(stroke) - bb_)) {
    const float l2 = er_ * er_ + eg_ * eg_ + eb_ * eb_;
    length_ = std::sqrt(l2);
    // With equal stroke and background colours the zero offset makes coverage() return 0 for every
    // pixel, and nothing is divided by zero.
    invLength2_ = l2 > 0.f ? 1.f / l2 : 0.f;
    noise_ = noise;
    shade_ = shade;
}

void StrokeColour::add(uint32_t pixel) {
    // Judged by the ink first seen, not by the learned one, so the order of the samples does not
    // matter.
    if (seen_.coverage(pixel) < kCore) return;
    const double d[3] = {double(red(pixel) - red(seen_.background())), double(green(pixel) - green(seen_.background())),
                         double(blue(pixel) - blue(seen_.background()))};
    // Sums and products are enough for the mean and the spread, so no pixel is stored.
    for (int i = 0; i < 3; ++i) {
        sum_[i] += d[i];
        for (int j = 0; j < 3; ++j) products_[i][j] += d[i] * d[j];
    }
    ++count_;
}

StrokeInk StrokeColour::learned() const {
    if (count_ < kMinSamples) return seen_;
    const double n = double(count_);
    const double mean[3] = {sum_[0] / n, sum_[1] / n, sum_[2] / n};
    const double meanLength = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
    const uint32_t b = seen_.background();
    const double seenLength = colourDistance(seen_.stroke(), b);
    // Guards the divisions by meanLength below.
    if (meanLength < 1) return seen_;
    // The samples' spread off the line through the mean: the colour noise
    // of the stroke's pixels (along that line they differ by coverage too).
    double all = 0, along = 0;
    for (int i = 0; i < 3; ++i) {
        all += products_[i][i] / n;
        for (int j = 0; j < 3; ++j) along += mean[i] * mean[j] * products_[i][j] / n;
    }
    // Mean squared length less mean squared projection on the mean. Offsets (100, 0, 10) and (100,
    // 0, -10) give 10100 - 10000, a spread of 10. Rounding can push the difference just below
    // zero, hence the max.
    const double spread = std::sqrt(std::max(0.0, all - along / (meanLength * meanLength)));
    // Pixels that show the stroke's colour exactly (a picture not
    // compressed) need nothing learned: their edges blend only with what
    // they touch, which the click's ink takes as it is.
    if (spread <= kExactSpread) return seen_;
    auto channel = [&](int i, int base) {
        // Hue comes from the mean, length from the seen ink, because partly covered samples
        // shorten the mean. With base 255, mean -80, and lengths 200 seen and 160 mean, the
        // channel becomes 155.
        return uint8_t(std::clamp(std::lround(base + mean[i] * seenLength / meanLength), 0L, 255L));
    };
    const uint32_t stroke = platform::rgb(channel(0, red(b)), channel(1, green(b)), channel(2, blue(b)));
    // A spread of 5 at length 100 gives 0.15; the upper bound keeps the learned ink no looser than
    // the default.
    const float shade = std::clamp(float(kSpreads * spread / meanLength), kMinShade, StrokeInk::kShade);
    return StrokeInk(stroke, b, StrokeInk::kNoise, shade);
}

float colourDistance(uint32_t a, uint32_t b) {
    const float dr = float(red(a) - red(b)), dg = float(green(a) - green(b)), db = float(blue(a) - blue(b));
    return std::sqrt(dr * dr + dg * dg + db * db);
}

uint32_t localBackground(const platform::Bitmap& picture, int x, int y, int radius) {
    std::vector<uint32_t> ring;
    ring.reserve(size_t(8 * radius + 8));
    auto take = [&](int px, int py) {
        if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height()) ring.push_back(picture.at(px, py));
    };
    for (int d = -radius; d <= radius; ++d) {
        take(x + d, y - radius);
        take(x + d, y + radius);
    }
    // The corners were taken with the rows, so radius 2 gives 10 + 6 = 16 distinct pixels.
    for (int d = -radius + 1; d < radius; ++d) {
        take(x - radius, y + d);
        take(x + radius, y + d);
    }
    // The whole ring can miss the picture; the picture itself must hold at least one pixel.
    if (ring.empty()) return picture.at(std::clamp(x, 0, picture.width() - 1), std::clamp(y, 0, picture.height() - 1));

    // Pool by the top five bits of each channel, then average the largest pool.
    constexpr uint32_t kPool = 0xF8F8F8;
    // Sorting by the masked value makes each pool one contiguous run; 249 and 254 share a channel
    // pool.
    std::sort(ring.begin(), ring.end(), [](uint32_t a, uint32_t b) { return (a & kPool) < (b & kPool); });
    size_t bestBegin = 0, bestCount = 0;
    for (size_t i = 0; i < ring.size();) {
        size_t j = i;
        while (j < ring.size() && (ring[j] & kPool) == (ring[i] & kPool)) ++j;
        if (j - i > bestCount) bestBegin = i, bestCount = j - i;
        i = j;
    }
    // The average uses the full colours, not the masked ones, and adding n / 2 rounds to nearest.
    long r = 0, g = 0, b = 0;
    for (size_t i = bestBegin; i < bestBegin + bestCount; ++i) r += red(ring[i]), g += green(ring[i]), b += blue(ring[i]);
    const long n = long(bestCount);
    return platform::rgb(uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n));
}

bool sampleStrokeColour(const platform::Bitmap& picture, int x, int y, uint32_t background, int searchRadius,
                        uint32_t& stroke) {
    auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < picture.width() && py < picture.height(); };
    // Three channels off by 19 each pass (32.9), by 18 each do not (31.2).
    auto differs = [&](uint32_t c) { return colourDistance(c, background) >= StrokeInk::kMinContrast; };

    int seedX = -1, seedY = -1, bestD2 = 1 << 30;
    for (int dy = -searchRadius; dy <= searchRadius; ++dy)
        for (int dx = -searchRadius; dx <= searchRadius; ++dx) {
            const int d2 = dx * dx + dy * dy;
            // The search area is a disc, and on equal distance the first pixel scanned stays.
            if (d2 >= bestD2 || d2 > searchRadius * searchRadius || !inside(x + dx, y + dy)) continue;
            if (differs(picture.at(x + dx, y + dy))) seedX = x + dx, seedY = y + dy, bestD2 = d2;
        }
    if (seedX < 0) return false;

    // The seed may be an edge pixel: move out along its own hue to the
    // strongest neighbour, judged by the ink the seed defines.
    const StrokeInk seedInk(picture.at(seedX, seedY), background);
    // The seed stands if no neighbour beats it; on a false return above, `stroke` is left
    // untouched.
    stroke = picture.at(seedX, seedY);
    float strongest = 0.f;
    const float er = float(red(stroke) - red(background)), eg = float(green(stroke) - green(background)),
                eb = float(blue(stroke) - blue(background));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            if (!inside(seedX + dx, seedY + dy)) continue;
            const uint32_t c = picture.at(seedX + dx, seedY + dy);
            if (seedInk.coverage(c) < 1.f) continue;  // weaker than the seed, or another colour
            // Coverage stops at 1, so the unclipped projection on the seed's offset ranks the
            // candidates.
            const float along = float(red(c) - red(background)) * er + float(green(c) - green(background)) * eg +
                                float(blue(c) - blue(background)) * eb;
            if (along > strongest) strongest = along, stroke = c;
        }
    return true;
}

}  // namespace trace
