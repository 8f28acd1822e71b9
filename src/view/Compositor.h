#pragma once
// The picture part of a redraw and the red frame around the view; the UI runs
// the rest (sizing the back buffer, overlays, help box, present).
#include <optional>

#include "platform/Bitmap.h"
#include "view/PictureScaler.h"
#include "view/Raster.h"
#include "view/Viewport.h"

namespace view {

constexpr int kRedFramePenWidth = 10;

class ViewCompositor {
public:
    // The back buffer becomes white with the picture block-stretched into
    // pictureRect (all white for an empty picture).
    void composeBase(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view);
    // What composeBase gives a back buffer of width x height inside rect
    // (within it), written row after row to out.
    void composeRectInto(uint32_t* out, const platform::Rect& rect, const platform::Bitmap& picture,
                         const ViewState& view, int width, int height);

    // A pan moves the whole composition by whole pixels more often than
    // not. When going from the view last composed to view is such a move
    // (checked on the maps, not assumed), returns it and expects
    // composeMoved next; otherwise returns nothing and changes nothing.
    std::optional<platform::Point> prepareMove(const platform::Bitmap& backBuffer, const platform::Bitmap& picture,
                                               const ViewState& view);
    // The back buffer, holding composeBase's pixels for the view last
    // composed, becomes what composeBase gives for view: its pixels move by
    // the prepared move and only what comes into sight is composed.
    void composeMoved(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view,
                      platform::Point move);

    // The outline of (0, 0, width - 1, height - 1) in pure red with a pen 10
    // pixels wide centred on it: bands 5 pixels deep along the left and top
    // edges and 7 along the right and bottom ones (see strokeRect).
    static void drawRedFrame(platform::Bitmap& backBuffer);

private:
    // composeBase for the pixels inside clip only.
    void composePart(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view,
                     const platform::Rect& clip);

    ScaleCache scale_;
};

}  // namespace view
