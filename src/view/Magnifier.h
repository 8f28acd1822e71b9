#pragma once
// The loupe beside the pointer: where it goes, how much it enlarges, and the
// marks drawn over its enlarged picture. The caller composes the loupe's
// picture (composeLoupe) and overlays through loupeViewState, as it composes
// the view, and then adds the marks and copies the loupe into the frame it
// presents.
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "view/Viewport.h"

namespace view {

// At 96 pixels per inch; both grow with the display scale.
constexpr int kLoupeSize = 160;  // screen pixels, square
constexpr int kLoupeGap = 24;    // from the pointer to the loupe, right and down
constexpr Extended kLoupeMinMagnification = 8;

// The loupe's side at the display's pixels per inch: 160 at 96, 240 at 144.
int loupeSize(int pixelsPerInch);

// Screen pixels per image pixel: 8 (at 96 pixels per inch, grown with the
// display scale), or twice the view's zoom when that is more, so that the
// loupe always enlarges what the view shows.
Extended loupeMagnification(Extended viewZoom, int pixelsPerInch = 96);

// The loupe's top-left corner in the view: kLoupeGap right of and below the
// pointer, each direction flipped to the pointer's other side where the loupe
// would leave the view, so that it never covers the pointer. A view too small
// for either side keeps the loupe inside as far as it can. Where that place
// covers one of the rectangles to keep clear (the value texts), the
// pointer's other sides are tried, above, then left, then both; where every
// side covers one, the first place stays.
platform::Point loupeOrigin(platform::Point pointer, int viewWidth, int viewHeight, int size = kLoupeSize,
                            const std::vector<platform::Rect>& keepClear = {});

// The view state of the loupe's own square of size pixels: imagePoint lands
// in the middle of the loupe's centre pixel (size / 2, size / 2).
ViewState loupeViewState(RealPoint imagePoint, Extended magnification, int size = kLoupeSize);

// The loupe's picture, pixel for pixel what ViewCompositor::composeBase gives
// for loupeState at a magnification of 1 or more (as loupeMagnification
// always gives): the loupe changes with every pointer move, so it is built
// afresh each time by a loop made for a small, enlarged square.
void composeLoupe(platform::Bitmap& loupe, const platform::Bitmap& picture, const ViewState& loupeState);

// The marks over a composed loupe: the faint pixel grid along the picture
// pixels' edges, the crosshair through mark (an image point, usually the
// pointer's), and the frame. The crosshair and the frame are black and white
// together, so that they show on any picture.
void drawLoupeMarks(platform::Bitmap& loupe, const ViewState& loupeState, RealPoint mark);

// Copies the loupe into the frame with its top-left corner at origin,
// clipped to the frame.
void copyLoupe(platform::Bitmap& frame, const platform::Bitmap& loupe, platform::Point origin);

}  // namespace view
