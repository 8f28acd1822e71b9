// win32 backend: runValueEditor, runAxisPropertiesDialog.
#include "platform/Forms.h"

#include <windows.h>

#include "platform/Dialogs.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/FormWindow_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Runs two modal windows for editing text: a bare edit box at a given point, and a dialog with two
// fields, OK and Cancel. Each object builds its window in the constructor, run() shows it and
// waits for the answer, and the window goes with the object. Texts are widened on the way in and
// come back through windowText and narrow. The edit box ends from a filter on the queued messages,
// the dialog through the buttons of ModalForm, where accept() can refuse and keep it open.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int n = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// A borderless popup that is all edit box. Enter and Escape are taken from
// the queue before the edit box sees them; nothing else ends it, also not
// losing the focus or a close request.
class ValueEditor : public win32::FormWindow {
public:
    // create() runs initialize(), which uses the position, text and font, so it has to stay in the
    // body, after all members are set. Moved earlier, the edit_ it stores would also be
    // overwritten by that member's own initializer.
    ValueEditor(Point topLeft, const std::string& text)
        : topLeft_(topLeft), text_(win32::widen(text)), font_(win32::makeFont(L"Tahoma", -11, false)) {
        create(win32::mainWindowHandle(), WS_POPUP, WS_EX_TOOLWINDOW, L"");
    }

    // Gives no value after Escape. Enter on an empty box gives an empty string, which is an answer
    // and must not be taken for a cancel.
    std::optional<std::string> run() {
        ShowWindow(handle(), SW_SHOW);
        SetForegroundWindow(handle());
        SetFocus(edit_);
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        std::optional<std::string> result;
        win32::ModalLoop loop;
        loop.run(nullptr, [&](MSG& msg) {
            // Keys bound for another window, and other messages, pass through untouched.
            if (msg.message != WM_KEYDOWN || msg.hwnd != edit_) return false;
            if (msg.wParam == VK_RETURN) {
                result = win32::narrow(windowText(edit_));
                loop.end();
                return true;
            }
            if (msg.wParam == VK_ESCAPE) {
                loop.end();
                return true;
            }
            return false;
        });
        ShowWindow(handle(), SW_HIDE);
        return result;
    }

private:
    static constexpr int kWidth = kValueEditorSize.width, kHeight = kValueEditorSize.height;

    void initialize() override {
        edit_ = addControl(L"EDIT", text_, WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0, 0, kWidth,
                           kHeight, 100, font_.get());
        win32::placeWithClientSize(handle(), topLeft_.x, topLeft_.y, kWidth, kHeight);
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR& result) override {
        if (msg != WM_CLOSE) return false;
        result = TRUE;  // taken, so that the dialog manager makes no Cancel of it
        return true;
    }

    Point topLeft_;
    std::wstring text_;
    win32::UniqueFont font_;
    HWND edit_ = nullptr;
};

class AxisPropertiesDialog : public win32::ModalForm {
public:
    AxisPropertiesDialog(const std::string& symbol, const std::string& unit, const AxisTextsRefusal& refusal)
        : symbol_(win32::widen(symbol)),
          unit_(win32::widen(unit)),
          refusal_(refusal),
          font_(win32::makeFont(L"Tahoma", -11, false)) {
        create(win32::mainWindowHandle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME,
               L"Axis properties");
    }

    // Writes both strings or neither: after Cancel the caller's texts are as they were. On success
    // symbol_ and unit_ hold what accept() last read from the boxes.
    bool run(std::string& symbol, std::string& unit) {
        if (!runModal(symbolEdit_)) return false;
        symbol = win32::narrow(symbol_);
        unit = win32::narrow(unit_);
        return true;
    }

private:
    static constexpr int kSymbolId = 101, kUnitId = 102;
    static constexpr WPARAM kMaxTextLength = 255;

    void initialize() override {
        const HFONT f = font_.get();
        addControl(L"STATIC", L"Symbol", SS_LEFT, 0, 8, 11, 44, 14, -1, f);
        symbolEdit_ = addControl(L"EDIT", symbol_, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 56, 8, 105, 21,
                                 kSymbolId, f);
        addControl(L"STATIC", L"Unit", SS_LEFT, 0, 8, 39, 44, 14, -1, f);
        unitEdit_ =
            addControl(L"EDIT", unit_, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 56, 36, 105, 21, kUnitId, f);
        // A chart file keeps 255 bytes of each (see io::kMaxAxisTextBytes).
        for (HWND edit : {symbolEdit_, unitEdit_}) SendMessageW(edit, EM_SETLIMITTEXT, kMaxTextLength, 0);
        addControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 6, 66, 75, 25, IDOK, f);
        addControl(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, 88, 66, 75, 25, IDCANCEL, f);
        // The size has to be set first, because centreWindow() computes the position from it; the
        // 0, 0 given here is replaced at once.
        win32::placeWithClientSize(handle(), 0, 0, 169, 97);
        win32::centreWindow(handle(), win32::mainWindowHandle());
    }

    // The members take the new texts even when these are then refused. That does no harm to the
    // caller's strings, which run() writes after an acceptance, and the next attempt reads the
    // boxes again.
    bool accept(int) override {
        symbol_ = windowText(symbolEdit_);
        unit_ = windowText(unitEdit_);
        return !refused();
    }

    // Shows the refusal, if any, over the dialog, which stays open.
    bool refused() {
        // Without a refusal function any texts are accepted; with one, an empty message means
        // acceptance.
        if (!refusal_) return false;
        const std::string message = refusal_(win32::narrow(symbol_), win32::narrow(unit_));
        if (message.empty()) return false;
        showErrorMessage(message);
        // Asks again with an empty unit to find the field at fault. If "T" passes alone, the unit
        // caused the refusal and gets the focus; if the symbol is refused even so, the focus goes
        // there.
        const HWND edit = refusal_(win32::narrow(symbol_), "").empty() ? unitEdit_ : symbolEdit_;
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return true;
    }

    std::wstring symbol_, unit_;
    // Held by reference, so the caller's function object must outlive the dialog.
    const AxisTextsRefusal& refusal_;
    win32::UniqueFont font_;
    HWND symbolEdit_ = nullptr, unitEdit_ = nullptr;
};

}  // namespace

std::optional<std::string> runValueEditor(Point topLeft, const std::string& text) {
    ValueEditor editor(topLeft, text);
    return editor.run();
}

// The two strings are the initial texts as well as the place of the answer.
bool runAxisPropertiesDialog(std::string& symbol, std::string& unit, const AxisTextsRefusal& refusal) {
    AxisPropertiesDialog dialog(symbol, unit, refusal);
    return dialog.run(symbol, unit);
}

}  // namespace platform
