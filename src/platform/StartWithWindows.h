#pragma once
// The current user's list of programs that Windows starts at sign-in: the
// values under HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kUserRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Backend. The REG_SZ value of that name, none when it is missing.
std::optional<std::string> readUserRunValue(const std::string& name);
// Backend. Throws std::runtime_error with the system's text on failure.
void writeUserRunValue(const std::string& name, const std::string& command);
void deleteUserRunValue(const std::string& name);  // a missing value is no failure

}  // namespace platform
