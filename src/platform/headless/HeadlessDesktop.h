#pragma once
// The in-memory desktop that the headless backend runs against. A test sets
// it up (locale, monitors and their pixels, scripted answers of the user)
// and reads back what the program asked of the platform. resetDesktop()
// gives every test a fresh one.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Forms.h"
#include "platform/Geometry.h"
#include "platform/ListWindow.h"
#include "platform/Locale.h"
#include "platform/Menu.h"
#include "platform/ModalRun.h"
#include "platform/WaitingHandoff.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessImages.h"

namespace headless {

// What the one main window is and last showed.
struct WindowState {
    bool exists = false;
    std::string className, caption;
    platform::Rect bounds = platform::Rect::withSize(0, 0, 640, 480);
    platform::BorderStyle border = platform::BorderStyle::Sizeable;
    bool visible = false;
    platform::CursorShape cursor = platform::CursorShape::Cross;
    platform::Bitmap lastFrame;  // copy of the last present()
    int presentCount = 0;
    long long presentedPixels = 0;  // copied to the window by all presents so far
    double presentSeconds = 0;      // spent in all presents so far (for the benchmarks)
    int bringToFrontCount = 0;
    bool watchesPointerLeaving = false;  // see NativeWindow::watchPointerLeaving
    platform::WindowEvents* events = nullptr;  // to drive the window as the user
    bool destroyed = false;
    platform::WaitingHandoff handoff;  // see receiveCopyData
    // A sizeable window's client area is its outer size less these.
    static constexpr int kFrameWidth = 16, kFrameHeight = 39;
};

// The points table's tool window, while it exists.
struct ListWindowState {
    bool exists = false;
    std::string caption, emptyText, hints;
    std::vector<std::string> columns;
    size_t rowCount = 0;
    std::vector<size_t> selection;
    bool visible = false;
    platform::Rect bounds = platform::Rect::withSize(0, 0, 400, 300);
    platform::ListWindowEvents* events = nullptr;  // to drive it as the user
    platform::MenuItem* contextMenu = nullptr;     // its right-click menu
};

struct MenuPopup {
    platform::MenuItem* menu;
    platform::Point at;
};

struct ValueEditorCall {
    platform::Point topLeft;
    std::string text;
};

struct Desktop {
    // Runs inside every modal run (message boxes, questions, menus, dialogs,
    // the About box's modal run), once it is open: the test acts there as
    // another program would while the user looks at the dialog.
    std::function<void()> whileModal;

