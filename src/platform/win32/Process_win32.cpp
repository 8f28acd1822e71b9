// win32 backend: commandLineArguments, executablePath, environmentVariable,
// findWindowByClass, sendCopyData.
#include <windows.h>

#include <limits>
#include <stdexcept>

#include "platform/Process.h"
#include "platform/win32/Text_win32.h"

namespace platform {

std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments = splitCommandLine(win32::narrow(GetCommandLineW()));
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program itself
    return arguments;
}

std::string executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return win32::narrow(path);
        }
        path.resize(path.size() * 2);  // truncated: try a larger buffer
    }
}

std::optional<std::string> environmentVariable(const std::string& name) {
    const std::wstring wideName = win32::widen(name);
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (n < value.size()) {
            value.resize(n);
            return win32::narrow(value);
        }
        value.resize(n);  // n is the size needed, terminator included
    }
}

std::optional<uintptr_t> findWindowByClass(const std::string& className) {
    const HWND found = FindWindowW(win32::widen(className).c_str(), nullptr);
    if (!found) return std::nullopt;
    return reinterpret_cast<uintptr_t>(found);
}

bool sendCopyData(uintptr_t window, const std::vector<uint8_t>& data) {
    if (data.size() > std::numeric_limits<DWORD>::max()) throw std::length_error("The data to hand over is too large");
    COPYDATASTRUCT cds{};
    cds.dwData = 0;
    cds.cbData = static_cast<DWORD>(data.size());
    cds.lpData = data.empty() ? nullptr : const_cast<uint8_t*>(data.data());
    // The receiver only keeps the path and answers at once, also inside a
    // dialog; one that is busy or hung must not keep this start waiting.
    // SMTO_BLOCK: this start has no windows of its own to serve meanwhile.
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(reinterpret_cast<HWND>(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds),
                               SMTO_BLOCK | SMTO_ABORTIFHUNG, kCopyDataTimeoutMs, &answer) != 0;
}

}  // namespace platform
