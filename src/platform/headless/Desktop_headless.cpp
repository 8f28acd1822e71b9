// headless backend: main window, menus, tray, timers, monitors and capture,
// process and hand-off, clipboard, registry, shell and the dialogs, all as
// records in headless::Desktop.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/System.h"
#include "platform/Timer.h"
#include "platform/Tray.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessDesktop.h"

namespace headless {

namespace {

// The list owns these records. A HeadlessTimer holds just the id and looks its record up, since
// the vector may move records when it grows or shrinks.
struct TimerRecord {
    int id;
    int intervalMs;
    std::function<void()> onTimer;
    bool enabled;
};

// Kept outside Desktop, so assigning a fresh Desktop does not touch the timers.
std::vector<TimerRecord>& timers() {
    static std::vector<TimerRecord> t;
    return t;
}

// Counts up and is not wound back, so an id that runTimers copied cannot match a timer created
// later.
int& nextTimerId() {
    static int id = 0;
    return id;
}

// A null interval selects every enabled timer. Timers that a handler creates wait for the next
// call, as their ids are not in the copied list.
void runTimers(const int* interval) {
    // Copy the ids first: a handler may create or destroy timers.
    std::vector<int> ids;
    for (const TimerRecord& t : timers())
        if (t.enabled && (!interval || t.intervalMs == *interval)) ids.push_back(t.id);
    for (int id : ids) {
        // Looked up again for each id, because an earlier handler may have destroyed or disabled
        // this timer, or moved the records by creating another.
        auto it = std::find_if(timers().begin(), timers().end(), [&](const TimerRecord& t) { return t.id == id; });
        if (it != timers().end() && it->enabled) {
            // Called through a copy: a handler that destroys its own timer, or makes the vector
            // grow, would otherwise destroy the function object while it runs.
            auto handler = it->onTimer;
            handler();
        }
    }
}

}  // namespace

// Stores the payload without calling the window's events; a later messageLoopTurn delivers it.
void receiveCopyData(const std::vector<uint8_t>& data) {
    desktop().window.handoff.put(data.data(), static_cast<uint32_t>(data.size()));
}

void deliverPointerMoves() {
    auto& d = desktop();
    while (!d.pendingPointerMoves.empty()) {
        const platform::Point p = d.pendingPointerMoves.front();
        // Removed before the handler runs, so the queue is consistent if the handler calls
        // movePointer. A move queued that way is delivered by this same loop.
        d.pendingPointerMoves.pop_front();
        // Shift is read at delivery, not when the move was queued. Without a window the move is
        // dropped.
        if (d.window.events) d.window.events->onMouseMove(d.shiftHeld, p.x, p.y);
    }
}

void messageLoopTurn() {
    deliverPointerMoves();
    auto& w = desktop().window;
    // The events pointer is tested only after the pointer moves, whose handlers run first and may
    // change the window's state. Without a window the payload stays where it is.
    if (w.events) w.handoff.deliverUnlessModal(*w.events);
}

std::vector<int> runningTimerIntervals() {
    std::vector<int> intervals;
    for (const TimerRecord& t : timers())
        if (t.enabled) intervals.push_back(t.intervalMs);
    return intervals;
}

void fireTimers() { runTimers(nullptr); }
void fireTimers(int intervalMs) { runTimers(&intervalMs); }

}  // namespace headless

