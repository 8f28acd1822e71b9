// win32 backend: createAboutBox.
#include "platform/Forms.h"

#include <windows.h>

#include "platform/win32/Common_win32.h"
#include "platform/win32/FormWindow_win32.h"
#include "platform/win32/Handles_win32.h"
#include "platform/win32/Modal_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

namespace {

// Shows the About box: labels, a clickable link, a Close button and a small drawn chart on white.
// One window serves two uses: show() leaves it open beside the program, while showModal() runs a
// loop that lasts until close() ends it. Closing only hides the window, so the same object can be
// shown again. The Close button and the title bar's close command both arrive in onMessage and
// lead to close().
constexpr int kClientWidth = 251, kClientHeight = 193;
// The maker's label is placed from these: it starts at 18 + 40 + 6 = 64 and has the remaining 251
// - 64 = 187 pixels.
constexpr int kLogoLeft = 18, kLogoTop = 94, kLogoWidth = 40, kLogoHeight = 38;
constexpr int kLinkId = 201;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// The logo: a small chart with two axes, a rising data line and a reading
// cross on one of its points.
void drawLogo(HDC dc, int left, int top) {
    // Points count from the logo's corner. The first one only moves the pen, so two points make
    // one segment and five make four.
    auto line = [&](HPEN pen, std::initializer_list<POINT> points) {
        win32::Selection selected(dc, pen);
        bool first = true;
        for (POINT p : points) {
            if (first) MoveToEx(dc, left + p.x, top + p.y, nullptr);
            else LineTo(dc, left + p.x, top + p.y);
            first = false;
        }
    };
    win32::UniquePen axis(CreatePen(PS_SOLID, 2, RGB(40, 40, 40)));
    win32::UniquePen data(CreatePen(PS_SOLID, 2, RGB(0, 102, 204)));
    win32::UniquePen cross(CreatePen(PS_SOLID, 1, RGB(220, 0, 0)));
    win32::UniquePen grid(CreatePen(PS_DOT, 1, RGB(170, 170, 170)));
    // If one pen could not be made, the logo is left out altogether instead of drawn in part.
    if (!axis || !data || !cross || !grid) return;
    // Drawn from back to front: the grid lines come first so that the axes and data cover them.
    line(grid.get(), {{4, 13}, {39, 13}});
    line(grid.get(), {{4, 23}, {39, 23}});
    line(axis.get(), {{4, 1}, {4, 34}, {39, 34}});
    line(axis.get(), {{1, 4}, {4, 1}, {7, 4}});
    line(data.get(), {{6, 31}, {13, 24}, {20, 27}, {28, 14}, {37, 7}});
    // Both strokes pass through (28, 14), the fourth point of the data line, and must move with
    // it.
    line(cross.get(), {{28, 8}, {28, 21}});
    line(cross.get(), {{22, 14}, {35, 14}});
    line(cross.get(), {{28, 34}, {28, 38}});  // its reading on the X axis
}

class Win32AboutBox : public AboutBox, public win32::FormWindow {
public:
    explicit Win32AboutBox(const AboutContent& content)
        : content_(content), normalFont_(win32::makeFont(L"Tahoma", -11, false)),
          productFont_(win32::makeFont(L"Arial", -64, true)), makerFont_(win32::makeFont(L"Arial", -32, true)),
          linkFont_(win32::makeFont(L"Arial", -13, true)) {
        // Called in the body, when content_ and the fonts that initialize() uses are already
        // built.
        create(win32::mainWindowHandle(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, L"About");
        win32::addModelessDialog(handle());
    }
    // Done while the FormWindow base still exists, so handle() can be asked for the window to take
    // off the list.
    ~Win32AboutBox() override { win32::removeModelessDialog(handle()); }

    void show() override {
        ShowWindow(handle(), SW_SHOW);
        SetForegroundWindow(handle());
    }

    void showModal() override {
        show();
        win32::ModalLoop loop;
        // Set before the loop runs, because close() is called from inside it and ends it through
        // this pointer. It is cleared afterwards since the loop is a local that dies on return.
        modal_ = &loop;
        loop.run(handle());
        modal_ = nullptr;
    }

    // Serves both uses: modal_ is null unless showModal() is running, and then hiding is all there
    // is to do.
    void close() override {
        if (modal_) modal_->end();  // first, so that activation returns to the main window
        ShowWindow(handle(), SW_HIDE);
    }

    bool visible() const override { return IsWindowVisible(handle()) != FALSE; }

private:
    void initialize() override {
        const int w = kClientWidth;
        addControl(L"STATIC", win32::widen(content_.product), SS_CENTER | SS_NOPREFIX, 0, 0, 2, w, 72, -1,
                   productFont_.get());
        addControl(L"STATIC", win32::widen(content_.by), SS_CENTER | SS_NOPREFIX, 0, 0, 76, w, 14, -1,
                   normalFont_.get());
        addControl(L"STATIC", win32::widen(content_.maker), SS_LEFT | SS_NOPREFIX, 0, kLogoLeft + kLogoWidth + 6, 94,
                   w - (kLogoLeft + kLogoWidth + 6), 38, -1, makerFont_.get());
        addControl(L"STATIC", win32::widen(content_.version), SS_CENTER | SS_NOPREFIX, 0, 0, 134, w, 14, -1,
                   normalFont_.get());
        // Sized to its text, so the hand cursor shows only over the link.
        const std::wstring link = win32::widen(content_.linkText);
        const SIZE extent = win32::measureText(linkFont_.get(), link);
        // A text wider than the box is cut to the full width, so the left edge cannot go negative.
        // A width of 151 gives a left edge of (251 - 151) / 2 = 50.
        const int linkWidth = extent.cx < w ? extent.cx : w;
        // SS_NOTIFY is what makes a static control report clicks and take the mouse; without it
        // neither STN_CLICKED nor the hand cursor would work.
        link_ = addControl(L"STATIC", link, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, (w - linkWidth) / 2, 149,
                           linkWidth, 16, kLinkId, linkFont_.get());
        const HWND closeButton = addControl(L"BUTTON", L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, (w - 75) / 2, 166,
                                            75, 23, IDOK, normalFont_.get());
        // Makes Enter press the Close button.
        SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
        SetFocus(closeButton);
        // The size is that of the client area, with caption and frame added around it. Centring
        // comes after, as it depends on the final size.
        win32::placeWithClientSize(handle(), 0, 0, kClientWidth, kClientHeight);
        win32::centreWindow(handle(), nullptr);
    }

    bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        switch (msg) {
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORBTN:
                // A dialog hands this brush back as the direct result of the message. Being a
                // stock object, it is not deleted.
                result = reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
                return true;
            case WM_CTLCOLORSTATIC: {
                const HDC dc = reinterpret_cast<HDC>(wParam);
                SetBkColor(dc, RGB(255, 255, 255));
                // lParam is the control about to be drawn, which tells the link from the other
                // labels.
                SetTextColor(dc, reinterpret_cast<HWND>(lParam) == link_ ? kLinkColour : RGB(0, 0, 0));
                result = reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
                return true;
            }
            case WM_SETCURSOR:
                // wParam is the window under the mouse; elsewhere the default cursor handling goes
                // on.
                if (reinterpret_cast<HWND>(wParam) != link_) return false;
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                // For this message the dialog manager reads the answer from DWLP_MSGRESULT. TRUE
                // there stops further handling, which would put the arrow back.
                SetWindowLongPtrW(handle(), DWLP_MSGRESULT, TRUE);
                result = TRUE;
                return true;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                // BeginPaint also marks the area as painted; without it WM_PAINT would keep
                // coming.
                const HDC dc = BeginPaint(handle(), &ps);
                drawLogo(dc, kLogoLeft, kLogoTop);
                EndPaint(handle(), &ps);
                result = TRUE;
                return true;
            }
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK) {
                    close();
                } else if (LOWORD(wParam) == kLinkId && HIWORD(wParam) == STN_CLICKED) {
                    // A copy, so that the function object outlasts its own call even if the
                    // handler does away with the box.
                    const std::function<void()> onClick = content_.onLinkClick;
                    if (onClick) onClick();
                }
                // IDCANCEL (Escape) does nothing: the box has no Cancel button.
                result = TRUE;
                return true;
            case WM_CLOSE:
                close();
                result = TRUE;
                return true;
            default: return false;
        }
    }

    AboutContent content_;
    win32::UniqueFont normalFont_, productFont_, makerFont_, linkFont_;
    HWND link_ = nullptr;
    win32::ModalLoop* modal_ = nullptr;
};

}  // namespace

std::unique_ptr<AboutBox> createAboutBox(const AboutContent& content) {
    return std::make_unique<Win32AboutBox>(content);
}

}  // namespace platform
