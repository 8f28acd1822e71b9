#pragma once
// A hand-off (the WM_COPYDATA payload of a second start) that reached the
// main window. It waits for the main message loop: loaded inside a dialog,
// it would change the chart that the dialog works on, and a burst of them
// would stack their boxes. Only the latest waits; a newer one replaces it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Window.h"

namespace platform {

class WaitingHandoff {
public:
    void put(const uint8_t* data, uint32_t byteCount);
    bool waiting() const { return payload_.has_value(); }
    // Hands the payload to events.onCopyData, once, unless a modal run is open.
    void deliverUnlessModal(WindowEvents& events);

private:
    std::optional<std::vector<uint8_t>> payload_;
};

}  // namespace platform
