#pragma once
// Where the main window stands: full screen on one monitor, or windowed at a
// place kept relative to that monitor's corner; and the "Full screen" option.
#include <functional>

#include "platform/Geometry.h"

namespace platform {
class NativeWindow;
}

namespace ui {

class WindowPlacement {
public:
    struct Actions {
        std::function<void()> wentFullScreen;  // a pan in progress ends, the view is drawn anew
    };
    WindowPlacement(platform::NativeWindow& window, Actions actions) : window_(window), actions_(std::move(actions)) {}

    int monitorIndex() const { return monitorIndex_; }
    void chooseMonitor(int index) { monitorIndex_ = index; }
    void chooseNextMonitor();  // after the last, the first
    // The chosen monitor; one that was detached since falls back to the first.
    // Throws when there is none.
    platform::Rect currentMonitor();

    bool fullScreen() const { return fullScreen_; }
    // What the window counts as for the next expandToFullScreen: when full
    // screen, the windowed place is not taken from its bounds.
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    bool fullScreenOption() const { return fullScreenOption_; }
    void setFullScreenOption(bool on) { fullScreenOption_ = on; }
    // The option on: full screen on the chosen monitor; off: a borderless
    // window goes back to its windowed place.
    void applyFullScreenOption();

    void goFullScreen(int index);
    void expandToFullScreen();
    void shrinkToWindowed();
    void centerOnMonitor();  // half the monitor's size, in its middle
    // Where centerOnMonitor would put it, kept as the windowed place only.
    void centerWindowedPlace();

private:
    platform::NativeWindow& window_;
    Actions actions_;
    int monitorIndex_ = 0;
    bool fullScreen_ = false;
    bool fullScreenOption_ = false;  // "Full screen": the windowed chart goes full screen
    platform::Rect windowed_;        // the windowed placement, relative to the monitor's top-left
};

}  // namespace ui
