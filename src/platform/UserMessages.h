#pragma once
#include <string>

namespace platform {

// The modal error box for a user error: application title as caption, the
// error icon and one OK button. Text is UTF-8.
void showErrorMessage(const std::string& message);

}  // namespace platform
