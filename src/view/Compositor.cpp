#include "view/Compositor.h"

#include <algorithm>

namespace view {

void ViewCompositor::composeBase(platform::Bitmap& backBuffer, const platform::Bitmap& picture,
                                 const ViewState& view) {
    if (backBuffer.empty()) return;
    const platform::Rect dest = pictureRect(view, picture.width(), picture.height());
    // White only where the picture does not land, so that every pixel is
    // written once: the result equals a full white fill followed by the copy.
    const int w = backBuffer.width(), h = backBuffer.height();
    const bool covers = !picture.empty() && dest.right > dest.left && dest.bottom > dest.top;
    if (!covers) {
        fillBitmap(backBuffer, platform::kWhite);
        return;
    }
    const int x0 = std::clamp(dest.left, 0, w), x1 = std::clamp(dest.right, 0, w);
    const int y0 = std::clamp(dest.top, 0, h), y1 = std::clamp(dest.bottom, 0, h);
    fillRect(backBuffer, {0, 0, w, y0}, platform::kWhite);
    fillRect(backBuffer, {0, y1, w, h}, platform::kWhite);
    fillRect(backBuffer, {0, y0, x0, y1}, platform::kWhite);
    fillRect(backBuffer, {x1, y0, w, y1}, platform::kWhite);
    scalePicture(backBuffer, picture, view, scale_);
}

void ViewCompositor::drawRedFrame(platform::Bitmap& backBuffer) {
    strokeRect(backBuffer, {0, 0, backBuffer.width() - 1, backBuffer.height() - 1}, kRedFramePenWidth,
               platform::kRed);
}

}  // namespace view
