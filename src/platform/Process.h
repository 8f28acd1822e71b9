#pragma once
// The process and its neighbours: command line, environment, the running
// instance and the WM_COPYDATA hand-off.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The program's arguments (without the program itself), UTF-8, split as
// splitCommandLine does.
std::vector<std::string> commandLineArguments();

// Split at blanks outside double quotes; the double quotes are removed.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// The full path of the running executable, UTF-8.
std::string executablePath();

std::optional<std::string> environmentVariable(const std::string& name);

// A top-level window of that class (no window name), or none.
std::optional<uintptr_t> findWindowByClass(const std::string& className);

// WM_COPYDATA with dwData 0, cbData = data.size(), lpData = data. Waits at
// most kCopyDataTimeoutMs for the receiver's answer, none when it is hung;
// true when it answered.
inline constexpr int kCopyDataTimeoutMs = 5000;
bool sendCopyData(uintptr_t window, const std::vector<uint8_t>& data);

}  // namespace platform
