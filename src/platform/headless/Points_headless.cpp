// headless backend: controlKeyHeld, copyTextToClipboard and the list
// window, as records in headless::Desktop.
#include <algorithm>
#include <utility>

#include "platform/ClipboardText.h"
#include "platform/Input.h"
#include "platform/ListWindow.h"
#include "platform/Window.h"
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
    HeadlessListWindow(NativeWindow& owner, const std::string& caption, ListWindowEvents& events) {
        headless::ListWindowState& s = state();
        s = {};
        s.exists = true;
        s.caption = caption;
        s.events = &events;
        s.owner = owner.nativeHandle();
        headless::desktop().windowOrder.push_back(headless::kListWindowHandle);
    }
    ~HeadlessListWindow() override {
        state().exists = false;
        state().events = nullptr;
        auto& order = headless::desktop().windowOrder;
        order.erase(std::remove(order.begin(), order.end(), headless::kListWindowHandle), order.end());
    }
    void setColumns(const std::vector<std::string>& headers) override { state().columns = headers; }
    void setRowCount(size_t rows) override { state().rowCount = rows; }
    void setSelection(const std::vector<size_t>& rows) override { state().selection = rows; }
    void setEmptyText(const std::string& text) override { state().emptyText = text; }
    void setHints(const std::string& text) override { state().hints = text; }
    void setContextMenu(MenuItem* menu) override { state().contextMenu = menu; }
    void setCaption(const std::string& caption) override { state().caption = caption; }
    void show() override {
        state().visible = true;
        headless::raiseWindow(headless::kListWindowHandle);
    }
    void hide() override { state().visible = false; }
    bool visible() const override { return state().visible; }
    bool inFront() const override { return headless::shownInFront(headless::kListWindowHandle); }
    Rect bounds() const override { return state().bounds; }
    void setBounds(const Rect& outer) override { state().bounds = outer; }
    Point cellScreenPosition(size_t row, size_t column) const override {
        const Rect& b = state().bounds;
        return {b.left + 8 + static_cast<int>(column) * 80, b.top + 30 + static_cast<int>(row) * 17};
    }

private:
    static headless::ListWindowState& state() { return headless::desktop().listWindow; }
};

}  // namespace

std::unique_ptr<ListWindow> createListWindow(NativeWindow& owner, const std::string& caption, ListWindowEvents& events) {
    return std::make_unique<HeadlessListWindow>(owner, caption, events);
}

}  // namespace platform
