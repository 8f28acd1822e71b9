#include "platform/WaitingHandoff.h"

#include "platform/ModalRun.h"

namespace platform {

void WaitingHandoff::put(const uint8_t* data, uint32_t byteCount) {
    payload_.emplace(data, data + (data ? byteCount : 0));
}

void WaitingHandoff::deliverUnlessModal(WindowEvents& events) {
    if (!payload_ || modalRunOpen()) return;
    // Taken first: the load may open a box in which the next one arrives.
    const std::vector<uint8_t> payload = std::move(*payload_);
    payload_.reset();
    events.onCopyData(payload.data(), static_cast<uint32_t>(payload.size()));
}

}  // namespace platform
