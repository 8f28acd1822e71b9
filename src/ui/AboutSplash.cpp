#include "ui/AboutSplash.h"

#include "platform/System.h"
#include "ui/EventEdge.h"

namespace ui {

AboutSplash::AboutSplash() {
    box_ = platform::createAboutBox({"Velmora", "by", "Quintaloo", "v1.1", kMakerWebAddress, [] {
        runShowingFailures([] { platform::shellOpen(kMakerWebAddress, "", false); });
    }});
    splashTimer_ = platform::createTimer(3000, [this] { runShowingFailures([&] { closeSplash(); }); }, true);
    box_->show();
}

void AboutSplash::showModal() { box_->showModal(); }

// The splash closes once; the timer never runs again, so a box opened from
// the menu later stays until the user closes it.
void AboutSplash::closeSplash() {
    splashTimer_->setEnabled(false);
    box_->close();
}

}  // namespace ui
