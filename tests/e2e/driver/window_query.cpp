/*
 * Finds windows by class or caption, reports the keyboard focus, and reads the cells of a list
 * view that may belong to another process. The searches start from topLevelWindows, whose snapshot
 * is filtered by a WindowQuery or by the dialog test. Nothing is cached, so each call sees the
 * desktop as it is then, and a returned handle can go stale when its window closes. listViewRows
 * works with memory allocated inside the list's process, held by two small owner types that
 * release it on every return.
 */
#include "window_query.h"

#include <commctrl.h>

#include <algorithm>

namespace e2e {

// The zeroed buffer makes a failed call, as for a window closed since it was listed, return an
// empty string.
std::wstring windowClass(HWND w) {
    wchar_t buf[256] = {};
    GetClassNameW(w, buf, 255);
    return buf;
}

// Waits at most two seconds, and gives an empty caption if the window does not answer. The count
// of 511 includes the terminating zero, so longer captions are cut to 510 characters.
std::wstring windowTitle(HWND w) {
    wchar_t buf[512] = {};
    // WM_GETTEXT through the system: also answers for windows of other processes.
    SendMessageTimeoutW(w, WM_GETTEXT, 511, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> all;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

RECT desktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

// "=Open" becomes the caption "Open", while "Open" stays a class name. A lone "=" asks for an
// empty caption, and an empty argument for an empty class.
WindowQuery::WindowQuery(const std::wstring& arg) : byTitle(!arg.empty() && arg[0] == L'=') {
    text = byTitle ? arg.substr(1) : arg;
}

bool WindowQuery::matches(HWND w) const { return byTitle ? windowTitle(w) == text : windowClass(w) == text; }

std::vector<HWND> matching(const WindowQuery& q) {
    std::vector<HWND> found;
    for (HWND w : topLevelWindows())
        if (q.matches(w)) found.push_back(w);
    return found;
}

HWND findWindow(const WindowQuery& q) {
    HWND any = nullptr;
    for (HWND w : matching(q)) {
        if (IsWindowVisible(w)) return w;
        // Keeps the first hidden match as a fallback while the search for a visible one goes on.
        if (!any) any = w;
    }
    return any;
}

int visibleCount(const WindowQuery& q) {
    int n = 0;
    for (HWND w : matching(q))
        if (IsWindowVisible(w)) ++n;
    return n;
}

// The caption is compared last because windowTitle may wait on a window that hangs; the cheaper
// tests sort out most candidates first.
HWND findDialog(const std::wstring& title) {
    for (HWND w : topLevelWindows())
        if (IsWindowVisible(w) && windowClass(w) == L"#32770" && windowTitle(w) == title) return w;
    return nullptr;
}

bool dialogTakesKeys(HWND d) {
    if (!d || GetForegroundWindow() != d) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Each thread has its own focus, so the dialog's thread is asked; GetFocus would only answer
    // for the caller's own.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &info) || !info.hwndFocus) return false;
    return info.hwndFocus == d || IsChild(d, info.hwndFocus);
}

HWND focusedControl() {
    const HWND fg = GetForegroundWindow();
    if (!fg) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

HWND findChild(HWND parent, const std::wstring& className) {
    struct Search {
        const std::wstring& name;
        HWND found;
    } search{className, nullptr};
    // The enumeration finishes before this call returns, so the callback may safely use search on
    // the stack. Returning FALSE stops it at the first match.
    EnumChildWindows(
        parent,
        [](HWND c, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (windowClass(c) != s->name) return TRUE;
            s->found = c;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

// Memory in another process, freed with the object.
class RemoteBlock {
public:
    // A failed allocation leaves at() null, which the caller must test. Copying is deleted because
    // two owners would free the same address twice.
    RemoteBlock(HANDLE process, size_t size)
        : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        // MEM_RELEASE requires a size of 0 and frees the whole reservation.
        if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    void* at() const { return at_; }

private:
    HANDLE process_;
    void* at_;
};

struct ProcessHandle {
    HANDLE h;
    explicit ProcessHandle(HANDLE handle) : h(handle) {}
    ~ProcessHandle() {
        if (h) CloseHandle(h);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
};

}  // namespace

// The list view writes an item's text into the caller's buffer or, when the
// owner answers with a buffer of its own, points the item at that one: the
// text is read from wherever the item points after the call, as long as the
// answer says (the owner's buffer may end right after it).
bool listViewRows(HWND list, std::vector<std::vector<std::wstring>>& rows) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    // Declared before the remote blocks, so it is destroyed after them: their destructors still
    // need the open handle.
    const ProcessHandle process{
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, pid)};
    if (!process.h) return false;
    constexpr size_t kChars = 1024;
    // Windows does not carry the pointers of list view messages across processes, so both the item
    // and its text buffer must lie in the list's own address space.
    const RemoteBlock item(process.h, sizeof(LVITEMW)), text(process.h, kChars * sizeof(wchar_t));
    if (!item.at() || !text.at()) return false;
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // A list without a header control is read as having a single column.
    const LRESULT columns = header ? SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 1;
    const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    // Drops whatever the caller had in rows. If a later cell fails, the rows read up to then
    // remain, so the contents count only when the result is true.
    rows.assign(static_cast<size_t>(count), {});
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < columns; ++column) {
            LVITEMW asked{};
            asked.mask = LVIF_TEXT;
            asked.iItem = row;
            asked.iSubItem = column;
            asked.pszText = static_cast<wchar_t*>(text.at());
            asked.cchTextMax = kChars;
            LVITEMW answered{};
            wchar_t buffer[kChars] = {};
            // Written anew for each cell, since the previous answer may have pointed pszText at
            // the owner's buffer.
            if (!WriteProcessMemory(process.h, item.at(), &asked, sizeof asked, nullptr)) return false;
            DWORD_PTR length = 0;
            if (!SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(item.at()), SMTO_ABORTIFHUNG, 2000, &length) ||
                !ReadProcessMemory(process.h, item.at(), &answered, sizeof answered, nullptr) ||
                !ReadProcessMemory(process.h, answered.pszText, buffer,
                                   std::min<size_t>(length, kChars - 1) * sizeof(wchar_t), nullptr))
                return false;
            // The read copies only the characters reported: a length of 5 reads 10 bytes. At most
            // 1023 characters are copied into the zeroed buffer of 1024, so a terminating zero
            // always remains.
            rows[size_t(row)].push_back(buffer);
        }
    return true;
}

}  // namespace e2e
