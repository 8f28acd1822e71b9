#pragma once
// What is drawn over the picture in one frame, kept as a list of drawing
// steps in their order (lines, texts, the help box, the red frame) instead
// of being drawn at once. Two frames' lists tell which steps changed, and
// each step knows the rectangles that hold every pixel it may change (its
// footprint), so a frame can be brought up to date by drawing again only
// where steps changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "view/TextExtents.h"

namespace view {

// Part of a point's marker (see PointMarkers.h): what of it lies within.
struct MarkerPart {
    platform::Point centre;
    uint32_t colour = 0;
    bool selected = false;
    platform::Rect within;
};
struct MarkerBatch {
    std::vector<MarkerPart> parts;        // drawn in this order
    std::vector<platform::Rect> footprint;  // what each part may change, within the frame
};
using MarkerParts = std::shared_ptr<const MarkerBatch>;

struct OverlayStep {
    enum class Kind : uint8_t { InvertLine, InvertDashedRect, Text, HelpBox, RedFrame, MarkerParts };
    Kind kind = Kind::InvertLine;
    platform::Point a, b;  // line ends, dashed rectangle corners; a: a text's top-left corner
    platform::Rect rect;            // help box, red frame outline
    std::string text;
    platform::Font font;
    bool opaque = false;   // a text's background
    MarkerParts markers;   // the same parts are the same pointer
    bool operator==(const OverlayStep&) const = default;
};

class OverlayList {
public:
    // Empties the list for a frame of this size; footprints are clipped to it.
    void clear(int frameWidth, int frameHeight);

    void invertLine(platform::Point a, platform::Point b);
    void invertDashedRect(platform::Point a, platform::Point b);
    void text(int x, int y, const std::string& text, const platform::Font& font, bool opaque);
    void helpBox(const platform::Rect& box);
    void redFrame();  // around the whole frame
    // Parts of point markers, drawn in their order as one step.
    void markerParts(MarkerParts parts);

    // The extent of text in font, as the frame's texts are measured.
    platform::Size textExtent(const platform::Font& font, const std::string& text) {
        return extents_.of(font, text);
    }

    size_t size() const { return count_; }
    platform::Size frameSize() const { return {width_, height_}; }
    const OverlayStep& operator[](size_t i) const { return steps_[i]; }

    // Rectangles within the frame, together holding every pixel that step i
    // may change; none when it changes nothing in the frame.
    struct Footprint {
        const platform::Rect* first;
        const platform::Rect* last;
        const platform::Rect* begin() const { return first; }
        const platform::Rect* end() const { return last; }
    };
    Footprint footprint(size_t i) const;

    // Draws step i, or every step in order, changing only pixels in clip.
    void drawStep(platform::Bitmap& target, size_t i, const platform::Rect& clip) const;
    void draw(platform::Bitmap& target, const platform::Rect& clip) const;

    void swap(OverlayList& other) noexcept;

private:
    // The next step's slot, filled in place: a frame lists much the same
    // steps as the last, so their strings keep their memory.
    OverlayStep& next(OverlayStep::Kind kind);
    void addFootprintRect(const platform::Rect& r);
    void addLineFootprint(platform::Point a, platform::Point b);

    int width_ = 0, height_ = 0;
    std::vector<OverlayStep> steps_;     // the first count_ are the list
    size_t count_ = 0;
    std::vector<platform::Rect> rects_;           // the footprints of all steps, one after the other
    std::vector<size_t> firstRect_;      // per step: where its footprint starts in rects_; one more at the end
    TextExtents extents_;
};

// Rectangle helpers on platform::Rect (right and bottom exclusive).
bool isEmpty(const platform::Rect& r);
platform::Rect intersection(const platform::Rect& a, const platform::Rect& b);
bool intersects(const platform::Rect& a, const platform::Rect& b);
long long area(const platform::Rect& r);

}  // namespace view
