/*
 * Converts between paint-box pixels and picture points, and changes the zoom and offsets behind
 * that mapping. Offsets are in picture units, so a screen position is (offset + p) * zoom, and the
 * two conversion pairs differ only by half a pixel. Zooming, panning and auto-scrolling each write
 * the new offsets first and finish in clampOffsets, which divides by the zoom and so needs its
 * final value. Positions turned into pixels pass through roundHalfEven and can therefore throw.
 */
#include "view/Viewport.h"

#include <climits>
#include <cmath>

namespace view {

int roundHalfEven(Extended v) {
    // NaN has to stop here: both range comparisons below are false for it, and it would reach the
    // cast.
    if (!std::isfinite(v)) throw EMathError(fpcheck::kInvalidOperation);
    // v - floor(v) is exact in binary floating point, so the tie test does
    // not depend on the current rounding mode.
    Extended r = std::floor(v);
    const Extended fraction = v - r;
    // The parity test uses != 0 because fmod keeps the sign of r: -0.5 has floor -1 and remainder
    // -1, so it goes up to 0. 3.5 has floor 3 and goes up to 4.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
    // Tested after rounding, so INT_MAX + 0.4 still passes, and before the cast, which is
    // undefined for a value outside int.
    if (r < static_cast<Extended>(INT_MIN) || r > static_cast<Extended>(INT_MAX))
        throw EMathError(fpcheck::kInvalidOperation);
    return static_cast<int>(r);
}

// At zoom 2 and offset 3, pixel 10 reads 10.5 / 2 - 3 = 2.25, and imageToScreen returns (3 + 2.25)
// * 2 - 0.5 = 10.
RealPoint screenToImage(const ViewState& view, int x, int y) {
    return {(x + 0.5L) / view.zoom - view.offsetX, (y + 0.5L) / view.zoom - view.offsetY};
}

platform::Point imageToScreen(const ViewState& view, RealPoint p) {
    return {roundHalfEven((view.offsetX + p.x) * view.zoom - 0.5L),
            roundHalfEven((view.offsetY + p.y) * view.zoom - 0.5L)};
}

RealPoint screenCornerToImage(const ViewState& view, int x, int y) {
    return {x / view.zoom - view.offsetX, y / view.zoom - view.offsetY};
}

platform::Point imageToScreenCorner(const ViewState& view, RealPoint p) {
    return {roundHalfEven((view.offsetX + p.x) * view.zoom), roundHalfEven((view.offsetY + p.y) * view.zoom)};
}

platform::Rect pictureRect(const ViewState& view, int pictureWidth, int pictureHeight) {
    const platform::Point topLeft = imageToScreenCorner(view, {0, 0});
    const platform::Point bottomRight =
        imageToScreenCorner(view, {static_cast<Extended>(pictureWidth), static_cast<Extended>(pictureHeight)});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void clampOffsets(ViewState& view, int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    // Whole-pixel halves: a window 801 wide gives 400.
    const int hx = windowWidth / 2;
    const int hy = windowHeight / 2;
    // The upper limit puts the picture's left edge on column hx, the lower one its right edge. For
    // a window of 800, zoom 2 and a picture 300 wide, offsetX stays within -100 to 200.
    if (view.offsetX > hx / view.zoom) view.offsetX = hx / view.zoom;
    if (view.offsetX < hx / view.zoom - pictureWidth) view.offsetX = hx / view.zoom - pictureWidth;
    if (view.offsetY > hy / view.zoom) view.offsetY = hy / view.zoom;
    if (view.offsetY < hy / view.zoom - pictureHeight) view.offsetY = hy / view.zoom - pictureHeight;
}

Extended zoomFactor() { return 1.2L; }

// The bounds are built by the same operations a run of steps from zoom 1
// performs (multiply by 1.2 fifteen times, divide by 1.2 five times), so
// that such a run reaches the bound exactly and the >= / <= clamps catch it.
// powl or squaring may round differently in the last bit.
Extended zoomUpperBound() {
    // Worked out once, on the first call; about 15.4.
    static const Extended bound = [] {
        Extended z = 1;
        for (int i = 0; i < 15; ++i) z *= zoomFactor();
        return z;
    }();
    return bound;
}

Extended zoomLowerBound() {
    static const Extended bound = [] {
        Extended z = 1;
        for (int i = 0; i < 5; ++i) z /= zoomFactor();
        return z;
    }();
    return bound;
}

bool zoomStep(ViewState& view, bool zoomIn, int cursorX, int cursorY, int windowWidth, int windowHeight,
              int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0) return false;
    // Read before the zoom changes, since the new offsets are solved for this point.
    const RealPoint p = screenToImage(view, cursorX, cursorY);
    if (zoomIn) {
        view.zoom = view.zoom * zoomFactor();
        if (view.zoom >= zoomUpperBound()) view.zoom = zoomUpperBound();
    } else {
        view.zoom = view.zoom / zoomFactor();
        if (view.zoom <= zoomLowerBound()) view.zoom = zoomLowerBound();
    }
    // This is screenToImage solved for the offset. With the cursor at 99, offset 0 and zoom going
    // from 1 to 1.2, p.x is 99.5 and the offset becomes 99.5 / 1.2 - 99.5, about -16.6.
    view.offsetX = (cursorX + 0.5L) / view.zoom - p.x;
    view.offsetY = (cursorY + 0.5L) / view.zoom - p.y;
    clampOffsets(view, windowWidth, windowHeight, pictureWidth, pictureHeight);
    return true;
}

Extended zoomToFit(int pictureWidth, int pictureHeight, int availableWidth, int availableHeight) {
    Extended zoom = 1;
    // A picture 1000 wide in 800 takes two steps, 833 and then 694. Pinning the zoom to the bound
    // ends the loop even if the picture is still too large there.
    while ((pictureWidth * zoom > availableWidth || pictureHeight * zoom > availableHeight) && zoom > zoomLowerBound()) {
        zoom = zoom / zoomFactor();
        if (zoom <= zoomLowerBound()) zoom = zoomLowerBound();
    }
    return zoom;
}

void panStep(ViewState& view, int& anchorX, int& anchorY, int x, int y, int windowWidth, int windowHeight,
             int pictureWidth, int pictureHeight) {
    // Widened before subtracting, so distant int positions cannot overflow.
    const long long dx = static_cast<long long>(anchorX) - x;
    const long long dy = static_cast<long long>(anchorY) - y;
    // A drag 10 pixels to the right at zoom 2 gives dx = -10 and raises the offset by 5, which is
    // 10 pixels on screen.
    view.offsetX = view.offsetX - dx / view.zoom;
    view.offsetY = view.offsetY - dy / view.zoom;
    clampOffsets(view, windowWidth, windowHeight, pictureWidth, pictureHeight);
    anchorX = x;
    anchorY = y;
}

AutoScrollSteps autoScrollSteps(int windowWidth, int windowHeight, int cursorX, int cursorY) {
    AutoScrollSteps steps;
    auto add = [&steps](bool vertical, long long pixels) {
        steps.step[steps.count++] = {vertical, static_cast<int>(pixels)};
    };
    // 64-bit so that a cursor far outside the window cannot overflow.
    const long long w = windowWidth, h = windowHeight, x = cursorX, y = cursorY;
    // With w = 1000 the margins are 950 and 50: a cursor at 980 gives -10, one at 20 gives +10.
    const long long right = (w * 19) / 20;
    if (x > right) add(false, -((x - right) / 3));
    const long long left = w / 20;
    if (x < left) add(false, (left - x) / 3);
    const long long bottom = (h * 19) / 20;
    if (y > bottom) add(true, -((y - bottom) / 3));
    const long long top = h / 20;
    if (y < top) add(true, (top - y) / 3);
    return steps;
}

void applyAutoScrollStep(ViewState& view, const AutoScrollStep& step, int windowWidth, int windowHeight,
                         int pictureWidth, int pictureHeight) {
    if (step.vertical)
        view.offsetY = view.offsetY + step.pixels / view.zoom;
    else
        view.offsetX = view.offsetX + step.pixels / view.zoom;
    clampOffsets(view, windowWidth, windowHeight, pictureWidth, pictureHeight);
}

int WheelAccumulator::add(int delta) {
    // The remainder keeps its sign: 100 then 50 gives one event and leaves 30; a following -160
    // gives one down event and leaves -10.
    pending_ += delta;
    const long long events = pending_ / kNotch;  // truncates toward zero
    pending_ -= events * kNotch;
    return static_cast<int>(events);
}

}  // namespace view
