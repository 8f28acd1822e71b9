/*
 * Builds each view in a frame bitmap kept between redraws and presents only what changed of it. A
 * redraw first lists its overlays; the kept composition compares that list with the last one and
 * mends the frame, and the loupe lies over the result just while it is presented. The methods that
 * zoom, pan and centre change the viewport alone, so their effect shows with the next compose.
 */
#include "ui/ViewPresenter.h"

#include <algorithm>
#include <cstring>

#include "platform/Font.h"
#include "platform/Window.h"
#include "view/Magnifier.h"
#include "view/Overlays.h"

namespace ui {

namespace {

// The part of frame that a copyLoupe at origin covers, into under (of the
// loupe's size); copyLoupe of under puts it back.
void saveUnderneath(const platform::Bitmap& frame, platform::Point origin, platform::Bitmap& under) {
    // Clipped to the frame: with under 200 wide and origin.x at -30, x0 is 0 and x1 is 170, so the
    // pixels land in columns 30 to 199 of under and columns 0 to 29 keep what they held.
    const int x0 = std::max(0, origin.x), x1 = std::min(frame.width(), origin.x + under.width());
    const int y0 = std::max(0, origin.y), y1 = std::min(frame.height(), origin.y + under.height());
    // A negative width would become a huge byte count in memcpy. An empty range of rows needs no
    // such check, as the loop then does not run.
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y)
        std::memcpy(under.row(y - origin.y) + (x0 - origin.x), frame.row(y) + x0, sizeof(uint32_t) * (x1 - x0));
}

}  // namespace

// A chart without a picture shows an empty view, never the last one's.
void ViewPresenter::compose(const FrameContent& content) {
    const platform::Size client = window_.clientSize();
    if (frame_.width() != client.width || frame_.height() != client.height) frame_.setSize(client.width, client.height);
    // Leaves the label areas, the point value texts and a pending request to present the whole
    // frame as they were.
    if (frame_.empty()) return;
    // The last update swapped the steps shown before into this list, so they have to go before new
    // ones are added.
    overlays_.clear(frame_.width(), frame_.height());
    const DrawnLabels drawn = content.drawOverlays({overlays_, viewport_, true, markersOver_, nullptr});
    labelAreas_.takeDrawn(drawn);
    // Stored before presentWithLoupe, which places the loupe by them.
    pointValueTexts_ = drawn.pointValues;
    overlays_.redFrame();
    if (content.helpLines) drawHelp(*content.helpLines, *content.helpFont);
    presentWithLoupe(kept_.update(frame_, picture_, viewport_, content.markers, overlays_), content);
}

void ViewPresenter::drawHelp(const std::vector<std::string>& lines, const platform::Font& font) {
    helpLines_ = lines;
    // The box and the line positions follow from all the extents together, so every line is
    // measured before anything is listed. The box is listed ahead of the texts, which lie on it.
    std::vector<platform::Size> extents;
    for (const std::string& line : helpLines_) extents.push_back(overlays_.textExtent(font, line));
    const view::HelpBoxLayout layout = view::layoutHelpBox(extents);
    overlays_.helpBox(layout.box);
    for (size_t i = 0; i < helpLines_.size(); ++i)
        overlays_.text(layout.lineAt[i].x, layout.lineAt[i].y, helpLines_[i], font, true);
}

