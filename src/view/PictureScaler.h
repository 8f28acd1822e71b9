#pragma once
// The picture's block stretch into a frame, exact to the pixel at every zoom
// (see scalePicture), with the maps kept from frame to frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "view/RowKernels.h"
#include "view/Viewport.h"

namespace view {

// Per-axis source ranges of the picture's block stretch, reused from frame to
// frame while the picture's size, the view and the target size stay the
// same, so that a redraw allocates nothing.
class ScaleCache {
public:
    ScaleCache();
    // Builds enlarged rows with kernel from now on (the processor must have
    // it); lets the tests check each kernel against the others.
    void useKernel(RowKernel kernel);

    // One axis: the visible destination range [first, end) and, for each
    // k in it, start[k - first], one entry more than the range. Shrunk,
    // destination pixel k combines the source range [start[i], start[i + 1]);
    // otherwise it takes start[i].
    struct Axis {
        int first = 0, end = 0;
        std::vector<int> start;
        bool identity = false;  // not shrunk, and each pixel takes the next source pixel
        bool shrunk = false;    // zoom < 1
        // Shrunk: every range but the first and the last of the visible
        // range has minRun or minRun + 1 pixels (unless uneven).
        int minRun = 1;
        bool uneven = false;
        int count() const { return end - first; }
    };

    const Axis& columns() const { return columns_; }
    const Axis& rows() const { return rows_; }

    // Recomputes the maps unless the key is unchanged.
    void prepare(int sourceWidth, int sourceHeight, const ViewState& view, int targetWidth, int targetHeight);

    // Whether what scalePicture drew for the maps last prepared, moved by
    // some (dx, dy) within the target, is exactly what it draws for view
    // wherever a moved pixel lands, the picture's rectangle moving by as
    // much: the view differs only in its offsets, and the new maps are the
    // old ones moved. Then the maps become those of view and the move is
    // returned; otherwise nothing changes.
    std::optional<platform::Point> prepareMoved(int sourceWidth, int sourceHeight, const ViewState& view,
                                                int targetWidth, int targetHeight);

private:
    struct Key {
        int sw = -1, sh = -1;
        Extended zoom = 0, offsetX = 0, offsetY = 0;
        int tw = -1, th = -1;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    Axis columns_, rows_;
    Axis movedColumns_, movedRows_;  // prepareMoved's candidates, kept for their memory
    std::vector<uint16_t> blockCodes_;   // enlarged columns: one code per block of pixels (see Raster.cpp)
    std::vector<uint8_t> blockLanes_;    // and for the widest kernel, one lane per pixel
    int blocks_ = 0;
    RowKernel kernel_;
    // Rows built on the way; resize keeps the capacity, so they grow once
    // and then stay.
    std::vector<uint32_t> combinedRow_;  // AND of the source rows of one destination row
    std::vector<uint32_t> builtRow_;     // one destination row, built once and copied to its rows
    void adoptBlocks(int sourceWidth);
    friend void scalePicturePart(platform::Bitmap&, const platform::Bitmap&, const ViewState&, ScaleCache&,
                                 const platform::Rect&);
    friend void composeRectInto(uint32_t*, const platform::Rect&, const platform::Bitmap&, const ViewState&,
                                ScaleCache&, int, int);
};

// Copies the whole of source into pictureRect(view), which may reach outside
// target, by a block stretch without smoothing that agrees with what the
// pointer reads (screenToImage):
// - zoom >= 1: a destination pixel takes the source pixel under its middle,
//   so each source pixel becomes a block. A middle exactly on the picture's
//   outer edge takes the edge pixel.
// - zoom < 1: each source pixel goes to the destination pixel that holds its
//   middle (imageToScreen), one whose middle lies beyond the rectangle to the
//   rectangle's nearest edge pixel, and the source pixels of a destination
//   pixel are combined by bitwise AND, so that a dark line on a light ground
//   stays visible. The source pixel under a destination pixel's middle is
//   always among them.
// Pixels of target outside the rectangle are left untouched.
void scalePicture(platform::Bitmap& target, const platform::Bitmap& source, const ViewState& view, ScaleCache& cache);

// scalePicture for the pixels of target inside clip only: each of them gets
// what scalePicture gives it, and no other pixel changes.
void scalePicturePart(platform::Bitmap& target, const platform::Bitmap& source, const ViewState& view,
                      ScaleCache& cache, const platform::Rect& clip);

// What a white target of targetWidth x targetHeight holds inside rect
// (within it) after scalePicture, written row after row to out.
void composeRectInto(uint32_t* out, const platform::Rect& rect, const platform::Bitmap& source, const ViewState& view,
                     ScaleCache& cache, int targetWidth, int targetHeight);

}  // namespace view
