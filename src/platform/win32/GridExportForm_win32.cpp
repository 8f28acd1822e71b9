// win32 backend: runGridExportDialog.
#include <windows.h>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/FormWindow_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Asks in a modal dialog at which X values to export: a start, step and end, or a list, along with
// two options and the choice between clipboard and CSV file. The dialog works on its own copy,
// form_: initialize() fills the controls from it, readForm() reads them back when an accepting
// button is pressed, and run() hands it to the caller after success alone. In between, the input
// lives in the controls, while chooseList() keeps the radio buttons in step with clicks and focus.
std::wstring controlText(HWND control) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    const int n = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// Typing into the range's boxes or the list chooses it: the radio buttons
// follow the focus, so that a user who only types never misses them.
class GridExportDialog : public win32::ModalForm {
public:
    // form is copied, but refusal is kept by reference and must outlive the dialog. create() comes
    // last because initialize() reads form_, datesOffered_ and font_.
    GridExportDialog(const GridExportForm& form, bool datesOffered, const GridExportRefusal& refusal)
        : form_(form), datesOffered_(datesOffered), refusal_(refusal), font_(win32::makeFont(L"Tahoma", -11, false)) {
        create(win32::mainWindowHandle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME,
               L"Export at X values");
    }

    bool run(GridExportForm& form) {
        // Starts in the box that belongs to the choice passed in. Its EN_SETFOCUS then sets the
        // same radio button again, so the start does not alter the choice.
        if (!runModal(form_.fromList ? list_ : start_)) return false;
        form = form_;
        return true;
    }

private:
    // The ids from kStartId to kListId must stay consecutive and in this order: initialize()
    // counts up from kStartId, and onFormMessage() tests them as one range.
    static constexpr int kRangeId = 201, kListChoiceId = 202, kStartId = 211, kStepId = 212, kEndId = 213,
                         kListId = 214, kLongFormId = 221, kDayNumbersId = 222, kSaveId = 231;

    void initialize() override {
        const HFONT f = font_.get();
        const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
        range_ = addControl(L"BUTTON", L"Start, step and end", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 8, 8,
                            280, 18, kRangeId, f);
        const wchar_t* names[] = {L"Start", L"Step", L"End"};
        // The three arrays run in parallel, one index for each row. For i = 1 the Step box gets y
        // = 56, its label y = 59 and its id 212, which is kStepId.
        const std::string* texts[] = {&form_.start, &form_.step, &form_.end};
        HWND* edits[] = {&start_, &step_, &end_};
        for (int i = 0; i < 3; ++i) {
            const int y = 30 + 26 * i;
            addControl(L"STATIC", names[i], SS_LEFT, 0, 26, y + 3, 44, 14, -1, f);
            *edits[i] = addControl(L"EDIT", win32::widen(*texts[i]), edit, WS_EX_CLIENTEDGE, 76, y, 212, 21,
                                   kStartId + i, f);
        }
        listChoice_ = addControl(L"BUTTON", L"List, one value a line", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
                                 8, 110, 280, 18, kListChoiceId, f);
        // ES_WANTRETURN lets Enter start a new line in the list instead of pressing the default
        // button.
        list_ = addControl(L"EDIT", win32::widen(form_.list),
                           WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                           WS_EX_CLIENTEDGE, 26, 132, 262, 70, kListId, f);
        longForm_ = addControl(L"BUTTON", L"Long form (series, x, y)", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0, 8,
                               210, 280, 18, kLongFormId, f);
        dayNumbers_ = addControl(L"BUTTON", L"Dates as day numbers", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 232, 280, 18,
                                 kDayNumbersId, f);
        addControl(L"BUTTON", L"&Copy", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 8, 260, 88, 25, IDOK, f);
        addControl(L"BUTTON", L"&Save CSV...", WS_TABSTOP | BS_PUSHBUTTON, 0, 104, 260, 88, 25, kSaveId, f);
        addControl(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, 200, 260, 88, 25, IDCANCEL, f);
        SendMessageW(form_.fromList ? listChoice_ : range_, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(longForm_, BM_SETCHECK, form_.longForm ? BST_CHECKED : BST_UNCHECKED, 0);
        // Where dates are not offered the box is shown clear and disabled, whatever the form
        // passed in says; readForm() then stores false as well.
        SendMessageW(dayNumbers_, BM_SETCHECK, datesOffered_ && form_.dayNumbers ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(dayNumbers_, datesOffered_);
        win32::placeWithClientSize(handle(), 0, 0, 296, 293);
        win32::centreWindow(handle(), win32::mainWindowHandle());
    }

    // Both buttons are set by hand, since an automatic radio button clears only those of its own
    // group. BM_SETCHECK sends no BN_CLICKED, so this does not call itself again.
    void chooseList(bool fromList) {
        SendMessageW(range_, BM_SETCHECK, fromList ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(listChoice_, BM_SETCHECK, fromList ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    bool checked(HWND button) const { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Reads the boxes of both choices, so what was typed for the one not taken is kept in the form
    // too.
    void readForm() {
        form_.fromList = checked(listChoice_);
        form_.start = win32::narrow(controlText(start_));
        form_.step = win32::narrow(controlText(step_));
        form_.end = win32::narrow(controlText(end_));
        form_.list = win32::narrow(controlText(list_));
        form_.longForm = checked(longForm_);
        form_.dayNumbers = datesOffered_ && checked(dayNumbers_);
    }

    bool acceptsWith(int id) const override { return id == IDOK || id == kSaveId; }

    bool accept(int id) override {
        readForm();
        // Set before refused(), so that the refusal function sees the complete form, its
        // destination included.
        form_.output = id == kSaveId ? GridExportForm::Output::csvFile : GridExportForm::Output::clipboard;
        return !refused();
    }

    bool onFormMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR&) override {
        if (msg != WM_COMMAND) return false;
        // The low word is the control's id, the high word its notification. Focus in the Step box
        // sends id 212, which lies within 211 to 214 but is not kListId, so the range is chosen.
        // The false at the end leaves the message its default treatment.
        const int id = LOWORD(wParam);
        // The two choices lie in groups of their own, with their boxes
        // between them: each click and each box's focus sets both.
        if (HIWORD(wParam) == EN_SETFOCUS && id >= kStartId && id <= kListId) chooseList(id == kListId);
        if (HIWORD(wParam) == BN_CLICKED && (id == kRangeId || id == kListChoiceId)) chooseList(id == kListChoiceId);
        return false;
    }

    bool refused() {
        if (!refusal_) return false;
        const std::string message = refusal_(form_);
        if (message.empty()) return false;
        showErrorMessage(message);
        // The message does not tell which box is at fault, so the focus goes to the first one of
        // the active choice.
        const HWND edit = form_.fromList ? list_ : start_;
        SetFocus(edit);
        return true;
    }

    GridExportForm form_;
    bool datesOffered_;
    const GridExportRefusal& refusal_;
    win32::UniqueFont font_;
    HWND range_ = nullptr, listChoice_ = nullptr, start_ = nullptr, step_ = nullptr, end_ = nullptr, list_ = nullptr;
    HWND longForm_ = nullptr, dayNumbers_ = nullptr;
};

}  // namespace

// form is the initial state and, when the result is true, the answer; after Cancel it is
// unchanged.
bool runGridExportDialog(GridExportForm& form, bool datesOffered, const GridExportRefusal& refusal) {
    GridExportDialog dialog(form, datesOffered, refusal);
    return dialog.run(form);
}

}  // namespace platform