// The loupe is composed as the view is, over the frame that is complete but
// for it, and taken out again once presented, so that the kept frame, the
// export and the copied image never hold it. Where it was shown before is
// presented too, to take it off the window.
void ViewPresenter::presentWithLoupe(view::FrameDamage damage, const FrameContent& content) {
    const std::optional<platform::Rect> before = loupe_.shown;
    loupe_.shown.reset();
    if (content.loupe) {
        const FrameContent::Loupe& wanted = *content.loupe;
        const int pixelsPerInch = platform::screenPixelsPerInch();
        const int size = view::loupeSize(pixelsPerInch);
        platform::Bitmap& square = loupe_.square;
        // The square and the pixels saved under it are resized together, as both are copied to and
        // from the same place in the frame.
        if (square.width() != size) {
            square.setSize(size, size);
            loupe_.underneath.setSize(size, size);
        }
        const RealPoint at = screenToImage(wanted.cursor.x, wanted.cursor.y);
        const view::ViewState state =
            view::loupeViewState(at, view::loupeMagnification(viewport_.zoom, pixelsPerInch), size);
        view::composeLoupe(square, picture_, state);
        if (wanted.markers) loupe_.markers.draw(square, *wanted.markers, state);
        loupe_.overlays.clear(size, size);
        // A null list would mean that all markers are drawn, so hidden points need an empty one.
        static const std::vector<uint32_t> noMarkers;
        content.drawOverlays({loupe_.overlays, state, false, loupe_.markersOver,
                              wanted.markers ? &loupe_.markers.drawn() : &noMarkers});
        loupe_.overlays.draw(square, {0, 0, size, size});
        view::drawLoupeMarks(square, state, wanted.markAt);

        loupe_.origin = view::loupeOrigin(wanted.cursor, frame_.width(), frame_.height(), size, pointValueTexts_);
        // Saved before the loupe is copied in; the other way round, the last step would put the
        // loupe's own pixels back and leave them in the kept frame.
        saveUnderneath(frame_, loupe_.origin, loupe_.underneath);
        view::copyLoupe(frame_, square, loupe_.origin);
        loupe_.shown = platform::Rect::withSize(loupe_.origin.x, loupe_.origin.y, size, size);
    }
    if (damage.whole) {
        window_.present(frame_);
    } else {
        // A loupe that moved adds two parts, its old place and its new one; with no loupe and no
        // damage nothing is presented.
        for (const auto& part : {before, loupe_.shown})
            if (part) damage.parts.push_back(*part);
        if (!damage.parts.empty()) window_.presentParts(frame_, damage.parts);
    }
    if (content.loupe) view::copyLoupe(frame_, loupe_.underneath, loupe_.origin);
}

void ViewPresenter::centre() {
    const platform::Rect w = window_.bounds();
    viewport_.zoom = 1;
    viewport_.offsetX = w.width() / 2 - picture_.width() / 2;
    viewport_.offsetY = w.height() / 2 - picture_.height() / 2;
}

void ViewPresenter::centreInClient(Extended zoom) {
    const platform::Size client = window_.clientSize();
    viewport_.zoom = zoom;
    // Offsets count picture pixels, so the client size is divided by the zoom first: 800 wide at
    // zoom 2 with a picture 300 wide gives (400 - 300) / 2 = 50.
    viewport_.offsetX = (client.width / zoom - picture_.width()) / 2;
    viewport_.offsetY = (client.height / zoom - picture_.height()) / 2;
}

bool ViewPresenter::zoomStep(bool in, platform::Point about) {
    const platform::Rect b = window_.bounds();
    return view::zoomStep(viewport_, in, about.x, about.y, b.width(), b.height(), pictureSize().width,
                          pictureSize().height);
}

void ViewPresenter::pan(platform::Point& anchor, platform::Point to) {
    const platform::Rect b = window_.bounds();
    view::panStep(viewport_, anchor.x, anchor.y, to.x, to.y, b.width(), b.height(), pictureSize().width,
                  pictureSize().height);
}

void ViewPresenter::clampOffsets() {
    const platform::Rect b = window_.bounds();
    view::clampOffsets(viewport_, b.width(), b.height(), pictureSize().width, pictureSize().height);
}

void ViewPresenter::autoScrollStep(const view::AutoScrollStep& step) {
    const platform::Rect b = window_.bounds();
    view::applyAutoScrollStep(viewport_, step, b.width(), b.height(), pictureSize().width, pictureSize().height);
}

}  // namespace ui