    // Locale, text and fonts.
    char decimalSeparator = '.';
    platform::ShortDateFormat shortDate;  // month/day/year with '/'
    platform::MonthNames monthNames{"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    platform::MonthNames abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int pixelsPerInch = 96;

    // Message boxes.
    std::vector<std::string> errorMessages;   // showErrorMessage
    std::vector<std::string> standardErrors;  // showStandardErrorBox texts
    std::vector<std::string> questions;       // confirm() questions, in order
    std::deque<bool> answers;                 // the user's answers; none left: No

    // Screen. screenPixel gives the colour at a virtual-screen point; the
    // default is a pattern that differs from pixel to pixel.
    std::vector<platform::Rect> monitors{platform::Rect::withSize(0, 0, 1920, 1080)};
    std::vector<platform::Rect> workAreas;  // one per monitor; none set: the monitors whole
    std::function<uint32_t(int x, int y)> screenPixel;
    std::vector<platform::Rect> screenCopies;  // copyScreen sources, in order
    std::vector<int> sleeps;                     // sleepMs calls
    platform::Point cursor;                      // the mouse cursor, screen coordinates
    std::vector<platform::Point> pointerMoves;   // movePointer calls, client coordinates
    // The mouse moves of movePointer calls, to come as the window's next
    // messages (see deliverPointerMoves).
    std::deque<platform::Point> pendingPointerMoves;
    bool pointerMovesLag = false;                // movePointer's mouse move is left to the test
    bool shiftHeld = false;                      // the Shift key, as mouse moves report it
    bool escapeHeld = false;                     // the Escape key, as a long computation polls it
    int paintPumps = 0;                          // keepWindowsPainted calls

    // Menus. Each popupMenu call is recorded; onPopup, when set, plays the
    // user (for example by calling click() on an item).
    std::vector<MenuPopup> popups;
    std::function<void(platform::MenuItem& menu)> onPopup;

    // Process and neighbours.
    std::vector<std::string> arguments;
    std::string executablePath = "C:\\Program Files\\Velmora\\Velmora.exe";
    std::map<std::string, std::string> environment;
    std::map<std::string, uintptr_t> otherInstances;  // class name -> window, for findWindowByClass
    std::vector<std::pair<uintptr_t, std::vector<uint8_t>>> copyDataSent;

    // Files are real files (tests use temporary folders); a path in
    // lockedPaths behaves as held open by another process.
    std::set<std::string> lockedPaths;
    // Every file write fails as on a full disk while this is set.
    bool diskFull = false;

    // Clipboard, registry, shell.
    platform::Bitmap clipboard;
    int clipboardWrites = 0;
    std::string clipboardText;  // the last copyTextToClipboard, UTF-8
    bool controlHeld = false;   // the Ctrl key, as the next mouse events find it
    bool registryWritable = true;
    std::vector<std::tuple<std::string, std::string, std::string>> registryWrites;  // key, name, value
    std::vector<std::pair<std::string, std::string>> shellOpens;                    // file, parameters

    // Dialogs: each call takes the next scripted answer; none left: Cancel.
    std::vector<ValueEditorCall> valueEditorCalls;
    std::deque<std::optional<std::string>> valueEditorAnswers;
    // The user in "Axis properties": edits the texts and returns true for
    // OK. An OK that is refused shows its box, and the dialog is played
    // again with the texts as they were left; after kAxisDialogRefusals
    // refusals in a row the user gives up with Cancel.
    std::function<bool(std::string& symbol, std::string& unit)> axisPropertiesDialog;
    static constexpr int kAxisDialogRefusals = 16;
    // The user in "Export at X values", played as in "Axis properties": the
    // form holds the texts and choices as the dialog opened (or as a refused
    // OK left them); true for "Copy" or "Save CSV...", as form.output says.
    std::function<bool(platform::GridExportForm& form, bool datesOffered)> gridExportDialog;
    std::vector<platform::Font> fontDialogCalls;
    std::deque<std::optional<platform::Font>> fontDialogAnswers;
    std::vector<platform::FileDialogOptions> openDialogCalls, saveDialogCalls;
    std::deque<std::optional<std::string>> openDialogAnswers, saveDialogAnswers;
    int aboutShown = 0, aboutModalRuns = 0;
    bool aboutVisible = false;
    std::function<void()> onAboutModal;  // runs inside showModal(), e.g. to fire timers

    WindowState window;
    ImageDesktop images;
    ListWindowState listWindow;
};

Desktop& desktop();
void resetDesktop();

// A modal run of the headless desktop: counted as the win32 backend counts
// its own, and desktop().whileModal runs once it is open.
class OpenModalRun {
public:
    OpenModalRun() {
        if (const auto act = desktop().whileModal) act();  // a copy: the hook may replace itself
    }

private:
    platform::ModalRun run_;
};

// WM_COPYDATA from a second start reaches the main window: it is kept there
// as the win32 backend keeps it.
void receiveCopyData(const std::vector<uint8_t>& data);
// The main message loop's turn between two messages: queued pointer moves
// are delivered, and a waiting hand-off, unless a modal run is open (then the loop that turns is that
// run's, not the main one).
void messageLoopTurn();

// The mouse moves that movePointer queued reach the window, as the next
// messages after the handler that moved the pointer (messageLoopTurn
// delivers them too).
void deliverPointerMoves();

// The intervals of the enabled timers, in creation order.
std::vector<int> runningTimerIntervals();

// Runs every enabled timer's handler once, in creation order.
void fireTimers();
// Runs the handler of every enabled timer with this interval once.
void fireTimers(int intervalMs);

}  // namespace headless
