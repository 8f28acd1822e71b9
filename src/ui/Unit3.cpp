#include "ui/Unit3.h"

#include "Version.h"
#include "platform/System.h"
#include "ui/EventEdge.h"

TForm3::TForm3() {
    box_ = platform::createAboutBox({"Velmora", "by", "Quintaloo", "v" VELMORA_RELEASE, kMakerWebAddress, [] {
        guarded([] { platform::shellOpen(kMakerWebAddress, "", false); });
    }});
    Timer1 = platform::createTimer(3000, [this] { guarded([&] { Timer1Timer(); }); }, true);
    box_->show();
}

void TForm3::showModal() { box_->showModal(); }

// The splash closes once; the timer never runs again, so a box opened from
// the menu later stays until the user closes it.
void TForm3::Timer1Timer() {
    Timer1->setEnabled(false);
    box_->close();
}
