#pragma once
// The one place where a failed operation meets the user: every event handler
// runs its work through runShowingFailures(), which shows a failure in the
// standard error box so that the program goes on with the next event.
#include <exception>
#include <new>

#include "platform/Dialogs.h"

namespace ui {

template <typename Work>
void runShowingFailures(Work&& work) noexcept {
    try {
        work();
    } catch (const std::bad_alloc&) {
        platform::showStandardError("Out of memory");
    } catch (const std::exception& e) {
        platform::showStandardError(e.what());
    } catch (...) {
        platform::showStandardError("Unexpected failure");
    }
}

}  // namespace ui
