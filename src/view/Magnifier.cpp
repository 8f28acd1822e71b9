#include "view/Magnifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Font.h"

namespace view {

int loupeSize(int pixelsPerInch) { return platform::mulDiv(kLoupeSize, pixelsPerInch, 96); }

Extended loupeMagnification(Extended viewZoom, int pixelsPerInch) {
    return std::max(kLoupeMinMagnification * pixelsPerInch / 96, 2 * viewZoom);
}

namespace {

// One coordinate of the loupe's origin: after the pointer, else before it,
// else as far inside as the view allows; then the other side, where it fits.
struct Places {
    int first, second;
};
Places placesAlong(int pointer, int viewLength, int size) {
    const int after = pointer + kLoupeGap;
    const int before = pointer - kLoupeGap - size;
    const bool afterFits = after + size <= viewLength, beforeFits = before >= 0;
    const int first = afterFits ? after : beforeFits ? before : std::max(0, std::min(after, viewLength - size));
    const int second = afterFits && beforeFits ? before : first;
    return {first, second};
}

// floor((k + 0.5) / magnification - offset) for k in [first, first + count):
// the picture pixel under the middle of loupe pixel k along one axis. The
// values never fall as k grows and stay the same over runs of about
// magnification pixels, so each run's end is estimated and then checked by
// the exact expression: a few divisions a run rather than one a pixel, and
// one conversion to an integer in all (on x87, each one reloads the control
// word, which costs more than the rest of the loop).
void pictureIndices(std::vector<long long>& out, int first, int count, Extended offset, Extended magnification) {
    out.resize(static_cast<size_t>(std::max(count, 0)));
    if (count <= 0) return;
    auto at = [&](int j) { return (first + j + 0.5L) / magnification - offset; };
    long long index = static_cast<long long>(std::floor(at(0)));
    for (int j = 0; j < count;) {
        const Extended limit = index + 1;  // where the next run starts
        const Extended estimate = (limit + offset) * magnification - 0.5L - first;
        int end = j + 1;
        while (end < count && end < estimate) ++end;
        while (end > j + 1 && at(end - 1) >= limit) --end;
        Extended next = 0;
        while (end < count && (next = at(end)) < limit) ++end;
        std::fill(out.begin() + j, out.begin() + end, index);
        j = end;
        if (j < count)
            for (++index; next >= index + 1;) ++index;
    }
}

// A quarter of the way towards mid grey, per channel: c + (128 - c) / 4,
// visible on white and on black, and faint on both. Each channel is
// (3c + 128, plus 3 above 128) / 4, which gives the same; red and blue go
// together in 16-bit lanes, so that a row is a plain loop of integer steps.
uint32_t faint(uint32_t c) {
    const uint32_t rb = c & 0xFF00FF, g = (c >> 8) & 0xFF;
    const uint32_t rbAbove = ((rb + 0x7F007F) >> 8) & 0x010001;  // 1 in each lane whose channel is above 128
    const uint32_t gAbove = (g + 0x7F) >> 8;
    const uint32_t rbOut = ((3 * rb + 0x800080 + 3 * rbAbove) >> 2) & 0xFF00FF;
    const uint32_t gOut = ((3 * g + 0x80 + 3 * gAbove) >> 2) << 8;
    return rbOut | gOut;
}

void faintRow(uint32_t* row, int n) {
    for (int x = 0; x < n; ++x) row[x] = faint(row[x]);
}

// Black and white in runs of two, so that the line shows on any colour.
uint32_t dashColour(int along) { return (along / 2) % 2 == 0 ? platform::kBlack : platform::kWhite; }

constexpr int kCrosshairGap = 2;  // the pixels nearest to the mark stay visible

}  // namespace

platform::Point loupeOrigin(platform::Point pointer, int viewWidth, int viewHeight, int size,
                            const std::vector<platform::Rect>& keepClear) {
    const Places x = placesAlong(pointer.x, viewWidth, size), y = placesAlong(pointer.y, viewHeight, size);
    const platform::Point tried[] = {{x.first, y.first}, {x.first, y.second}, {x.second, y.first}, {x.second, y.second}};
    for (const platform::Point& at : tried) {
        const platform::Rect loupe = platform::Rect::withSize(at.x, at.y, size, size);
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const platform::Rect& r) {
                return r.left < loupe.right && loupe.left < r.right && r.top < loupe.bottom && loupe.top < r.bottom;
            }))
            return at;
    }
    return tried[0];
}

ViewState loupeViewState(RealPoint imagePoint, Extended magnification, int size) {
    const Extended centre = size / 2 + 0.5L;
    return ViewState{magnification, centre / magnification - imagePoint.x, centre / magnification - imagePoint.y};
}

