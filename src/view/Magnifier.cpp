#include "view/Magnifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace view {

Extended loupeMagnification(Extended viewZoom) { return std::max(kLoupeMinMagnification, 2 * viewZoom); }

namespace {

// One coordinate of the loupe's origin: after the pointer, else before it,
// else as far inside as the view allows.
int placeAlong(int pointer, int viewLength) {
    const int after = pointer + kLoupeGap;
    if (after + kLoupeSize <= viewLength) return after;
    const int before = pointer - kLoupeGap - kLoupeSize;
    if (before >= 0) return before;
    return std::max(0, std::min(after, viewLength - kLoupeSize));
}

// A picture pixel's edge lies between loupe pixels k - 1 and k when their
// middles map to different picture pixels.
bool edgeBefore(int k, Extended offset, Extended magnification) {
    const Extended a = std::floor((k - 0.5L) / magnification - offset);
    const Extended b = std::floor((k + 0.5L) / magnification - offset);
    return a != b;
}

// A quarter of the way towards mid grey: visible on white and on black, and
// faint on both.
uint32_t faint(uint32_t c) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = static_cast<int>((c >> shift) & 0xFF);
        out |= static_cast<uint32_t>(channel + (128 - channel) / 4) << shift;
    }
    return out;
}

// Black and white in runs of two, so that the line shows on any colour.
uint32_t dashColour(int along) { return (along / 2) % 2 == 0 ? platform::kBlack : platform::kWhite; }

constexpr int kCrosshairGap = 2;  // the pixels nearest to the mark stay visible

}  // namespace

platform::Point loupeOrigin(platform::Point pointer, int viewWidth, int viewHeight) {
    return {placeAlong(pointer.x, viewWidth), placeAlong(pointer.y, viewHeight)};
}

ViewState loupeViewState(RealPoint imagePoint, Extended magnification) {
    const Extended centre = kLoupeSize / 2 + 0.5L;
    return ViewState{magnification, centre / magnification - imagePoint.x, centre / magnification - imagePoint.y};
}

void drawLoupeMarks(platform::Bitmap& loupe, const ViewState& loupeState, RealPoint mark) {
    const int w = loupe.width(), h = loupe.height();
    // The columns' edges once, not once a row: this runs on every redraw.
    static thread_local std::vector<int> edgeColumns;
    edgeColumns.clear();
    for (int x = 0; x < w; ++x)
        if (edgeBefore(x, loupeState.offsetX, loupeState.zoom)) edgeColumns.push_back(x);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = loupe.row(y);
        if (edgeBefore(y, loupeState.offsetY, loupeState.zoom)) {
            for (int x = 0; x < w; ++x) row[x] = faint(row[x]);
        } else {
            for (const int x : edgeColumns) row[x] = faint(row[x]);
        }
    }

    const Extended mx = std::floor((mark.x + loupeState.offsetX) * loupeState.zoom);
    const Extended my = std::floor((mark.y + loupeState.offsetY) * loupeState.zoom);
    if (mx >= 0 && mx < w) {
        const int cx = static_cast<int>(mx);
        for (int y = 0; y < h; ++y)
            if (std::fabs(y - my) > kCrosshairGap) loupe.at(cx, y) = dashColour(y);
    }
    if (my >= 0 && my < h) {
        const int cy = static_cast<int>(my);
        for (int x = 0; x < w; ++x)
            if (std::fabs(x - mx) > kCrosshairGap) loupe.at(x, cy) = dashColour(x);
    }

    for (int x = 0; x < w; ++x) {
        loupe.at(x, 0) = loupe.at(x, h - 1) = platform::kBlack;
        if (w > 2 && h > 2 && x > 0 && x < w - 1) loupe.at(x, 1) = loupe.at(x, h - 2) = platform::kWhite;
    }
    for (int y = 1; y < h - 1; ++y) {
        loupe.at(0, y) = loupe.at(w - 1, y) = platform::kBlack;
        if (w > 2 && y > 1 && y < h - 2) loupe.at(1, y) = loupe.at(w - 2, y) = platform::kWhite;
    }
}

void copyLoupe(platform::Bitmap& frame, const platform::Bitmap& loupe, platform::Point origin) {
    const int x0 = std::max(0, origin.x), x1 = std::min(frame.width(), origin.x + loupe.width());
    const int y0 = std::max(0, origin.y), y1 = std::min(frame.height(), origin.y + loupe.height());
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y)
        std::memcpy(frame.row(y) + x0, loupe.row(y - origin.y) + (x0 - origin.x), sizeof(uint32_t) * (x1 - x0));
}

}  // namespace view
