#pragma once
// What the paint box shows of the chart: the viewport over the picture, the
// composed frame kept between redraws, where the value labels were drawn,
// and the magnifier beside the pointer; composing a frame and presenting
// what changed of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/PointsTable.h"
#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "ui/LabelAreas.h"
#include "view/KeptComposition.h"
#include "view/OverlayList.h"
#include "view/PointMarkers.h"
#include "view/Viewport.h"

namespace platform {
class NativeWindow;
}

namespace ui {

// Where one pass of the overlays is listed: the view's own frame, or the
// loupe's square with its enlarged view state.
struct OverlayTarget {
    view::OverlayList& list;
    const view::ViewState& viewState;
    bool isView;  // the loupe's labels are not where a click finds them
    view::MarkersOverSteps& markersOver;
    const std::vector<uint32_t>* markersDrawn;  // the markers the target's composition holds (none: all)
};

// What one frame shows over the picture.
struct FrameContent {
    view::CompositionLayer markers;  // the points' markers, part of the composition
    std::function<DrawnLabels(const OverlayTarget&)> drawOverlays;  // the view's pass, then the loupe's
    std::optional<std::vector<std::string>> helpLines;              // none: no help box
    const platform::Font* helpFont = nullptr;
    // The loupe, while it shows at the pointer.
    struct Loupe {
        platform::Point cursor;
        const model::PointsTable* markers = nullptr;  // none while the points are hidden
        RealPoint markAt;                             // where a mark would land
    };
    std::optional<Loupe> loupe;
};

class ViewPresenter {
public:
    ViewPresenter(platform::NativeWindow& window, const platform::Bitmap& picture)
        : window_(window), picture_(picture) {}

    view::ViewState& viewport() { return viewport_; }
    const view::ViewState& viewport() const { return viewport_; }
    const platform::Bitmap& frame() const { return frame_; }
    const std::vector<std::string>& helpLines() const { return helpLines_; }  // as last drawn
    LabelAreas& labelAreas() { return labelAreas_; }
    const LabelAreas& labelAreas() const { return labelAreas_; }

    // Composes the frame at the client area's size and presents what changed.
    void compose(const FrameContent& content);
    void presentWholeNextTime() { kept_.presentWholeNextTime(); }
    void forgetComposition() { kept_.forget(); }

    RealPoint screenToImage(int x, int y) const { return view::screenToImage(viewport_, x, y); }
    platform::Point imageToScreen(RealPoint p) const { return view::imageToScreen(viewport_, p); }
    // Zoom 1, the picture in the middle of the window.
    void centre();
    // The picture at this zoom in the middle of the paint box.
    void centreInClient(Extended zoom);
    bool zoomStep(bool in, platform::Point about);  // false: nothing changed
    void pan(platform::Point& anchor, platform::Point to);  // the anchor follows
    void clampOffsets();
    void autoScrollStep(const view::AutoScrollStep& step);

private:
    platform::Size pictureSize() const { return {picture_.width(), picture_.height()}; }
    void drawHelp(const std::vector<std::string>& lines, const platform::Font& font);
    void presentWithLoupe(view::FrameDamage damage, const FrameContent& content);

    platform::NativeWindow& window_;
    const platform::Bitmap& picture_;
    view::ViewState viewport_;            // zoom and offsets
    platform::Bitmap frame_;              // the composed frame, at the client area's size
    std::vector<std::string> helpLines_;
    view::KeptComposition kept_;          // the frame's composition between redraws
    view::OverlayList overlays_;          // what the redraw in progress draws over the picture
    view::MarkersOverSteps markersOver_;  // the markers drawn again over the axes and the mark
    LabelAreas labelAreas_;
    std::vector<platform::Rect> pointValueTexts_;  // as last drawn: the loupe keeps clear of them
    // The magnifier beside the pointer. The frame holds it only while it is
    // presented, so that export and copy get the view alone.
    struct Loupe {
        platform::Bitmap square;      // the loupe as composed, loupeSize square at the display's scale
        platform::Bitmap underneath;  // the frame's pixels it covers while presented
        platform::Point origin;       // its top-left corner in the frame
        std::optional<platform::Rect> shown;  // where the window shows it now
        view::OverlayList overlays;
        view::MarkersInSmallFrame markers;
        view::MarkersOverSteps markersOver;
    } loupe_;
};

}  // namespace ui
