// win32 backend: readUserRunValue, writeUserRunValue, deleteUserRunValue.
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/StartWithWindows.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Reads, writes and deletes one named value under the current user's kUserRunKey in the registry.
// Reading answers any registry failure with nullopt, while writing and deleting hand the returned
// code to fail(), which throws with the system's text for it. Each function asks only for the
// access right it needs, and UniqueKey holds the opened key from then on.
[[noreturn]] void fail(const std::string& name, LONG code) {
    throw std::runtime_error("Cannot change the registry value \"" + name + "\". " +
                             win32::systemErrorText(static_cast<DWORD>(code)));
}

}  // namespace

std::optional<std::string> readUserRunValue(const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, win32::widen(kUserRunKey).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS)
        return std::nullopt;
    win32::UniqueKey key(opened);
    const std::wstring wideName = win32::widen(name);
    DWORD type = 0, bytes = 0;
    // Asks for type and size first. A REG_EXPAND_SZ text is returned with its variables
    // unexpanded.
    if (RegQueryValueExW(key.get(), wideName.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Stored text need not end in a null, so one zeroed element is added: "abc" stored without one
    // is 6 bytes and gives 4 elements.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return win32::narrow(std::wstring(text.data()));
}

void writeUserRunValue(const std::string& name, const std::string& command) {
    HKEY opened = nullptr;
    LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, win32::widen(kUserRunKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (r != ERROR_SUCCESS) fail(name, r);
    win32::UniqueKey key(opened);
    const std::wstring value = win32::widen(command);
    r = RegSetValueExW(key.get(), win32::widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS) fail(name, r);
}

void deleteUserRunValue(const std::string& name) {
    HKEY opened = nullptr;
    LONG r = RegOpenKeyExW(HKEY_CURRENT_USER, win32::widen(kUserRunKey).c_str(), 0, KEY_SET_VALUE, &opened);
    // A missing key, like a missing value below, is already the wanted result, so deleting twice
    // succeeds.
    if (r == ERROR_FILE_NOT_FOUND) return;
    if (r != ERROR_SUCCESS) fail(name, r);
    win32::UniqueKey key(opened);
    r = RegDeleteValueW(key.get(), win32::widen(name).c_str());
    if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) fail(name, r);
}

}  // namespace platform
