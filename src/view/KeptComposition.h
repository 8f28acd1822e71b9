#pragma once
// The view's frame kept from one redraw to the next. The composition (the
// scaled picture, the white margins, and a layer drawn over them such as
// the points' markers) is composed only when the picture, the zoom, the
// offsets, the frame's size or the layer's key change; otherwise a redraw
// starts from the kept composition (moved, for a view that only moved by
// whole pixels): it puts the composition back only where overlay steps
// changed (from the pixels kept from under the shown steps, or made again
// from the picture), draws the new steps there, and tells which rectangles
// to present. Either way the frame ends up exactly as composing it afresh
// and drawing every step over it would leave it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "view/Compositor.h"
#include "view/OverlayList.h"
#include "view/PresentRects.h"
#include "view/Viewport.h"

namespace view {

// What a redraw changed in the frame.
struct FrameDamage {
    bool whole = false;                  // present the whole frame
    std::vector<platform::Rect> parts;  // otherwise only these (disjoint) parts, merged for few blits
};

// What the composition draws over the picture, under every overlay step.
// Its key changes whenever its drawing would (the view and the frame aside,
// which the composition watches itself): many marks that change seldom cost
// nothing from one redraw to the next, where as overlay steps they would
// all be listed and compared each time.
struct CompositionLayer {
    uint64_t key = 0;
    std::function<void(platform::Bitmap& frame, const ViewState& view)> draw;  // none: no layer
};

class KeptComposition {
public:
    // Brings frame (already at its size) up to picture by view with layer
    // and then the steps of overlays drawn over it. overlays is taken over;
    // what it holds afterwards is scratch for the next frame's list.
    FrameDamage update(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                       const CompositionLayer& layer, OverlayList& overlays);

    // The next update presents the whole frame (the window lost what it
    // showed), without composing it again.
    void presentWholeNextTime() { presentWhole_ = true; }

    // The next update composes afresh, for pixels of the picture changed in
    // place (a new picture is noticed by itself).
    void forget() { valid_ = false; }

private:
    struct Key {
        uint64_t picture = 0, frame = 0, layer = 0;
        bool layered = false;
        ViewState view;
        bool operator==(const Key& o) const {
            return picture == o.picture && frame == o.frame && layer == o.layer && layered == o.layered &&
                   view.zoom == o.view.zoom &&
                   view.offsetX == o.view.offsetX && view.offsetY == o.view.offsetY;
        }
    };
    void composeAfresh(platform::Bitmap& frame, const platform::Bitmap& picture, const ViewState& view,
                       const CompositionLayer& layer, const OverlayList& overlays);
    // Keeps the frame's pixels under each step of overlays (or leaves them to
    // be made again from the picture), then draws the steps.
    void keepUnderAndDraw(platform::Bitmap& frame, const OverlayList& overlays, bool remadeWhenNeeded);
    // Shown step k's patch made from the picture, for a step whose pixels
    // were not kept.
    void remake(size_t k, const platform::Bitmap& frame, const platform::Bitmap& picture);
    // The frame back to the bare composition, from what the shown steps hid.
    void putBackUnderShown(platform::Bitmap& frame) const;
    // Pixels kept from under one step, row by row; its memory is reused
    // from step to step, never zeroed, since the copy fills it. remade: not
    // kept, to be made from the picture (a bare composition, no layer).
    struct Patch {
        std::unique_ptr<uint32_t[]> pixels;
        size_t capacity = 0;
        bool remade = false;
        uint32_t* reserve(size_t count);
        const uint32_t* data() const { return pixels.get(); }
        // Holds step's footprint in list from now on, each rectangle's
        // pixels written by fillRect(rect, into).
        template <class FillRect>
        void fill(const OverlayList& list, size_t step, FillRect&& fillRect);
    };
    Patch keepUnder(const platform::Bitmap& frame, const OverlayList& list, size_t step);
    Patch sparePatch();

    bool valid_ = false;
    bool presentWhole_ = false;
    Key key_;
    ViewCompositor compositor_;
    OverlayList shown_;
    // Per shown step: the composition's pixels under its footprint, the
    // footprint's rectangles one after the other, row by row.
    std::vector<Patch> under_;
    // Scratch, kept for its memory.
    std::vector<Patch> nextUnder_, spare_;
    std::vector<int> match_;
    std::vector<bool> oldKept_;
    std::vector<size_t> reaching_;
    std::vector<platform::Rect> dirty_;
};

}  // namespace view
