// headless backend: controlKeyHeld, copyTextToClipboard and the list
// window, as records in headless::Desktop.
#include <utility>

#include "platform/ClipboardText.h"
#include "platform/Input.h"
#include "platform/ListWindow.h"
#include "platform/headless/HeadlessDesktop.h"

namespace platform {

// Keeps the Ctrl key, the copied text and the list window as plain fields of the desktop record.
// The list window object holds nothing itself: its setters write through state() and its getters
// read from there, so a value the test changes in the record is what the program sees next.
bool controlKeyHeld() { return headless::desktop().controlHeld; }

void copyTextToClipboard(std::string text) {
    headless::desktop().clipboardText = std::move(text);
    ++headless::desktop().clipboardWrites;
}

namespace {

class HeadlessListWindow final : public ListWindow {
public:
    HeadlessListWindow(const std::string& caption, ListWindowEvents& events) {
        headless::ListWindowState& s = state();
        // Everything goes back to its default first, or the columns and selection of an earlier
        // window would show up in this one.
        s = {};
        s.exists = true;
        s.caption = caption;
        s.events = &events;
    }
    // Only these two fields change, so a test can still read the last rows, texts and bounds after
    // the window is gone.
    ~HeadlessListWindow() override {
        state().exists = false;
        state().events = nullptr;
    }
    void setColumns(const std::vector<std::string>& headers) override { state().columns = headers; }
    void setRowCount(size_t rows) override { state().rowCount = rows; }
    void setSelection(const std::vector<size_t>& rows) override { state().selection = rows; }
    void setEmptyText(const std::string& text) override { state().emptyText = text; }
    void setHints(const std::string& text) override { state().hints = text; }
    void setContextMenu(MenuItem* menu) override { state().contextMenu = menu; }
    void show() override { state().visible = true; }
    void hide() override { state().visible = false; }
    bool visible() const override { return state().visible; }
    Rect bounds() const override { return state().bounds; }
    void setBounds(const Rect& outer) override { state().bounds = outer; }
    Point cellScreenPosition(size_t row, size_t column) const override {
        const Rect& b = state().bounds;
        // A fixed grid of 80 by 17 pixel cells that starts at (8, 30) in the window: with bounds
        // at (0, 0), row 2 of column 1 lies at (88, 64). The row is not checked against rowCount.
        return {b.left + 8 + static_cast<int>(column) * 80, b.top + 30 + static_cast<int>(row) * 17};
    }

private:
    static headless::ListWindowState& state() { return headless::desktop().listWindow; }
};

}  // namespace

std::unique_ptr<ListWindow> createListWindow(NativeWindow&, const std::string& caption, ListWindowEvents& events) {
    return std::make_unique<HeadlessListWindow>(caption, events);
}

}  // namespace platform
