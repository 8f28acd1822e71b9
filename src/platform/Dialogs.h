#pragma once
// Message boxes. All are modal, captioned with the application title, and
// take UTF-8 texts.
#include <string>

namespace platform {

// A user error: error icon, one OK button.
void showErrorMessage(const std::string& message);

// A Yes/No question; true for Yes.
bool confirm(const std::string& question);

// The standard error box for a failed operation; the text is already
// finished by standardErrorText.
void showStandardErrorBox(const std::string& text);

// The failure's message with "." appended when its last character's code is
// above that of "." (portable).
std::string standardErrorText(const std::string& message);

// Shows a failure the way every event edge does.
inline void showStandardError(const std::string& message) { showStandardErrorBox(standardErrorText(message)); }

}  // namespace platform
