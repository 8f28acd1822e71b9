#pragma once
// Text extents measured once per (font, text): a frame measures the same
// labels and help lines on every redraw, and on the real desktop each
// measurement is a call into the system.
#include <string>
#include <unordered_map>

#include "platform/Font.h"
#include "platform/Geometry.h"

namespace view {

class TextExtents {
public:
    platform::Size of(const platform::Font& font, const std::string& text);

private:
    // Live values bring new texts on every pointer move: past this many the
    // cache starts again rather than grow without end.
    static constexpr size_t kLimit = 512;
    platform::Font font_;
    bool haveFont_ = false;
    std::unordered_map<std::string, platform::Size> extents_;
};

}  // namespace view
