#pragma once
// Analysis of the picture that runs on the window's thread (a trace, the
// axes): once it has taken longer than a glance, the help box shows how far
// it got and the cursor shows it is busy; Escape stops it.
#include <functional>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "trace/WorkHooks.h"

namespace ui {

class LongWork {
public:
    struct Actions {
        std::function<void()> redrawNow;  // the progress, while the work runs
        std::function<void(platform::CursorShape)> setCursor;
    };
    explicit LongWork(Actions actions) : actions_(std::move(actions)) {}

    // Runs work with hooks that report its progress and ask it to stop on
    // Escape. Input that came in meanwhile is dropped either way.
    void run(const char* what, const std::function<void(const trace::WorkHooks&)>& work);
    // While work has run for a while: what the help box says of it.
    const std::optional<std::string>& progressText() const { return progressText_; }

private:
    Actions actions_;
    std::optional<std::string> progressText_;
};

}  // namespace ui
