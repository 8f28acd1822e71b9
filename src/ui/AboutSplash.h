#pragma once
// The About box, which is also the start-up splash.
#include <memory>

#include "platform/Forms.h"
#include "platform/Timer.h"

namespace ui {

inline constexpr const char* kMakerWebAddress = "https://www.quintaloo.com/velmora";

class AboutSplash {
public:
    AboutSplash();  // shows the splash; its timer closes it once after 3000 ms
    void showModal();
    bool splashTimerRunning() const { return splashTimer_->enabled(); }

private:
    void closeSplash();

    std::unique_ptr<platform::AboutBox> box_;
    std::unique_ptr<platform::Timer> splashTimer_;
};

}  // namespace ui
