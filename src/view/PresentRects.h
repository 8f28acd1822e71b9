#pragma once
// The rectangles a redraw changed, made into the blits that show them. A
// blit to a window costs more than its pixels: under Wine every one is a
// call through the system's drawing layer and a piece of the next update
// of the X server, so twenty slivers of a pointer's cross and its texts
// cost more than one blit of the box around them.
#include <vector>

#include "platform/Geometry.h"

namespace view {

// One blit's own cost, as the pixels that a blit could copy in the same
// time. Under Wine a blit to the window costs about 1.2 µs beyond its
// pixels and a 1920 x 1080 frame about 350 µs (tests/wine/present_timing).
constexpr long long kBlitCostPixels = 4096;

// Rectangles that together cover every pixel of parts, each two merged into
// their bounding box wherever one blit of it costs no more than the two
// blits it replaces (a blit costing blitCost pixels beyond its own). So the
// blits and pixels together never cost more than those of parts. Parts may
// overlap, and so may the rectangles returned (those cross without either
// being worth the merge); empty parts are dropped.
std::vector<platform::Rect> mergeForPresent(std::vector<platform::Rect> parts,
                                            long long blitCost = kBlitCostPixels);

}  // namespace view
