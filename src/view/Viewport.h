#pragma once
// The view state and its arithmetic: conversions between paint-box pixels and
// picture points, the clamp that keeps the picture over the window's centre,
// zoom steps about the cursor, pan steps and the edge auto-scroll. Pure
// functions; the UI owns the state, the redraws and the timer.
//
// Sizes passed as "window" are the main window's outer size (border
// included), not the paint box's; "picture" is the captured picture's size.
#include <array>

#include "model/chartAxis.h"
#include "platform/Geometry.h"

namespace view {

// The picture's top-left corner lies at paint-box point
// (offsetX · zoom, offsetY · zoom).
struct ViewState {
    Extended zoom = 1;
    Extended offsetX = 0;
    Extended offsetY = 0;
};

// Nearest integer, halves to the even neighbour (2.5 -> 2, -1.5 -> -2).
// Independent of the floating-point rounding mode. Throws EMathError for a
// value that is not finite or does not fit an int, rather than wrapping.
int roundHalfEven(Extended v);

// The pointer reads the picture point under the middle of its paint-box
// pixel, so that a picture pixel reads the same at every zoom: at zoom 1 it
// reads the pixel's middle, enlarged the middle of a screen pixel inside its
// block. imageToScreen is its inverse: the paint-box pixel that holds p, so
// imageToScreen(screenToImage(x, y)) is (x, y) at every zoom and offset.
RealPoint screenToImage(const ViewState& view, int x, int y);
platform::Point imageToScreen(const ViewState& view, RealPoint p);

// Picture corners (integer positions between pixels), for what lies on the
// grid of picture pixels: the picture's own edges and the crop rectangle.
// screenCornerToImage is the picture point under the top-left corner of the
// paint-box pixel (x, y); imageToScreenCorner the paint-box pixel whose
// top-left corner lies nearest to p's position, so the rectangle between two
// picture corners covers the paint-box pixels the picture between them fills.
RealPoint screenCornerToImage(const ViewState& view, int x, int y);
platform::Point imageToScreenCorner(const ViewState& view, RealPoint p);

// Where the whole picture lands in the paint box: its corners (0, 0) and
// (width, height) through imageToScreenCorner.
platform::Rect pictureRect(const ViewState& view, int pictureWidth, int pictureHeight);

// Keeps paint-box column Width div 2 between the picture's left and right
// edges and row Height div 2 between its top and bottom edges.
void clampOffsets(ViewState& view, int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

Extended zoomFactor();      // the extended value nearest to 1.2
Extended zoomUpperBound();  // 1.2^15
Extended zoomLowerBound();  // 1.2^-5

// One zoom step about the cursor: the picture point under the middle of the
// cursor's pixel stays under it; zoom stays within the bounds; the offsets
// are clamped. Returns false, changing nothing, while there is no picture
// (width <= 0); true means the caller redraws.
bool zoomStep(ViewState& view, bool zoomIn, int cursorX, int cursorY, int windowWidth, int windowHeight,
              int pictureWidth, int pictureHeight);

// The zoom at which a picture fits a paint box of availableWidth x
// availableHeight: 1 where it fits as it is, else as many zoom-out steps as
// it takes (each the division of zoomStep), at most down to zoomLowerBound.
Extended zoomToFit(int pictureWidth, int pictureHeight, int availableWidth, int availableHeight);

// One pan step to the mouse position (x, y): the picture follows the mouse
// pixel for pixel, then the offsets are clamped. The anchor moves to (x, y)
// even when the clamp refused the motion, so moving back pans back at once.
void panStep(ViewState& view, int& anchorX, int& anchorY, int x, int y, int windowWidth, int windowHeight,
             int pictureWidth, int pictureHeight);

// Auto-scroll while an axis end is dragged near the window's edge. A step
// moves the picture by a whole number of paint-box pixels along one axis;
// pixels may be 0 (the cursor is beyond the margin by less than 3 pixels),
// which still counts as a step: clamp and redraw.
struct AutoScrollStep {
    bool vertical = false;  // false: offsetX, true: offsetY
    int pixels = 0;         // added to the offset as pixels / zoom
};

struct AutoScrollSteps {
    std::array<AutoScrollStep, 4> step{};
    int count = 0;
    const AutoScrollStep* begin() const { return step.data(); }
    const AutoScrollStep* end() const { return step.data() + count; }
};

// The steps of one timer tick, in the order right, left, bottom, top. They
// depend only on the window and the cursor, so they can be worked out before
// any of them is applied. The caller runs, for each step,
// applyAutoScrollStep and then a redraw.
AutoScrollSteps autoScrollSteps(int windowWidth, int windowHeight, int cursorX, int cursorY);

// Moves the offset by the step and clamps.
void applyAutoScrollStep(ViewState& view, const AutoScrollStep& step, int windowWidth, int windowHeight,
                         int pictureWidth, int pictureHeight);

// Wheel rotation arrives in raw units; each full 120 units in one direction
// is one event, and smaller amounts add up across messages.
class WheelAccumulator {
public:
    static constexpr int kNotch = 120;
    // Adds the rotation of one message and returns the events it completes:
    // n > 0 means n up events (rotation away from the user), n < 0 means -n
    // down events.
    int add(int delta);
    void reset() { pending_ = 0; }

private:
    long long pending_ = 0;  // |pending_| < kNotch between calls
};

}  // namespace view
