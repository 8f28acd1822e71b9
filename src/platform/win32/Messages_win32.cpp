// win32 backend: message boxes (showErrorMessage, confirm,
// showStandardErrorBox) and locale (decimalSeparator).
#include <windows.h>

#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {
// Shows the message boxes and reads the user's decimal separator. The boxes share this helper,
// whose ModalScope wakes the main loop once the box has closed.
int messageBox(const std::string& text, UINT type) {
    win32::ModalScope modal;
    return MessageBoxW(GetActiveWindow(), win32::widen(text).c_str(), win32::applicationTitleW().c_str(), type);
}
}  // namespace

void showErrorMessage(const std::string& message) { messageBox(message, MB_OK | MB_ICONERROR); }

// A box that could not be shown returns 0 and so counts as No.
bool confirm(const std::string& question) { return messageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES; }

void showStandardErrorBox(const std::string& text) { messageBox(text, MB_OK | MB_ICONERROR); }

char decimalSeparator() {
    wchar_t buf[8] = {};
    // A separator outside ASCII does not fit the single char returned.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) <= 0 || buf[0] == 0 || buf[0] > 127)
        return '.';
    return static_cast<char>(buf[0]);
}

}  // namespace platform
