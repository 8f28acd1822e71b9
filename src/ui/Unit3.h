#pragma once
// The About box, which is also the start-up splash.
#include <memory>

#include "platform/Forms.h"
#include "platform/Timer.h"

inline constexpr const char* kMakerWebAddress = "https://www.quintaloo.com/velmora";

class TForm3 {
public:
    TForm3();  // shows the splash; Timer1 closes it once after 3000 ms
    void showModal();
    void Timer1Timer();
    bool visible() const { return box_->visible(); }

    std::unique_ptr<platform::Timer> Timer1;

private:
    std::unique_ptr<platform::AboutBox> box_;
};
