// Test driver that runs inside Wine beside Velmora.exe and acts as the user
// and the user's eyes. Commands (one per run):
//   wait-class CLASS SECONDS      exit 0 once a window of that class exists
//   gone-class CLASS SECONDS      exit 0 once no window of that class exists
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

bool waitFor(const wchar_t* cls, double seconds, bool present) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        const bool found = FindWindowW(cls, nullptr) != nullptr;
        if (found == present) return true;
        if (GetTickCount() > deadline) return false;
        Sleep(50);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring cmd = argv[1];
    if ((cmd == L"wait-class" || cmd == L"gone-class") && argc == 4)
        return waitFor(argv[2], _wtof(argv[3]), cmd == L"wait-class") ? 0 : 1;
    return 2;
}
