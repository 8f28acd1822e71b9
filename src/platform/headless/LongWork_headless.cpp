// headless backend: the Escape key as the test holds it, and a record of
// each pump.
#include "platform/LongWork.h"
#include "platform/headless/HeadlessDesktop.h"

namespace platform {

bool escapeKeyDown() { return headless::desktop().escapeHeld; }

void keepWindowsPainted() { ++headless::desktop().paintPumps; }

}  // namespace platform