namespace platform {

using headless::desktop;

namespace {

// Adds the time of one present to the window's total.
class PresentClock {
public:
    // The destructor does the adding, so one local object at the top of a present covers all the
    // work up to the end of its scope.
    PresentClock() : start_(std::chrono::steady_clock::now()) {}
    ~PresentClock() {
        headless::desktop().window.presentSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    PresentClock(const PresentClock&) = delete;
    PresentClock& operator=(const PresentClock&) = delete;

private:
    std::chrono::steady_clock::time_point start_;
};

// Holds no state of its own: everything lives in desktop().window, where a test can read and
// change it. There is one such record, so a second window would take over that of the first.
class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(const std::string& className, const std::string& caption, WindowEvents& events) {
        auto& w = desktop().window;
        // Clears counts, last frame and any waiting hand-off left by an earlier window. It must
        // come before the fields are filled in.
        w = headless::WindowState{};
        w.exists = true;
        w.className = className;
        w.caption = caption;
        // Only the address is kept, so the events object must outlive the window.
        w.events = &events;
    }
    // The rest of the record stays readable after the window is gone. Clearing events makes
    // deliverPointerMoves, messageLoopTurn and close skip their callbacks.
    ~HeadlessWindow() override {
        desktop().window.exists = false;
        desktop().window.events = nullptr;
    }
    Rect bounds() const override { return state().bounds; }
    void setBounds(const Rect& outer) override { state().bounds = outer; }
    // With the default bounds of 640 by 480, a sizeable window gives 624 by 441 and a borderless
    // one the full 640 by 480. A window smaller than its frame gives 0, not a negative size.
    Size clientSize() const override {
        const auto& w = state();
        if (w.border == BorderStyle::None) return {w.bounds.width(), w.bounds.height()};
        return {std::max(0, w.bounds.width() - headless::WindowState::kFrameWidth),
                std::max(0, w.bounds.height() - headless::WindowState::kFrameHeight)};
    }
    BorderStyle borderStyle() const override { return state().border; }
    void setBorderStyle(BorderStyle style) override { state().border = style; }
    bool visible() const override { return state().visible; }
    void show() override { state().visible = true; }
    void hide() override { state().visible = false; }
    void setCursor(CursorShape shape) override { state().cursor = shape; }
    void present(const Bitmap& frame) override {
        const PresentClock clock;
        Bitmap& shown = state().lastFrame;  // reused, as a window's surface would be
        if (shown.width() != frame.width() || shown.height() != frame.height()) shown.setSize(frame.width(), frame.height());
        // One copy for the whole frame relies on both bitmaps holding their rows without gaps, at
        // 4 bytes per pixel. The width is widened first so that the product is computed in size_t.
        if (!frame.empty()) std::memcpy(shown.pixels(), frame.pixels(), static_cast<size_t>(frame.width()) * frame.height() * 4);
        ++state().presentCount;
        state().presentedPixels += static_cast<long long>(frame.width()) * frame.height();
    }
    void presentParts(const Bitmap& frame, const std::vector<Rect>& parts) override {
        Bitmap& shown = state().lastFrame;
        if (shown.width() != frame.width() || shown.height() != frame.height()) {
            // Delegated before this method starts a clock of its own, so the time is not added
            // twice; present also does the counting.
            present(frame);  // a surface of another size shows nothing of the old frame
            return;
        }
        const PresentClock clock;
        for (const Rect& part : parts) {
            // Clips the part to the frame: one with left -5 and width 20 covers columns 0 to 14. A
            // part wholly outside ends with x0 >= x1 and is skipped.
            const int x0 = std::max(part.left, 0), x1 = std::min(part.left + part.width(), frame.width());
            const int y0 = std::max(part.top, 0), y1 = std::min(part.top + part.height(), frame.height());
            if (x0 >= x1 || y0 >= y1) continue;
            for (int y = y0; y < y1; ++y)
                std::memcpy(shown.row(y) + x0, frame.row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
            // Counted per part, so pixels shared by overlapping parts count once for each of them.
            state().presentedPixels += static_cast<long long>(x1 - x0) * (y1 - y0);
        }
        // One call counts as one present, however many parts it has, even if none touches the
        // frame.
        ++state().presentCount;
    }
    void bringToFront() override { ++state().bringToFrontCount; }
    Point clientToScreen(Point client) const override {
        const auto& w = state();
        // These offsets agree with clientSize: 8 on the left and right make kFrameWidth, 31 above
        // and 8 below make kFrameHeight. For a sizeable window at (100, 50), client point (10, 20)
        // is screen point (118, 101).
        const int frame = w.border == BorderStyle::None ? 0 : 8;
        const int caption = w.border == BorderStyle::None ? 0 : 31;
        return {w.bounds.left + frame + client.x, w.bounds.top + caption + client.y};
    }
    // As on the desktop, the move arrives as the window's next mouse move,
    // after the handler that asked for it, with the Shift key as the
    // keyboard holds it then; under Wine it can come after keys pressed later.
    void movePointer(Point client) override {
        desktop().cursor = clientToScreen(client);
        desktop().pointerMoves.push_back(client);
        // With pointerMovesLag set, the cursor still moves and the call is still recorded, but the
        // test has to bring the mouse move itself.
        if (!desktop().pointerMovesLag) desktop().pendingPointerMoves.push_back(client);
    }
    void close() override {
        auto& w = state();
        // Acceptance only sets a flag; the object and its events stay until the owner deletes the
        // window. A refusal changes nothing here.
        if (w.events && w.events->onCloseRequest()) w.destroyed = true;
    }
    void watchPointerLeaving(bool wanted) override { state().watchesPointerLeaving = wanted; }
    uintptr_t nativeHandle() const override { return 0x1000; }

private:
    static headless::WindowState& state() { return desktop().window; }
};

class HeadlessTimer : public Timer {
public:
    explicit HeadlessTimer(int id) : id_(id) {}
    // Destroying the timer is what removes its record. This may happen inside the timer's own
    // handler, as runTimers works on copies.
    ~HeadlessTimer() override {
        auto& t = headless::timers();
        t.erase(std::remove_if(t.begin(), t.end(), [&](const auto& r) { return r.id == id_; }), t.end());
    }
    void setEnabled(bool enabled) override {
        for (auto& r : headless::timers())
            if (r.id == id_) r.enabled = enabled;
    }
    bool enabled() const override {
        for (const auto& r : headless::timers())
            if (r.id == id_) return r.enabled;
        return false;
    }

private:
    int id_;
};

class HeadlessTray : public TrayIcon {
public:
    void showBalloon(const std::string& title, const std::string& text) override {
        desktop().images.balloons.emplace_back(title, text);
    }
};

class HeadlessAbout : public AboutBox {
public:
    void show() override {
        ++desktop().aboutShown;
        desktop().aboutVisible = true;
    }
    void showModal() override {
        // Opened first, so the whileModal hook runs before the box counts as visible. The run
        // stays open during onAboutModal, and a hand-off that arrives then keeps waiting.
        headless::OpenModalRun modal;
        ++desktop().aboutModalRuns;
        desktop().aboutVisible = true;
        if (desktop().onAboutModal) desktop().onAboutModal();
        desktop().aboutVisible = false;
    }
    void close() override { desktop().aboutVisible = false; }
    bool visible() const override { return desktop().aboutVisible; }
};

// An empty queue and a scripted nullopt look the same to the caller: both mean Cancel. The answer
// is copied out before pop_front destroys it.
template <typename T>
std::optional<T> takeAnswer(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

// Point (10, 2) gives 70 + 262 = 332. The mask keeps the result within 24 bits, also for the
// negative coordinates of a monitor left of or above the origin.
uint32_t defaultScreenPixel(int x, int y) { return static_cast<uint32_t>((x * 7 + y * 131) & 0xFFFFFF); }

}  // namespace

std::unique_ptr<NativeWindow> createNativeWindow(const std::string& className, const std::string& caption,
                                                 WindowEvents& events) {
    return std::make_unique<HeadlessWindow>(className, caption, events);
}

// Returns at once. Tests turn the loop themselves through messageLoopTurn.
void runMessageLoop() {}

void popupMenu(NativeWindow&, MenuItem& menu, Point screen) {
    // Runs before the popup is recorded and shown, so onPopup sees the menu as this handler left
    // it.
    if (menu.onOpen) menu.onOpen();
    desktop().popups.push_back({&menu, screen});
    headless::OpenModalRun modal;
    if (desktop().onPopup) desktop().onPopup(menu);
}

Point cursorScreenPosition() { return desktop().cursor; }

std::unique_ptr<TrayIcon> createTrayIcon(NativeWindow&, const std::string&, MenuItem&, std::function<void()>) {
    return std::make_unique<HeadlessTray>();
}

std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTimer, bool enabled) {
    const int id = ++headless::nextTimerId();
    headless::timers().push_back({id, intervalMs, std::move(onTimer), enabled});
    return std::make_unique<HeadlessTimer>(id);
}

void sleepMs(int ms) { desktop().sleeps.push_back(ms); }

std::vector<Rect> monitors() { return desktop().monitors; }
std::vector<Rect> monitorWorkAreas() { return desktop().workAreas.empty() ? desktop().monitors : desktop().workAreas; }

void copyScreen(const Rect& source, Bitmap& target) {
    desktop().screenCopies.push_back(source);
    // The two branches differ in type, so the result is a temporary std::function, which the
    // reference keeps alive to the end of the function.
    const auto& pixel = desktop().screenPixel ? desktop().screenPixel : defaultScreenPixel;
    // Copies the area common to source and target, without scaling; target pixels beyond it keep
    // their values.
    for (int y = 0; y < std::min(source.height(), target.height()); ++y)
        for (int x = 0; x < std::min(source.width(), target.width()); ++x)
            target.at(x, y) = pixel(source.left + x, source.top + y);
}

std::vector<std::string> commandLineArguments() { return desktop().arguments; }
std::string executablePath() { return desktop().executablePath; }

std::optional<std::string> environmentVariable(const std::string& name) {
    auto it = desktop().environment.find(name);
    if (it == desktop().environment.end()) return std::nullopt;
    return it->second;
}

std::optional<uintptr_t> findWindowByClass(const std::string& className) {
    auto it = desktop().otherInstances.find(className);
    if (it == desktop().otherInstances.end()) return std::nullopt;
    return it->second;
}

bool sendCopyData(uintptr_t window, const std::vector<uint8_t>& data) {
    desktop().copyDataSent.emplace_back(window, data);
    // Reports success whatever the window value, since the payload is only recorded.
    return true;
}

void copyBitmapToClipboard(const Bitmap& bitmap) {
    desktop().clipboard = bitmap.clone();
    ++desktop().clipboardWrites;
}

bool writeMachineRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    if (!desktop().registryWritable) return false;
    desktop().registryWrites.emplace_back(key, name, value);
    return true;
}

void shellOpen(const std::string& file, const std::string& parameters, bool) {
    desktop().shellOpens.emplace_back(file, parameters);
}

std::string systemFolder() { return "C:\\windows\\system32"; }

std::optional<std::string> runValueEditor(Point topLeft, const std::string& text) {
    // Recorded before the modal run opens, so whileModal can already see the call. The answer is
    // taken afterwards, so the hook can still script it. The font, open and save dialogs follow
    // the same order.
    desktop().valueEditorCalls.push_back({topLeft, text});
    headless::OpenModalRun modal;
    return takeAnswer(desktop().valueEditorAnswers);
}

bool runAxisPropertiesDialog(std::string& symbol, std::string& unit, const AxisTextsRefusal& refusal) {
    headless::OpenModalRun modal;
    // Copied after the modal run opens: whileModal may still set the scripted user, and that user
    // may replace itself while it runs.
    const auto user = desktop().axisPropertiesDialog;
    if (!user) return false;
    // The user edits copies, so the caller's texts change only on an accepted OK; Cancel or giving
    // up leaves them alone.
    std::string editedSymbol = symbol, editedUnit = unit;
    for (int refused = 0; refused < headless::Desktop::kAxisDialogRefusals; ++refused) {
        if (!user(editedSymbol, editedUnit)) return false;
        // An empty message means accepted, and so does a missing refusal function.
        const std::string message = refusal ? refusal(editedSymbol, editedUnit) : std::string();
        if (message.empty()) {
            symbol = editedSymbol;
            unit = editedUnit;
            return true;
        }
        // Opens a modal run of its own inside this one, so whileModal runs again for each refusal.
        showErrorMessage(message);
    }
    return false;
}

bool runGridExportDialog(GridExportForm& form, bool datesOffered, const GridExportRefusal& refusal) {
    headless::OpenModalRun modal;
    const auto user = desktop().gridExportDialog;
    if (!user) return false;
    GridExportForm edited = form;
    // Cleared before the user sees the form, and again after each play, so neither the caller's
    // value nor a scripted edit can get day numbers through when dates are not offered.
    if (!datesOffered) edited.dayNumbers = false;
    for (int refused = 0; refused < headless::Desktop::kAxisDialogRefusals; ++refused) {
        if (!user(edited, datesOffered)) return false;
        if (!datesOffered) edited.dayNumbers = false;  // the check box is greyed
        const std::string message = refusal ? refusal(edited) : std::string();
        if (message.empty()) {
            form = edited;
            return true;
        }
        showErrorMessage(message);
    }
    return false;
}

std::unique_ptr<AboutBox> createAboutBox(const AboutContent&) { return std::make_unique<HeadlessAbout>(); }

std::optional<Font> runFontDialog(const Font& font) {
    desktop().fontDialogCalls.push_back(font);
    headless::OpenModalRun modal;
    return takeAnswer(desktop().fontDialogAnswers);
}

std::optional<std::string> runOpenDialog(const FileDialogOptions& options) {
    desktop().openDialogCalls.push_back(options);
    headless::OpenModalRun modal;
    return takeAnswer(desktop().openDialogAnswers);
}

std::optional<std::string> runSaveDialog(const FileDialogOptions& options) {
    desktop().saveDialogCalls.push_back(options);
    headless::OpenModalRun modal;
    return takeAnswer(desktop().saveDialogAnswers);
}

}  // namespace platform
