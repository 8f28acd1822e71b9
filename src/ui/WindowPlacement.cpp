/*
 * Moves the window between full screen and a windowed place. That place is stored as an offset
 * from the monitor's corner, so it carries over when another monitor is chosen. Bounds are
 * computed from currentMonitor, which reads the monitor list afresh and resets an index that no
 * longer fits.
 */
#include "ui/WindowPlacement.h"

#include <stdexcept>

#include "platform/Screen.h"
#include "platform/Window.h"

namespace ui {

void WindowPlacement::chooseNextMonitor() {
    ++monitorIndex_;
    if (monitorIndex_ >= static_cast<int>(platform::monitors().size())) monitorIndex_ = 0;
}

platform::Rect WindowPlacement::currentMonitor() {
    const auto list = platform::monitors();
    if (list.empty()) throw std::runtime_error("No monitor is attached");
    if (monitorIndex_ < 0 || monitorIndex_ >= static_cast<int>(list.size())) monitorIndex_ = 0;
    return list[monitorIndex_];
}

void WindowPlacement::applyFullScreenOption() {
    if (fullScreenOption_)
        goFullScreen(monitorIndex_);
    else if (window_.borderStyle() == platform::BorderStyle::None)
        shrinkToWindowed();
}

void WindowPlacement::goFullScreen(int index) {
    if (index < 0 || index >= static_cast<int>(platform::monitors().size())) return;
    window_.setBorderStyle(platform::BorderStyle::None);
    if (actions_.wentFullScreen) actions_.wentFullScreen();
    expandToFullScreen();
    fullScreenOption_ = true;
}

void WindowPlacement::expandToFullScreen() {
    const platform::Rect m = currentMonitor();
    // Taken only while windowed, or a second call would store the monitor's own bounds as the
    // windowed place. A window at left 2020 on a monitor starting at 1920 is kept as 100, and
    // shrinkToWindowed adds the corner again.
    if (!fullScreen_) {
        const platform::Rect w = window_.bounds();
        windowed_ = platform::Rect::withSize(w.left - m.left, w.top - m.top, w.width(), w.height());
    }
    window_.setBounds(m);
    window_.setBorderStyle(platform::BorderStyle::None);
    fullScreen_ = true;
}

void WindowPlacement::shrinkToWindowed() {
    const platform::Rect m = currentMonitor();
    fullScreen_ = false;
    window_.setBounds(platform::Rect::withSize(m.left + windowed_.left, m.top + windowed_.top, windowed_.width(),
                                               windowed_.height()));
    window_.setBorderStyle(platform::BorderStyle::Sizeable);
}

void WindowPlacement::centerWindowedPlace() {
    const platform::Rect m = currentMonitor();
    // A monitor of 1920 x 1080 gives a place of 960 x 540 at offset (480, 270).
    windowed_ = platform::Rect::withSize(m.width() / 4, m.height() / 4, m.width() / 2, m.height() / 2);
}

void WindowPlacement::centerOnMonitor() {
    centerWindowedPlace();
    const platform::Rect m = currentMonitor();
    window_.setBounds(platform::Rect::withSize(m.left + windowed_.left, m.top + windowed_.top, windowed_.width(),
                                               windowed_.height()));
}

}  // namespace ui
