#pragma once
// Modal runs of our own windows, and the dialog windows they run.
//
// A modal run disables the main window and dispatches every message of the
// thread (so the main window still paints and timers still fire) until the
// window that started it calls end().
#include <windows.h>

#include <functional>
#include <string>

#include "platform/ModalRun.h"

namespace win32 {

// A modal run of the system's (a message box, a common dialog, a menu) or
// ours. When it ends the main loop is woken: a hand-off that arrived
// meanwhile waits for the main loop, and the run's own loop may have taken
// the wake-up posted for it.
class ModalScope {
public:
    ModalScope() = default;
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    platform::ModalRun run_;
};

// Posted to the main window to make the main loop take its turn; the window
// procedure does nothing with it.
constexpr UINT kWakeMainLoopMessage = WM_APP + 2;

class ModalLoop {
public:
    ModalLoop();   // disables the main window if it is enabled
    ~ModalLoop();  // enables it again if end() has not
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs until end(). filter sees each message first and returns true when
    // it has dealt with it; then the dialog's keyboard handling gets it.
    // A WM_QUIT ends the run and is posted again for the outer loop.
    void run(HWND dialog, const std::function<bool(MSG&)>& filter = {});

    // Enables the main window at once, so that activation returns to it when
    // the dialog hides, and lets run() return.
    void end();
    bool ended() const { return ended_; }

private:
    ModalScope scope_;
    HWND disabled_ = nullptr;
    bool ended_ = false;
};

// A dialog-class window made from an empty in-memory template: DefDlgProc
// gives it the default button and Tab navigation; its controls are made in
// WM_INITDIALOG at pixel positions. Hidden until shown.
HWND createDialogWindow(HWND owner, DWORD style, DWORD exStyle, const std::wstring& caption, DLGPROC procedure,
                        LPARAM parameter);

// Sizes a window so that its client area is width x height, at (left, top).
void placeWithClientSize(HWND window, int left, int top, int width, int height);
// The outer size a window of this style needs for that client area.
SIZE outerSizeFor(HWND window, int clientWidth, int clientHeight);

// Modeless dialogs get Tab and Enter from the main message loop.
void addModelessDialog(HWND dialog);
void removeModelessDialog(HWND dialog);
bool dispatchToModelessDialog(MSG& msg);

}  // namespace win32
