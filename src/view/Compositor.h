#pragma once
// The picture part of a redraw and the red frame around the view; the UI runs
// the rest (sizing the back buffer, overlays, help box, present).
#include "platform/Bitmap.h"
#include "view/Raster.h"
#include "view/Viewport.h"

namespace view {

constexpr int kRedFramePenWidth = 10;

class ViewCompositor {
public:
    // The back buffer becomes white with the picture block-stretched into
    // pictureRect (all white for an empty picture, which the UI never
    // composes anyway).
    void composeBase(platform::Bitmap& backBuffer, const platform::Bitmap& picture, const ViewState& view);

    // The outline of (0, 0, width - 1, height - 1) in pure red with a pen 10
    // pixels wide centred on it: bands 5 pixels deep along the left and top
    // edges and 7 along the right and bottom ones (see strokeRect).
    static void drawRedFrame(platform::Bitmap& backBuffer);

private:
    ScaleCache scale_;
};

}  // namespace view
