// Top-level windows of the desktop as the user sees them: by class or
// caption, visible or not, dialogs and the keyboard focus, and what a list
// view inside one shows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

std::wstring windowClass(HWND w);
std::wstring windowTitle(HWND w);  // also of windows of other processes
std::vector<HWND> topLevelWindows();
RECT desktopRect();

// "=Caption" names a window by its caption, anything else by its class.
struct WindowQuery {
    std::wstring text;
    bool byTitle = false;
    explicit WindowQuery(const std::wstring& arg);
    bool matches(HWND w) const;
};

std::vector<HWND> matching(const WindowQuery& q);
// The visible match first, so that a hidden helper window of the same name
// does not hide the real one.
HWND findWindow(const WindowQuery& q);
int visibleCount(const WindowQuery& q);

// A visible dialog (class #32770) with that caption.
HWND findDialog(const std::wstring& title);
// Keys typed now reach the dialog: it is the foreground window and one of
// its controls (or itself) has the focus.
bool dialogTakesKeys(HWND d);
// The focused control of the foreground window's thread.
HWND focusedControl();

// The first child window of that class, at any depth.
HWND findChild(HWND parent, const std::wstring& className);
// The texts of a list view's cells, row by row, also of a list view of
// another process (an owner-data one answers them from its owner).
bool listViewRows(HWND list, std::vector<std::vector<std::wstring>>& rows);

}  // namespace e2e
