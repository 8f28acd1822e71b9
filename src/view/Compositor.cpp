#include "view/Compositor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace view {

void ViewCompositor::composeBase(platform::Bitmap& backBuffer, const platform::Bitmap& picture,
                                 const ViewState& view) {
    if (backBuffer.empty()) return;
    const platform::Rect dest = pictureRect(view, picture.width(), picture.height());
    if (picture.empty() || dest.right <= dest.left || dest.bottom <= dest.top) {
        fillBitmap(backBuffer, platform::kWhite);
        return;
    }
    composePart(backBuffer, picture, view, wholeOf(backBuffer));
}

void ViewCompositor::composeRectInto(uint32_t* out, const platform::Rect& rect, const platform::Bitmap& picture,
                                     const ViewState& view, int width, int height) {
    view::composeRectInto(out, rect, picture, view, scale_, width, height);
}

std::optional<platform::Point> ViewCompositor::prepareMove(const platform::Bitmap& backBuffer,
                                                          const platform::Bitmap& picture, const ViewState& view) {
    if (backBuffer.empty() || picture.empty()) return std::nullopt;
    const std::optional<platform::Point> move =
        scale_.prepareMoved(picture.width(), picture.height(), view, backBuffer.width(), backBuffer.height());
    // Beyond half the frame, composing it whole is no dearer than moving it.
    if (!move || 2 * (std::abs(move->x) * (long long)backBuffer.height() +
                      std::abs(move->y) * (long long)backBuffer.width()) > (long long)backBuffer.width() * backBuffer.height())
        return std::nullopt;
    return move;
}

void ViewCompositor::composeMoved(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view,
                                  platform::Point move) {
    const int w = backBuffer.width(), h = backBuffer.height();
    // Rows are contiguous, so one move of the whole buffer moves every row;
    // the pixels it wraps from one row's end to the next row's start land
    // in the columns that come into sight, which are composed below.
    const long long count = (long long)w * h;
    const long long shift = (long long)move.y * w + move.x;
    uint32_t* pixels = backBuffer.pixels();
    if (shift > 0)
        std::memmove(pixels + shift, pixels, static_cast<size_t>(count - shift) * 4);
    else if (shift < 0)
        std::memmove(pixels, pixels - shift, static_cast<size_t>(count + shift) * 4);
    const platform::Rect keptRows = move.y >= 0 ? platform::Rect{0, move.y, w, h} : platform::Rect{0, 0, w, h + move.y};
    if (move.y > 0) composePart(backBuffer, picture, view, {0, 0, w, move.y});
    if (move.y < 0) composePart(backBuffer, picture, view, {0, h + move.y, w, h});
    if (move.x > 0) composePart(backBuffer, picture, view, {0, keptRows.top, move.x, keptRows.bottom});
    if (move.x < 0) composePart(backBuffer, picture, view, {w + move.x, keptRows.top, w, keptRows.bottom});
}

void ViewCompositor::composePart(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view,
                                 const platform::Rect& clip) {
    if (clip.bottom <= clip.top || clip.right <= clip.left) return;
    // White only where the picture does not land, so that every pixel is
    // written once: the result equals a white fill followed by the copy.
    const platform::Rect dest = pictureRect(view, picture.width(), picture.height());
    const int w = backBuffer.width(), h = backBuffer.height();
    const int x0 = std::clamp(dest.left, 0, w), x1 = std::clamp(dest.right, 0, w);
    const int y0 = std::clamp(dest.top, 0, h), y1 = std::clamp(dest.bottom, 0, h);
    fillRectWrittenOnce(backBuffer, {0, 0, w, y0}, platform::kWhite, clip);
    fillRectWrittenOnce(backBuffer, {0, y1, w, h}, platform::kWhite, clip);
    fillRectWrittenOnce(backBuffer, {0, y0, x0, y1}, platform::kWhite, clip);
    fillRectWrittenOnce(backBuffer, {x1, y0, w, y1}, platform::kWhite, clip);
    scalePicturePart(backBuffer, picture, view, scale_, clip);
}

void ViewCompositor::drawRedFrame(platform::Bitmap& backBuffer) {
    strokeRect(backBuffer, {0, 0, backBuffer.width() - 1, backBuffer.height() - 1}, kRedFramePenWidth,
               platform::kRed);
}

}  // namespace view
