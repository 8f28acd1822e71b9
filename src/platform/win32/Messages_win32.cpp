// win32 backend: message boxes (showErrorMessage, confirm,
// showStandardErrorBox) and locale (decimalSeparator, shortDateFormat,
// monthNames, abbreviatedMonthNames).
#include <windows.h>

#include <cwctype>
#include <string>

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

namespace {

std::wstring userLocaleText(LCTYPE type) {
    wchar_t buf[128] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 128) <= 0) return {};
    return buf;
}

// From the short date's picture ("dd.MM.yyyy", "M/d/yyyy", "yyyy. MM. dd."):
// the order in which day, month and year first appear, and the first
// character between the first two that is neither a blank nor quoted text.
ShortDateFormat shortDateFrom(const std::wstring& picture) {
    std::wstring fields;  // 'd', 'M', 'y' in order
    wchar_t separator = 0;
    bool quoted = false;
    for (wchar_t c : picture) {
        if (c == L'\'') quoted = !quoted;
        if (quoted || c == L'\'') continue;
        if (c == L'd' || c == L'M' || c == L'y') {
            if (fields.find(c) == std::wstring::npos) fields += c;
        } else if (fields.size() == 1 && separator == 0 && c != L' ' && c < 128 && !iswalpha(c)) {
            separator = c;
        }
    }
    ShortDateFormat format;
    if (fields.size() != 3 || separator == 0) return format;
    if (fields[0] == L'd') format.order = DateOrder::dayMonthYear;
    else if (fields[0] == L'y') format.order = DateOrder::yearMonthDay;
    format.separator = static_cast<char>(separator);
    return format;
}

MonthNames namesFrom(LCTYPE january) {
    MonthNames names;
    for (int i = 0; i < 12; ++i) names[i] = win32::narrow(userLocaleText(january + i));
    return names;
}

}  // namespace

ShortDateFormat shortDateFormat() { return shortDateFrom(userLocaleText(LOCALE_SSHORTDATE)); }

// The twelve constants of each kind follow one another.
MonthNames monthNames() { return namesFrom(LOCALE_SMONTHNAME1); }
MonthNames abbreviatedMonthNames() { return namesFrom(LOCALE_SABBREVMONTHNAME1); }

}  // namespace platform