void composeLoupe(platform::Bitmap& loupe, const platform::Bitmap& picture, const ViewState& loupeState) {
    const int w = loupe.width(), h = loupe.height();
    if (w <= 0 || h <= 0) return;
    const platform::Rect dest = pictureRect(loupeState, picture.width(), picture.height());
    const int x0 = std::clamp(dest.left, 0, w), x1 = std::clamp(dest.right, 0, w);
    const int y0 = std::clamp(dest.top, 0, h), y1 = std::clamp(dest.bottom, 0, h);
    uint32_t* const pixels = loupe.pixels();
    if (picture.empty() || x1 <= x0 || y1 <= y0) {
        std::fill_n(pixels, static_cast<size_t>(w) * h, platform::kWhite);
        return;
    }
    static thread_local std::vector<long long> columns, rows;
    pictureIndices(columns, x0, x1 - x0, loupeState.offsetX, loupeState.zoom);
    pictureIndices(rows, y0, y1 - y0, loupeState.offsetY, loupeState.zoom);
    const long long lastColumn = picture.width() - 1, lastRow = picture.height() - 1;
    const uint32_t* const source = picture.pixels();
    const uint32_t* previous = nullptr;  // the last row built, reused while the picture row stays
    long long previousRow = -1;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * w;
        if (y < y0 || y >= y1) {
            std::fill_n(row, w, platform::kWhite);
            continue;
        }
        const long long pictureRow = std::clamp(rows[y - y0], 0LL, lastRow);
        if (previous && pictureRow == previousRow) {
            std::memcpy(row, previous, sizeof(uint32_t) * w);
            continue;
        }
        const uint32_t* in = source + static_cast<size_t>(pictureRow) * picture.width();
        std::fill_n(row, x0, platform::kWhite);
        for (int x = x0; x < x1;) {
            const long long column = columns[x - x0];
            int end = x + 1;
            while (end < x1 && columns[end - x0] == column) ++end;
            std::fill(row + x, row + end, in[std::clamp(column, 0LL, lastColumn)]);
            x = end;
        }
        std::fill(row + x1, row + w, platform::kWhite);
        previous = row;
        previousRow = pictureRow;
    }
}

void drawLoupeMarks(platform::Bitmap& loupe, const ViewState& loupeState, RealPoint mark) {
    const int w = loupe.width(), h = loupe.height();
    if (w <= 0 || h <= 0) return;
    uint32_t* const pixels = loupe.pixels();
    auto row = [&](int y) { return pixels + static_cast<size_t>(y) * w; };

    // A picture pixel's edge lies between loupe pixels k - 1 and k when their
    // middles map to different picture pixels.
    static thread_local std::vector<long long> columns, rows;
    static thread_local std::vector<int> edgeColumns;
    pictureIndices(columns, -1, w + 1, loupeState.offsetX, loupeState.zoom);
    pictureIndices(rows, -1, h + 1, loupeState.offsetY, loupeState.zoom);
    edgeColumns.clear();
    for (int x = 0; x < w; ++x)
        if (columns[x] != columns[x + 1]) edgeColumns.push_back(x);
    for (int y = 0; y < h; ++y) {
        uint32_t* r = row(y);
        if (rows[y] != rows[y + 1]) {
            faintRow(r, w);
        } else {
            for (const int x : edgeColumns) r[x] = faint(r[x]);
        }
    }

    const Extended mx = std::floor((mark.x + loupeState.offsetX) * loupeState.zoom);
    const Extended my = std::floor((mark.y + loupeState.offsetY) * loupeState.zoom);
    if (mx >= 0 && mx < w) {
        const int cx = static_cast<int>(mx);
        for (int y = 0; y < h; ++y)
            if (std::fabs(y - my) > kCrosshairGap) row(y)[cx] = dashColour(y);
    }
    if (my >= 0 && my < h) {
        uint32_t* r = row(static_cast<int>(my));
        for (int x = 0; x < w; ++x)
            if (std::fabs(x - mx) > kCrosshairGap) r[x] = dashColour(x);
    }

    uint32_t* top = row(0);
    uint32_t* bottom = row(h - 1);
    std::fill_n(top, w, platform::kBlack);
    std::fill_n(bottom, w, platform::kBlack);
    if (w > 2 && h > 2) {
        std::fill(row(1) + 1, row(1) + w - 1, platform::kWhite);
        std::fill(row(h - 2) + 1, row(h - 2) + w - 1, platform::kWhite);
    }
    for (int y = 1; y < h - 1; ++y) {
        uint32_t* r = row(y);
        r[0] = r[w - 1] = platform::kBlack;
        if (w > 2 && y > 1 && y < h - 2) r[1] = r[w - 2] = platform::kWhite;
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
