#include "ui/Unit3.h"

#include "platform/System.h"
#include "ui/EventEdge.h"

TForm3::TForm3() {
    platform::AboutContent content;
    content.product = "Velmora";
    content.by = "by";
    content.maker = "Quintaloo";
    content.version = "v1.1";
    content.linkText = kMakerWebAddress;
    content.onLinkClick = [] { guarded([] { platform::shellOpen(kMakerWebAddress, "", false); }); };
    box_ = platform::createAboutBox(content);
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
