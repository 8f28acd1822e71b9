// Test driver that runs inside Wine beside Velmora.exe and acts as the user
// and the user's eyes. One command per run (the table at the end lists them
// with their arguments; "driver help" prints it). Exit status 0 means
// yes/done, 1 means no/timed out, 2 means a bad command line or a failed
// system call. Coordinates are screen pixels of the desktop the driver runs
// on; rectangles are (left, top, right, bottom) with right and bottom
// excluded; SEC is a time limit in seconds.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common.h"
#include "input.h"
#include "menus.h"
#include "pictures.h"
#include "screen.h"
#include "window_query.h"

namespace e2e {

namespace {

// The words after the command's name.
class Args {
public:
    // Skips the program's and the command's names. With argc 1 the min keeps the start at the end
    // of argv rather than past it, so the list is empty.
    Args(int argc, wchar_t** argv) : words_(argv + std::min(argc, 2), argv + argc) {}
    size_t size() const { return words_.size(); }
    // Not bounds-checked. A command may index only words that its minArgs in the table guarantees,
    // which run() checks before the call; optional words go through has, number, colour, seconds
    // or rect, which treat a missing word as absent.
    const std::wstring& operator[](size_t i) const { return words_[i]; }
    bool has(size_t i, const wchar_t* word) const { return i < size() && words_[i] == word; }
    // A missing word and one that is not a number both give false; callers turn that into exit
    // status 2.
    bool number(size_t i, long& out) const { return i < size() && parseInt(words_[i].c_str(), out); }
    bool colour(size_t i, uint32_t& out) const { return i < size() && parseColour(words_[i].c_str(), out); }
    // The fallback serves a missing word only. _wtof reads text that is no number as 0, and
    // waitUntil still tests its condition once before it looks at the clock.
    double seconds(size_t i, double fallback) const { return i < size() ? _wtof(words_[i].c_str()) : fallback; }
    // Four numbers from i on, clipped to the picture.
    bool rect(size_t i, const Image& img, RECT& r) const {
        // All four numbers are parsed before r is written, so r keeps its old value on failure.
        long v[4];
        for (int k = 0; k < 4; ++k)
            if (!number(i + size_t(k), v[k])) return false;
        // For a 100 x 50 picture, "-5 10 200 60" becomes 0 10 100 50. A rectangle wholly outside
        // comes out with right <= left or bottom <= top, and loops over it do nothing.
        r = {std::max(0L, v[0]), std::max(0L, v[1]), std::min<long>(img.width, v[2]), std::min<long>(img.height, v[3])};
        return true;
    }
    std::vector<std::wstring> from(size_t i) const {
        // The min keeps the start inside the vector, so an index past the last word gives an empty
        // list.
        return {words_.begin() + std::min(i, size()), words_.end()};
    }

private:
    std::vector<std::wstring> words_;
};

void printRect(const RECT& r) { std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom); }
bool inRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// --- Windows ----------------------------------------------------------------

int waitClass(const Args& a) {
    // FindWindowW also finds hidden windows, so this can succeed before wait-visible does. It
    // looks at top-level windows only.
    return waitUntil(a.seconds(1, 10), [&] { return FindWindowW(a[0].c_str(), nullptr) != nullptr; });
}
int goneClass(const Args& a) {
    return waitUntil(a.seconds(1, 10), [&] { return FindWindowW(a[0].c_str(), nullptr) == nullptr; });
}
int waitVisible(const Args& a) {
    // The query is built once; the windows are enumerated afresh at each poll, so one created
    // during the wait is found.
    const WindowQuery q(a[0]);
    return waitUntil(a.seconds(1, 10), [&] { return visibleCount(q) > 0; });
}
int goneVisible(const Args& a) {
    const WindowQuery q(a[0]);
    return waitUntil(a.seconds(1, 10), [&] { return visibleCount(q) == 0; });
}
int waitHidden(const Args& a) {
    const WindowQuery q(a[0]);
    // Both halves are needed: with no window of the class at all, visibleCount is 0 too, and a
    // program that has not started yet would pass for a hidden one.
    return waitUntil(a.seconds(1, 10), [&] { return !matching(q).empty() && visibleCount(q) == 0; });
}
// For a hide too short to be seen by a driver started after it: started
// first, this says so and then waits.
int watchHidden(const Args& a) {
    std::printf("watching\n");
    // Output to a pipe or file is buffered until exit. Without the flush the caller would not
    // learn that the watch has begun, and could not time the hide after it.
    std::fflush(stdout);
    return waitHidden(a);
}
int waitTitle(const Args& a) {
    // The leading "=" makes the query match a caption instead of a class, the same notation that
    // commands taking CLASS|=TITLE accept from the command line.
    const WindowQuery q(L"=" + a[0]);
    return waitUntil(a.seconds(1, 10), [&] { return visibleCount(q) > 0; });
}
int goneTitle(const Args& a) {
    const WindowQuery q(L"=" + a[0]);
    return waitUntil(a.seconds(1, 10), [&] { return visibleCount(q) == 0; });
}
int waitDialog(const Args& a) {
    // The dialog is looked up again at each poll, because it may appear first and get the keyboard
    // focus only later. Keys sent before that would go elsewhere.
    return waitUntil(a.seconds(1, 10), [&] { return dialogTakesKeys(findDialog(a[0])); });
}
int goneDialog(const Args& a) {
    return waitUntil(a.seconds(1, 10), [&] { return findDialog(a[0]) == nullptr; });
}

int dialogText(const Args& a) {
    const HWND d = findDialog(a[0]);
    if (!d) return 1;
    // EnumChildWindows also visits children of children, so controls inside nested panes are
    // printed. The callback returns TRUE to go on to the next one; controls without text leave no
    // blank line.
    EnumChildWindows(
        d,
        [](HWND c, LPARAM) -> BOOL {
            const std::wstring text = windowTitle(c);
            if (!text.empty()) std::printf("%s\n", utf8(text).c_str());
            return TRUE;
        },
        0);
    return 0;
}

int watchNew(const Args& a) {
    // Windows already visible at the start are the baseline and are not printed. Hidden ones are
    // left out of it on purpose of the test below: a window that existed but is shown later counts
    // as new.
    std::vector<HWND> seen;
    for (HWND w : topLevelWindows())
        if (IsWindowVisible(w)) seen.push_back(w);
    const DWORD deadline = deadlineAfter(a.seconds(0, 10));
    while (!passed(deadline)) {
        for (HWND w : topLevelWindows()) {
            if (!IsWindowVisible(w) || std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
            // Handles are never taken out again, so a window that hides and comes back is printed
            // once.
            seen.push_back(w);
            std::printf("%s\t%s\n", utf8(windowClass(w)).c_str(), utf8(windowTitle(w)).c_str());
            // Lets a reader see the line while the watch is still running.
            std::fflush(stdout);
        }
        // Shorter than the 30 ms of waitUntil, so that a window that is up only briefly is less
        // likely to fall between two looks.
        Sleep(10);
    }
    return 0;
}

int waitForeground(const Args& a) {
    // Lives outside the lambda so that the last window polled can be named after a timeout. It may
    // be null, as Windows has no foreground window while activation moves from one to another.
    HWND fg = nullptr;
    const int rc = waitUntil(a.seconds(1, 10), [&] {
        fg = GetForegroundWindow();
        return fg && windowClass(fg) == a[0];
    });
    // Whoever has it instead, for the log.
    if (rc != 0)
        std::fprintf(stderr, "the foreground window: %s\n",
                     fg ? (utf8(windowClass(fg)) + "\t" + utf8(windowTitle(fg))).c_str() : "none");
    return rc;
}

int foreground(const Args&) {
    const HWND fg = GetForegroundWindow();
    if (!fg) return 1;
    std::printf("%s\t%s\n", utf8(windowClass(fg)).c_str(), utf8(windowTitle(fg)).c_str());
    return 0;
}

int windowRect(const Args& a) {
    const HWND w = findWindow(WindowQuery(a[0]));
    if (!w) return 1;
    RECT r{};
    GetWindowRect(w, &r);
    printRect(r);
    return 0;
}

int clientRect(const Args& a) {
    const HWND w = findWindow(WindowQuery(a[0]));
    if (!w) return 1;
    RECT r{};
    GetClientRect(w, &r);
    // GetClientRect gives coordinates relative to the client area, with left and top 0. Treating
    // the RECT as two points maps both corners to the screen: a 300 x 200 area whose corner is at
    // (50, 80) becomes 50 80 350 280.
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
    printRect(r);
    return 0;
}

int waitRect(const Args& a) {
    long v[4];
    // Word 0 is the class, so the numbers are words 1 to 4 and SEC is word 5.
    for (size_t i = 0; i < 4; ++i)
        if (!a.number(1 + i, v[i])) return 2;
    const WindowQuery q(a[0]);
    return waitUntil(a.seconds(5, 10), [&] {
        const HWND w = findWindow(q);
        RECT r{};
        // All four edges must match exactly in a single GetWindowRect call, so a window still
        // moving or resizing towards its place does not pass until it gets there.
        return w && IsWindowVisible(w) && GetWindowRect(w, &r) && r.left == v[0] && r.top == v[1] &&
               r.right == v[2] && r.bottom == v[3];
    });
}

int focusText(const Args&) {
    const HWND focus = focusedControl();
    if (!focus) return 1;
    std::printf("%s\n", utf8(windowTitle(focus)).c_str());
    return 0;
}

// The rows of the first list view (SysListView32) in the window, one a
// line, cells separated by tabs.
int listItems(const Args& a) {
    const HWND w = findWindow(WindowQuery(a[0]));
    // Without a window there is nothing to search. No window and no list view both give 1, while a
    // list whose rows cannot be read gives 2.
    const HWND list = w ? findChild(w, L"SysListView32") : nullptr;
    if (!list) return 1;
    std::vector<std::vector<std::wstring>> rows;
    if (!listViewRows(list, rows)) return 2;
    for (const auto& row : rows) {
        std::string line;
        // The tab goes before each cell but the first, so empty cells keep their column: "a", "",
        // "c" gives a, two tabs, c.
        for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + utf8(row[i]);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int closeWindows(const Args& a) {
    // Posting returns at once, even if the window answers WM_CLOSE with a modal question. The
    // windows may therefore still exist when the driver exits; a test waits for their end with one
    // of the gone commands. No match is also 0.
    for (HWND w : matching(WindowQuery(a[0]))) PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
}

int cursor(const Args&) {
    POINT p{};
    GetCursorPos(&p);
    std::printf("%ld %ld\n", p.x, p.y);
    return 0;
}

int waitCursor(const Args& a) {
    long x, y;
    if (!a.number(0, x) || !a.number(1, y)) return 2;
    return waitUntil(a.seconds(2, 10), [&] {
        POINT p{};
        // A failed GetCursorPos counts as "not there yet" and is tried again until the time is up.
        return GetCursorPos(&p) && p.x == x && p.y == y;
    });
}

int screenSize(const Args&) {
    const RECT d = desktopRect();
    std::printf("%ld %ld\n", d.right - d.left, d.bottom - d.top);
    return 0;
}

void printWindow(const char* indent, HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::printf("%s%p pid=%lu %s class=\"%s\" title=\"%s\" rect=%ld,%ld,%ld,%ld\n", indent, static_cast<void*>(w), pid,
                IsWindowVisible(w) ? "visible" : "hidden ", utf8(windowClass(w)).c_str(), utf8(windowTitle(w)).c_str(),
                r.left, r.top, r.right, r.bottom);
}

int listWindows(const Args&) {
    for (HWND w : topLevelWindows()) {
        printWindow("", w);
        // Descendants at every depth come from this one call, so they share the same indent and
        // the list does not show which child belongs to which.
        EnumChildWindows(
            w,
            [](HWND c, LPARAM) -> BOOL {
                printWindow("    child ", c);
                return TRUE;
            },
            0);
    }
    return 0;
}

// The shell's callback for a tray icon: wParam the icon id, lParam the mouse
// message. Velmora's tray window reacts to the double click and to the
// release of the right button (which opens the menu at the pointer).
int tray(const Args& a) {
    // The defaults hold unless both MSG and ID are given; a lone third word is not read.
    long msg = WM_APP + 1, id = 1;
    if (a.size() >= 4 && (!a.number(2, msg) || !a.number(3, id))) return 2;
    const HWND w = findWindow(WindowQuery(a[0]));
    if (!w) return 1;
    const UINT m = static_cast<UINT>(msg);
    const WPARAM i = static_cast<WPARAM>(id);
    if (a[1] == L"dblclick") {
        // A real double click reaches a window as down, up, double click, up. Messages posted to
        // one window keep their order, so the tray window sees the same sequence.
        for (LPARAM event : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            PostMessageW(w, m, i, event);
    } else if (a[1] == L"menu") {
        for (LPARAM event : {WM_RBUTTONDOWN, WM_RBUTTONUP}) PostMessageW(w, m, i, event);
    } else {
        return 2;
    }
    return 0;
}

// --- Menus ------------------------------------------------------------------

int menuItems(const Args& a) { return printOpenMenus(a.seconds(0, 5)); }
// Each word is a caption, one per menu level, which leaves no place for a SEC argument; the 5 is
// fixed here.
int menuPick(const Args& a) { return pickMenuItem(a.from(0), 5); }

// --- Pictures and input -----------------------------------------------------

int show(const Args& a) { return showPicture(a[0]); }

int render(const Args& a) {
    Image img;
    if (!renderKnown(a[0], img)) return 2;
    return writeBmp(a[1], img) ? 0 : 2;
}

int wheel(const Args& a) {
    long delta;
    if (!a.number(0, delta)) return 2;
    turnWheel(delta);
    return 0;
}

int key(const Args& a) {
    WORD vk;
    if (!keyCode(a[0], vk)) return 2;
    // Modifiers may come in any order, and a repeated one changes nothing. An unknown word ends
    // the command before a key is pressed.
    bool ctrl = false, shift = false, alt = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == L"ctrl") ctrl = true;
        else if (a[i] == L"shift") shift = true;
        else if (a[i] == L"alt") alt = true;
        else return 2;
    }
    pressKey(vk, ctrl, shift, alt);
    return 0;
}

int keys(const Args& a) {
    // The names are all translated before the first press, so a misspelt one near the end gives 2
    // without leaving the program halfway through the sequence.
    std::vector<WORD> codes;
    for (size_t i = 0; i < a.size(); ++i) {
        WORD vk;
        if (!keyCode(a[i], vk)) return 2;
        codes.push_back(vk);
    }
    // Keys queue up in order; only the last one needs time to act.
    for (size_t i = 0; i < codes.size(); ++i) pressKey(codes[i], false, false, false, i + 1 < codes.size() ? 5 : 40);
    return 0;
}

int type(const Args& a) {
    typeText(a[0]);
    return 0;
}

// --- Screen, clipboard and files --------------------------------------------

int screenshot(const Args& a) {
    Image img;
    if (!stableScreen(img, 3)) return 2;
    return writeBmp(a[0], img) ? 0 : 2;
}

int pixel(const Args& a) {
    long x, y;
    uint32_t c;
    if (!a.number(0, x) || !a.number(1, y) || !screenPixel(int(x), int(y), c)) return 2;
    std::printf("%06X\n", c);
    return 0;
}

int waitPixel(const Args& a) {
    long x, y;
    // last starts at 0 so that the message after a timeout has a defined value even if no pixel
    // could be read; it then shows 000000.
    uint32_t want, last = 0;
    if (!a.number(0, x) || !a.number(1, y) || !a.colour(2, want)) return 2;
    // "not" is looked for at word 4 only, so SEC must be written out in front of it, as in "10 20
    // FF0000 5 not".
    const bool negate = a.has(4, L"not");
    const int rc =
        waitUntil(a.seconds(3, 10), [&] { return screenPixel(int(x), int(y), last) && (last == want) != negate; });
    if (rc) std::fprintf(stderr, "pixel %ld,%ld is %06X\n", x, y, last);
    return rc;
}

int clipboardBmp(const Args& a) { return clipboardToBmp(a[0]); }
int clearClipboardCommand(const Args&) { return clearClipboard(); }
// Written as bytes: the text's own line breaks stay as they are.
int clipboardTextCommand(const Args&) {
    std::wstring text;
    // Any nonzero status of clipboardText becomes the exit status as it is, with nothing printed.
    if (const int rc = clipboardText(text)) return rc;
    // In text mode the C runtime writes each \n as \r\n, so a \r\n from the clipboard would come
    // out as \r\r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string bytes = utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
int clipboardSetPng(const Args& a) { return setClipboardFromFile(L"png", a[0]); }
int clipboardSetDib(const Args& a) { return setClipboardFromFile(L"dib", a[0]); }

int waitFile(const Args& a) {
    // Reading the attributes does not open the file for reading, so a program still writing it is
    // not disturbed. A nonzero size shows that content has arrived, not that the writer has
    // finished. Both halves of the size are tested, since a file of exactly 4 GB has a low half of
    // 0.
    return waitUntil(a.seconds(1, 10), [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExW(a[0].c_str(), GetFileExInfoStandard, &data) &&
               (data.nFileSizeLow || data.nFileSizeHigh);
    });
}

// --- Pictures on disk -------------------------------------------------------

bool readPicture(const std::wstring& path, Image& img) {
    if (readBmp(path, img)) return true;
    std::fprintf(stderr, "cannot read the picture %s\n", utf8(path).c_str());
    return false;
}

int bmpSize(const Args& a) {
    Image img;
    if (!readPicture(a[0], img)) return 2;
    std::printf("%d %d\n", img.width, img.height);
    return 0;
}

// Shared by bmp-pixel and bmp-decode. The point is checked against the picture before at() is
// called; a point outside gives false, and so exit status 2.
bool pixelOf(const Args& a, uint32_t& c) {
    Image img;
    long x, y;
    if (!readPicture(a[0], img) || !a.number(1, x) || !a.number(2, y) || !img.inside(int(x), int(y))) return false;
    c = img.at(int(x), int(y));
    return true;
}

int bmpPixel(const Args& a) {
    uint32_t c;
    if (!pixelOf(a, c)) return 2;
    std::printf("%06X\n", c);
    return 0;
}

int bmpDecode(const Args& a) {
    uint32_t c;
    if (!pixelOf(a, c)) return 2;
    int px, py;
    decodePattern(c, px, py);
    std::printf("%d %d\n", px, py);
    return 0;
}

// The pixels of the rectangle that have (or with "not", have not) a colour.
bool countColour(const Args& a, long& count, RECT& box) {
    Image img;
    uint32_t colour;
    RECT r;
    if (!readPicture(a[0], img) || !a.colour(1, colour) || !a.rect(2, img, r)) return false;
    const bool negate = a.has(6, L"not");
    count = 0;
    // Starts inside out, so the first counted pixel sets all four edges and later ones only widen
    // the box.
    box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // Skips pixels of other colours normally, and pixels of this colour when negate is
            // set.
            if ((img.at(x, y) == colour) == negate) continue;
            ++count;
            // The + 1 keeps right and bottom excluded. Counted pixels at (3, 4) and (7, 5) give 3
            // 4 8 6.
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
        }
    // With nothing counted the box still holds the LONG limits; callers get an empty rectangle
    // instead.
    if (!count) box = {0, 0, 0, 0};
    return true;
}

int bmpCount(const Args& a) {
    long count;
    RECT box;
    if (!countColour(a, count, box)) return 2;
    // The count is the answer, so a count of 0 still exits with 0, unlike bmp-compare, whose
    // status tells whether the pictures agree.
    std::printf("%ld\n", count);
    return 0;
}

int bmpBbox(const Args& a) {
    long count;
    RECT box;
    if (!countColour(a, count, box)) return 2;
    std::printf("%ld %ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom, count);
    return 0;
}

int bmpCompare(const Args& a) {
    Image first, second;
    RECT r{};
    // The rectangle is clipped to the first picture only. The second may be smaller or shifted;
    // the loop deals with points outside it.
    if (!readPicture(a[0], first) || !readPicture(a[1], second) || !a.rect(2, first, r)) return 2;
    bool invert = false;
    long dx = 0, dy = 0;
    // Empty, so inRect holds for no pixel unless "exclude" replaces it. A second "exclude"
    // replaces the first rather than adding to it.
    RECT excluded{0, 0, 0, 0};
    // Options come in any order. Each one that takes numbers moves i past them: 2 for shift, 4 for
    // exclude. If a number is missing or bad, the chain falls through to the final else and gives
    // 2.
    for (size_t i = 6; i < a.size(); ++i) {
        if (a[i] == L"invert") invert = true;
        else if (a[i] == L"shift" && a.number(i + 1, dx) && a.number(i + 2, dy)) i += 2;
        else if (a[i] == L"exclude" && a.rect(i + 1, first, excluded)) i += 4;
        else return 2;
    }
    long differences = 0, reported = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (inRect(excluded, x, y)) continue;
            // With "shift 10 0", the first picture's pixel (15, 3) is compared with the second's
            // (5, 3).
            const int bx = x - int(dx), by = y - int(dy);
            // Inverting also sets the unused top byte, and the mask clears it again: FF8000
            // becomes 007FFF. A point outside the second picture gets 0xFFFFFFFF, which no RRGGBB
            // colour equals, so it counts as a difference.
            const uint32_t want =
                second.inside(bx, by) ? (invert ? ~second.at(bx, by) & 0xFFFFFF : second.at(bx, by)) : 0xFFFFFFFF;
            if (first.at(x, y) == want) continue;
            // The first five differences go to the log, enough to see where it went wrong; the
            // count goes on past them. A point outside the second picture shows there as expected
            // FFFFFF.
            if (reported++ < 5)
                std::fprintf(stderr, "  at %d,%d: %06X, expected %06X\n", x, y, first.at(x, y), want & 0xFFFFFF);
            ++differences;
        }
    std::printf("%ld\n", differences);
    return differences == 0 ? 0 : 1;
}

int bmpCrop(const Args& a) {
    Image img;
    RECT r;
    long scale = 1;
    // The order matters: r is set once a.rect has succeeded, and the tests on it come last. A
    // rectangle that clipping leaves empty is refused, as there would be no pixel to write.
    if (!readPicture(a[0], img) || !a.rect(2, img, r) || (a.size() > 6 && !a.number(6, scale)) || scale < 1 ||
        r.right <= r.left || r.bottom <= r.top)
        return 2;
    Image out(int((r.right - r.left) * scale), int((r.bottom - r.top) * scale));
    // Integer division repeats each source pixel: at SCALE 3, output columns 0 to 2 read source
    // column 0 and columns 3 to 5 read column 1.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, img.at(int(r.left + x / scale), int(r.top + y / scale)));
    return writeBmp(a[1], out) ? 0 : 2;
}

int bmpText(const Args& a) {
    Image shot, text;
    long x, y, height;
    if (!readPicture(a[0], shot) || !a.number(1, x) || !a.number(2, y) || !a.number(4, height) ||
        !renderText(a[3], height, a[5], text))
        return 2;
    // The text is drawn afresh and each pixel of its whole extent is compared, background
    // included, so the picture must have the same white around the letters. Parts that stick out
    // of the picture count as differences.
    long differences = 0;
    for (int j = 0; j < text.height; ++j)
        for (int i = 0; i < text.width; ++i) {
            const int sx = int(x) + i, sy = int(y) + j;
            if (!shot.inside(sx, sy) || shot.at(sx, sy) != text.at(i, j)) ++differences;
        }
    std::printf("%ld\n", differences);
    return differences == 0 ? 0 : 1;
}

int textSize(const Args& a) {
    Image img;
    long height;
    if (!a.number(1, height) || !renderText(a[0], height, a[2], img)) return 2;
    std::printf("%d %d\n", img.width, img.height);
    return 0;
}

// --- Command table ----------------------------------------------------------

struct Command {
    const wchar_t* name;
    // Counts the words that must be there. It has to cover each index that run's function uses
    // unchecked; SEC and other optional words are left out of it.
    size_t minArgs;
    // A plain function pointer, so each command is a free function that gets its words and returns
    // the exit status.
    int (*run)(const Args&);
    const char* args;
    const char* does;
};

// Declared ahead because the table holds a pointer to help, and help walks the table.
int help(const Args&);

// Searched from the top for an exact name. The order otherwise matters only for the printed list.
const Command kCommands[] = {
    // Windows
    {L"wait-class", 1, waitClass, "CLASS SEC",
     "a window of that class exists"},
    {L"gone-class", 1, goneClass, "CLASS SEC",
     "no window of that class exists"},
    {L"wait-visible", 1, waitVisible, "CLASS SEC",
     "a visible top-level window of that class"},
    {L"gone-visible", 1, goneVisible, "CLASS SEC",
     "no visible top-level window of that class"},
    {L"wait-hidden", 1, waitHidden, "CLASS SEC",
     "windows of that class exist, none visible"},
    {L"watch-hidden", 1, watchHidden, "CLASS SEC",
     "prints \"watching\", then waits as wait-hidden does"},
    {L"wait-title", 1, waitTitle, "TITLE SEC",
     "a visible top-level window with that caption"},
    {L"gone-title", 1, goneTitle, "TITLE SEC",
     "no visible top-level window with that caption"},
    {L"wait-dialog", 1, waitDialog, "TITLE SEC",
     "a visible dialog (class #32770) with that caption, in the foreground with the keyboard focus"},
    {L"gone-dialog", 1, goneDialog, "TITLE SEC",
     "no visible dialog with that caption"},
    {L"dialog-text", 1, dialogText, "TITLE",
     "prints the texts of the dialog's controls, one a line"},
    {L"watch-new", 0, watchNew, "SEC",
     "prints every visible top-level window that appears"},
    {L"wait-foreground", 1, waitForeground, "CLASS SEC",
     "the foreground window has that class"},
    {L"foreground", 0, foreground, "",
     "prints class and caption of the foreground window"},
    {L"window-rect", 1, windowRect, "CLASS|=TITLE",
     "prints the outer rectangle \"L T R B\""},
    {L"client-rect", 1, clientRect, "CLASS|=TITLE",
     "prints the client area \"L T R B\" in screen pixels"},
    {L"wait-rect", 5, waitRect, "CLASS L T R B SEC",
     "the outer rectangle becomes that one"},
    {L"focus-text", 0, focusText, "",
     "prints the text of the focused control of the foreground window's thread"},
    {L"list-items", 1, listItems, "CLASS|=TITLE",
     "prints the rows of the window's list view, one a line, cells separated by tabs"},
    {L"close", 1, closeWindows, "CLASS|=TITLE",
     "posts WM_CLOSE to every such top-level window"},
    {L"cursor", 0, cursor, "",
     "prints the pointer's position \"X Y\""},
    {L"wait-cursor", 2, waitCursor, "X Y SEC",
     "the system has taken the pointer to (X, Y)"},
    {L"screen-size", 0, screenSize, "",
     "prints the desktop's \"W H\""},
    {L"list-windows", 0, listWindows, "",
     "prints every top-level window (for debugging)"},
    {L"tray", 2, tray, "CLASS dblclick|menu [MSG ID]",
     "sends the tray icon's callback message as the shell does on a double click / a right click"},
    // Menus
    {L"menu-items", 0, menuItems, "SEC",
     "prints the open popup menus and their items"},
    {L"menu-pick", 1, menuPick, "CAPTION...",
     "chooses the item of the open popup menu with that caption (whole, or the part before a tab) by keys; more captions walk into submenus"},
    // Pictures and input
    {L"show", 1, show, "pattern|chart|FILE.bmp",
     "a borderless window over the whole desktop showing the picture, until it is closed or killed"},
    {L"render", 2, render, "pattern|chart OUT.bmp",
     "writes the same picture to a file"},
    {L"wheel", 1, wheel, "DELTA",
     "turns the wheel by DELTA where the pointer is"},
    {L"key", 1, key, "NAME [ctrl] [shift] [alt]",
     "one key press with modifiers held"},
    {L"keys", 1, keys, "NAME...",
     "several key presses in turn"},
    {L"type", 1, type, "TEXT",
     "the characters of TEXT as typed"},
    // Screen, clipboard and files
    {L"screenshot", 1, screenshot, "OUT.bmp",
     "the desktop's pixels, once two grabs agree"},
    {L"pixel", 2, pixel, "X Y",
     "prints RRGGBB of the screen pixel"},
    {L"wait-pixel", 3, waitPixel, "X Y RRGGBB SEC [not]",
     "the screen pixel becomes (or leaves) that colour"},
    {L"clipboard-bmp", 1, clipboardBmp, "OUT.bmp",
     "the clipboard's bitmap as a BMP file"},
    {L"clipboard-text", 0, clipboardTextCommand, "",
     "prints the clipboard's CF_UNICODETEXT as UTF-8, exactly"},
    {L"clear-clipboard", 0, clearClipboardCommand, "",
     "empties the clipboard"},
    {L"clipboard-set-png", 1, clipboardSetPng, "FILE.png",
     "puts the file's bytes on the clipboard as \"PNG\""},
    {L"clipboard-set-dib", 1, clipboardSetDib, "FILE.bmp",
     "puts the BMP's DIB (the file without its 14-byte header) on the clipboard as CF_DIB"},
    {L"wait-file", 1, waitFile, "PATH SEC",
     "the file exists and is not empty"},
    // Pictures on disk (24- or 32-bit BMP)
    {L"bmp-size", 1, bmpSize, "FILE",
     "prints \"W H\""},
    {L"bmp-pixel", 3, bmpPixel, "FILE X Y",
     "prints RRGGBB"},
    {L"bmp-decode", 3, bmpDecode, "FILE X Y",
     "prints the pattern position \"PX PY\" shown at (X, Y)"},
    {L"bmp-count", 6, bmpCount, "FILE RRGGBB L T R B [not]",
     "prints how many pixels of the rectangle (do not) have that colour"},
    {L"bmp-bbox", 6, bmpBbox, "FILE RRGGBB L T R B [not]",
     "prints \"L T R B COUNT\" of the pixels (not) of that colour"},
    {L"bmp-compare", 6, bmpCompare, "A B L T R B [invert] [shift DX DY] [exclude L T R B]",
     "compares A(x, y) with B(x - DX, y - DY) over the rectangle; prints the number of differences"},
    {L"bmp-crop", 6, bmpCrop, "IN OUT L T R B [SCALE]",
     "writes the rectangle, each pixel SCALE times"},
    {L"bmp-text", 6, bmpText, "FILE X Y FACE HEIGHT TEXT",
     "the picture holds TEXT at (X, Y) as GDI draws it, black on white, in that font (LOGFONT height)"},
    {L"text-size", 3, textSize, "FACE HEIGHT TEXT",
     "prints the text's extent \"W H\" in that font"},
    {L"help", 0, help, "",
     "prints this list"},
};

int help(const Args&) {
    for (const Command& c : kCommands) std::printf("%-16s %-30s %s\n", utf8(c.name).c_str(), c.args, c.does);
    return 0;
}

int run(int argc, wchar_t** argv) {
    // Without a command there is nothing to look up; wmain prints the general message for status
    // 2.
    if (argc < 2) return 2;
    const Args args(argc, argv);
    for (const Command& c : kCommands) {
        // The wstring makes this compare characters; two bare wchar_t pointers would compare
        // addresses and never match. Case counts.
        if (argv[1] != std::wstring(c.name)) continue;
        // Too few words stop here, before the command can index past its list. Surplus words are
        // left to the command, and many ignore them.
        if (args.size() < c.minArgs) {
            std::fprintf(stderr, "usage: driver %s %s\n", utf8(c.name).c_str(), c.args);
            return 2;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "driver: no command %s (driver help lists them)\n", utf8(argv[1]).c_str());
    return 2;
}

}  // namespace

}  // namespace e2e

// Wine now and then ends a process before it runs a line of its own,
// printing nothing; to the suite that looks like a command that answered
// "no". The file named by E2E_DRIVER_RAN, written once the command is done,
// tells the two apart.
static void confirmRan(int rc) {
    // Unset and empty are treated alike: no file is written.
    const wchar_t* path = _wgetenv(L"E2E_DRIVER_RAN");
    if (!path || !*path) return;
    // If the file cannot be opened, the exit status still stands; only the confirmation is absent.
    if (FILE* f = _wfopen(path, L"w")) {
        std::fprintf(f, "%d\n", rc);
        std::fclose(f);
    }
}

int wmain(int argc, wchar_t** argv) {
    const int rc = e2e::run(argc, argv);
    // Flushed before the confirmation is written, so that a reader who finds the file can expect
    // the command's output to have gone out as well.
    std::fflush(stdout);
    confirmRan(rc);
    if (rc == 2) std::fprintf(stderr, "driver: bad command or system failure\n");
    return rc;
}
