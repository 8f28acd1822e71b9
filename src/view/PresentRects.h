#pragma once
// The rectangles a redraw changed, and the few blits that show them. A blit
// to a window costs more than its pixels: under Wine each one is calls into
// the system's drawing layer, and so is each piece of text drawn into one of
// the rectangles, so twenty slivers of a pointer's cross and its texts cost
// more than the box around them.
#include <vector>

#include "platform/Geometry.h"

namespace view {

// One blit's own cost, as the pixels a blit could copy in the same time:
// under Wine, on a 1920 x 1080 desktop, a small blit to the window costs
// about 1.2 µs beyond its pixels and a blit of the whole frame about 350 µs,
// each until the program is idle again.
constexpr long long kBlitCostPixels = 4096;

// Adds r to a list of disjoint rectangles, as the pieces of it that the list
// does not already hold.
void addDisjoint(std::vector<platform::Rect>& rects, const platform::Rect& r);

// Disjoint rectangles that together cover every pixel of parts (disjoint
// themselves), each two of them merged into their bounding box wherever one
// blit of it costs no more than the two blits it replaces, a blit costing
// blitCost pixels beyond its own. A box that grew over another rectangle
// without being worth merging with it keeps it and the other gives up the
// shared pixels. Empty parts are dropped.
std::vector<platform::Rect> mergeForPresent(std::vector<platform::Rect> parts,
                                            long long blitCost = kBlitCostPixels);

}  // namespace view
