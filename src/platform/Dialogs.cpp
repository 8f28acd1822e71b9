/*
 * Completes an error message by its last byte alone.
 */
#include "platform/Dialogs.h"

namespace platform {

std::string standardErrorText(const std::string& message) {
    // Unsigned, so a trailing UTF-8 byte ranks above '.'; "Failed!" stays unchanged.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

}  // namespace platform
