#pragma once
// The base of our small windows (value editor, axis properties, About box):
// a dialog-class window whose messages reach a C++ object (no exception escapes), with
// controls placed in pixels.
#include <windows.h>

#include <string>

#include "platform/win32/Handles_win32.h"

namespace win32 {

class FormWindow {
public:
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow();

    HWND handle() const { return hwnd_; }

protected:
    FormWindow() = default;

    // Makes the window (hidden); initialize() runs during this call.
    void create(HWND owner, DWORD style, DWORD exStyle, const std::wstring& caption);

    virtual void initialize() = 0;
    // True when the message was handled; result is then the dialog
    // procedure's answer (DWLP_MSGRESULT is set from it where needed).
    virtual bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) = 0;

    HWND addControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, int x, int y,
                    int width, int height, int id, HFONT font);

private:
    static INT_PTR CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

class ModalLoop;

// A form that holds the program until it is answered: a button it accepts
// with ends it once accept() agrees, Cancel and the close box end it
// unanswered.
class ModalForm : public FormWindow {
protected:
    // Shows the form with the focus in `first` (its text selected), runs it,
    // hides it; true when it was accepted.
    bool runModal(HWND first);

    virtual bool acceptsWith(int buttonId) const { return buttonId == IDOK; }
    // Takes the form's answer for that button; false keeps the form open
    // (a refusal has been shown over it).
    virtual bool accept(int buttonId) = 0;
    // The form's own messages, after the buttons above.
    virtual bool onFormMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

private:
    bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) final;
    void end();

    ModalLoop* loop_ = nullptr;
    bool accepted_ = false;
};

UniqueFont makeFont(const wchar_t* face, int height, bool bold);

// The text's extent in that font, for sizing a control to its text.
SIZE measureText(HFONT font, const std::wstring& text);

// Centres the window on the work area of the monitor that holds reference
// (the primary monitor when reference is null).
void centreWindow(HWND window, HWND reference);

}  // namespace win32
