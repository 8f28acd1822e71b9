// win32 backend: message boxes and locale.
#include <windows.h>

#include "platform/Locale.h"
#include "platform/Dialogs.h"
#include "platform/win32/Text_win32.h"

namespace platform {

void showErrorMessage(const std::string& message) {
    MessageBoxW(GetActiveWindow(), win32::widen(message).c_str(), win32::applicationTitleW().c_str(),
                MB_OK | MB_ICONERROR);
}

char decimalSeparator() {
    wchar_t buf[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) <= 0 || buf[0] == 0 || buf[0] > 127)
        return '.';
    return static_cast<char>(buf[0]);
}

}  // namespace platform
