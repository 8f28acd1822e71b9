// The installer test's hands on the Windows shell, run under Wine beside the
// installed program. One command per run; exit status 0 means yes/done, 1 no
// or timed out, 2 a bad command line or a failed call.
//   open FILE                        opens FILE as a double click in Explorer
//                                    would: the shell finds the program through
//                                    the file-type association; does not wait
//   wait-window CLASS TITLE SEC [ok] a visible top-level window with that class
//                                    and caption exists; prints the texts of its
//                                    static controls (a message box's text), one
//                                    a line; with ok, presses its OK button
//   run COMMANDLINE SEC              starts COMMANDLINE exactly as given (its
//                                    quotes are its own) and waits for its end;
//                                    prints its exit status
#include <windows.h>
// Left out of <windows.h> by WIN32_LEAN_AND_MEAN.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring textOf(HWND w) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(w, buf, 1024);
    return std::wstring(buf, n > 0 ? n : 0);
}

std::wstring classOf(HWND w) {
    wchar_t buf[256];
    const int n = GetClassNameW(w, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

struct WindowQuery {
    std::wstring cls, title;
    HWND found = nullptr;
};

BOOL CALLBACK findWindow(HWND w, LPARAM p) {
    auto* q = reinterpret_cast<WindowQuery*>(p);
    if (IsWindowVisible(w) && classOf(w) == q->cls && textOf(w) == q->title) {
        q->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printStatic(HWND w, LPARAM) {
    if (classOf(w) == L"Static") {
        const std::wstring t = textOf(w);
        if (!t.empty()) {
            // UTF-8 so that the shell script can grep the paths in it.
            const int n = WideCharToMultiByte(CP_UTF8, 0, t.c_str(), static_cast<int>(t.size()), nullptr, 0,
                                              nullptr, nullptr);
            std::string out(n, '\0');
            WideCharToMultiByte(CP_UTF8, 0, t.c_str(), static_cast<int>(t.size()), out.data(), n, nullptr, nullptr);
            std::printf("%s\n", out.c_str());
        }
    }
    return TRUE;
}

int openFile(const wchar_t* file) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return 0;
    std::fprintf(stderr, "ShellExecuteEx failed: error %lu\n", GetLastError());
    return 2;
}

int waitWindow(const wchar_t* cls, const wchar_t* title, double seconds, bool pressOk) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    WindowQuery q{cls, title};
    for (;;) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&q));
        if (q.found) break;
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return 1;
        Sleep(50);
    }
    EnumChildWindows(q.found, printStatic, 0);
    std::fflush(stdout);
    if (pressOk) PostMessageW(q.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
}

int run(const wchar_t* commandLine, double seconds) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "CreateProcess failed: error %lu\n", GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    const bool ended = WaitForSingleObject(process.hProcess, static_cast<DWORD>(seconds * 1000)) == WAIT_OBJECT_0;
    DWORD status = 0;
    if (ended) GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    if (!ended) return 1;
    std::printf("%lu\n", status);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring cmd = argv[1];
    if (cmd == L"open" && argc == 3) return openFile(argv[2]);
    if (cmd == L"run" && argc == 4) return run(argv[2], _wtof(argv[3]));
    if (cmd == L"wait-window" && (argc == 5 || (argc == 6 && std::wstring(argv[5]) == L"ok")))
        return waitWindow(argv[2], argv[3], _wtof(argv[4]), argc == 6);
    return 2;
}
