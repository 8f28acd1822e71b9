// win32 backend: controlKeyHeld, copyTextToClipboard, and the list window
// (a modeless tool window with an owner-data report list view and a hint
// line under it).
#include <windows.h>
#include <commctrl.h>

#include <stdexcept>

#include "platform/ClipboardText.h"
#include "platform/Input.h"
#include "platform/Font.h"
#include "platform/ListWindow.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/FormWindow_win32.h"
#include "platform/win32/Text_win32.h"

namespace platform {

// Puts text on the clipboard, reads the Ctrl key and runs a modeless list window whose rows stay
// with the caller. The list view holds a row count and no cell text; when it paints, it asks for
// each cell, and onNotify passes the request to the ListWindowEvents given at creation. Settings
// come in through the setters, and user actions go out through the same events object. The owner
// and the events object are kept by reference and the menu by pointer, so they must outlive the
// window.
bool controlKeyHeld() { return GetKeyState(VK_CONTROL) < 0; }

// The memory is filled before the clipboard is opened, so that other programs are locked out only
// briefly. The block belongs to the system once SetClipboardData succeeds; until then the failure
// paths free it here.
void copyTextToClipboard(std::string text) {
    // Converted in one pass straight into the clipboard's memory.
    const int size = static_cast<int>(text.size());
    // MultiByteToWideChar treats a zero length as an error, so empty text skips both conversions
    // and leaves just the terminator. The count excludes the terminator: "abc" gives 3, and a
    // block of 4 wchar_t.
    const int wide = size ? MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0) : 0;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (static_cast<size_t>(wide) + 1) * sizeof(wchar_t));
    if (!memory) win32::throwLastError("Cannot put the text on the clipboard");
    if (auto* p = static_cast<wchar_t*>(GlobalLock(memory))) {
        if (wide) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, p, wide);
        p[wide] = L'\0';
        GlobalUnlock(memory);
    }
    // EmptyClipboard makes the window named here the clipboard's owner; with a null window the
    // later SetClipboardData would fail.
    if (!OpenClipboard(win32::utilityWindow())) {
        GlobalFree(memory);
        throw std::runtime_error("Cannot open clipboard");
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) {
        GlobalFree(memory);
        throw std::runtime_error("Cannot put the text on the clipboard");
    }
}

namespace {

constexpr int kListId = 100;
constexpr int kHintsId = 101;
// At 96 pixels per inch; everything grows with the display scale.
constexpr int kWidth = 420, kHeight = 360, kHintsHeight = 36, kNumberColumn = 50, kValueColumn = 110;

int scaled(int pixels) { return MulDiv(pixels, screenPixelsPerInch(), 96); }

// The system's message font, as large as the display scale makes it.
win32::UniqueFont messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return win32::UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
    return win32::makeFont(L"Tahoma", -scaled(11), false);
}

win32::UniqueFont boldVersionOf(HFONT font) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    return win32::UniqueFont(CreateFontIndirectW(&lf));
}

class Win32ListWindow final : public ListWindow, private win32::FormWindow {
public:
    Win32ListWindow(NativeWindow& owner, const std::string& caption, ListWindowEvents& events)
        : owner_(owner), events_(events) {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&init);
        create(reinterpret_cast<HWND>(owner.nativeHandle()), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               WS_EX_TOOLWINDOW, win32::widen(caption));
        SetWindowPos(handle(), nullptr, 0, 0, scaled(kWidth), scaled(kHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        win32::centreWindow(handle(), reinterpret_cast<HWND>(owner.nativeHandle()));
        layout();
    }

    void setColumns(const std::vector<std::string>& headers) override {
        for (size_t i = 0; i < headers.size(); ++i) {
            std::wstring text = win32::widen(headers[i]);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = text.data();
            column.cx = scaled(i == 0 ? kNumberColumn : kValueColumn);
            column.iSubItem = static_cast<int>(i);
            if (i < columnCount_)
                SendMessageW(list_, LVM_SETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
            else
                SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        columnCount_ = std::max(columnCount_, headers.size());
    }
    void setRowCount(size_t rows) override {
        rows_ = rows;
        SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL);
        InvalidateRect(list_, nullptr, TRUE);
        showHints();
    }
    void setSelection(const std::vector<size_t>& rows) override {
        settingSelection_ = true;
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = 0;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        for (size_t r : rows) SendMessageW(list_, LVM_SETITEMSTATE, r, reinterpret_cast<LPARAM>(&state));
        settingSelection_ = false;
    }
    void setEmptyText(const std::string& text) override {
        emptyText_ = win32::widen(text);
        showHints();
    }
    void setHints(const std::string& text) override {
        hints_ = win32::widen(text);
        showHints();
    }
    void setContextMenu(MenuItem* menu) override { contextMenu_ = menu; }
    void setCaption(const std::string& caption) override { SetWindowTextW(handle(), win32::widen(caption).c_str()); }
    void show() override {
        ShowWindow(handle(), SW_SHOWNOACTIVATE);
        SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void hide() override { ShowWindow(handle(), SW_HIDE); }
    bool visible() const override { return IsWindowVisible(handle()) != FALSE; }
    bool inFront() const override {
        if (!visible()) return false;
        RECT mine{}, other{}, overlap{};
        GetWindowRect(handle(), &mine);
        for (HWND w = GetWindow(handle(), GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
            if (IsWindowVisible(w) && GetWindowRect(w, &other) && IntersectRect(&overlap, &mine, &other)) return false;
        return true;
    }
    Rect bounds() const override {
        RECT r{};
        GetWindowRect(handle(), &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    void setBounds(const Rect& b) override {
        SetWindowPos(handle(), nullptr, b.left, b.top, b.width(), b.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Point cellScreenPosition(size_t row, size_t column) const override {
        RECT r{};
        r.top = static_cast<LONG>(column);
        r.left = LVIR_BOUNDS;
        SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        POINT p{r.left, r.top};
        ClientToScreen(list_, &p);
        return {p.x, p.y};
    }

private:
    void initialize() override {
        list_ = addControl(WC_LISTVIEWW, L"",
                           LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER, 0, 0, 0, 10, 10,
                           kListId, nullptr);
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        font_ = messageFont();
        boldFont_ = boldVersionOf(font_.get());
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        hintsLabel_ = addControl(L"STATIC", L"", SS_LEFT, 0, 0, 0, 10, 10, kHintsId, font_.get());
    }

    void layout() {
        RECT c{};
        GetClientRect(handle(), &c);
        const int hints = scaled(kHintsHeight);
        MoveWindow(list_, 0, 0, c.right, std::max<LONG>(0, c.bottom - hints), TRUE);
        MoveWindow(hintsLabel_, 4, std::max<LONG>(0, c.bottom - hints + 2), std::max<LONG>(0, c.right - 8), hints - 4,
                   TRUE);
    }

    void showHints() {
        if (!hintsLabel_) return;
        const std::wstring text = rows_ == 0 ? emptyText_ + L"\n" + hints_ : hints_;
        SetWindowTextW(hintsLabel_, text.c_str());
    }

    std::vector<size_t> selectedRows() const {
        std::vector<size_t> rows;
        // The search starts after the index passed in, so -1 begins at row 0, and a reply of -1
        // ends the loop. Rows come out in ascending order.
        for (int i = -1; (i = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
            rows.push_back(static_cast<size_t>(i));
        return rows;
    }

    // A dialog answers a notification through DWLP_MSGRESULT.
    bool answer(LRESULT value) {
        SetWindowLongPtrW(handle(), DWLP_MSGRESULT, value);
        return true;
    }

    bool onNotify(NMHDR* header, INT_PTR& result) {
        if (header->idFrom != kListId) return false;
        switch (header->code) {
            case NM_CUSTOMDRAW: {
                auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
                result = TRUE;
                if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return answer(CDRF_NOTIFYITEMDRAW);
                if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                    events_.isRowMarked(static_cast<size_t>(draw->nmcd.dwItemSpec))) {
                    SelectObject(draw->nmcd.hdc, boldFont_.get());
                    return answer(CDRF_NEWFONT);
                }
                return answer(CDRF_DODEFAULT);
            }
            case LVN_GETDISPINFOW: {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
                if (info->item.mask & LVIF_TEXT) {
                    cellBuffer_ = win32::widen(events_.cellText(info->item.iItem, info->item.iSubItem));
                    info->item.pszText = cellBuffer_.data();
                }
                return true;
            }
            case LVN_ITEMCHANGED:
            case LVN_ODSTATECHANGED:
                if (!settingSelection_) events_.onSelectionChanged(selectedRows());
                return true;
            case LVN_KEYDOWN: {
                const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
                if (key == VK_DELETE) events_.onDeleteKey();
                if (key == 'A' && GetKeyState(VK_CONTROL) < 0) events_.onSelectAll();
                return true;
            }
            case NM_RCLICK:
                if (contextMenu_) popupMenu(owner_, *contextMenu_, cursorScreenPosition());
                return true;
            case NM_DBLCLK: {
                auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
                if (item->iItem >= 0) events_.onCellDoubleClick(item->iItem, item->iSubItem);
                return true;
            }
            default:
                return false;
        }
    }

    bool onMessage(UINT msg, WPARAM, LPARAM lParam, INT_PTR& result) override {
        switch (msg) {
            case WM_SIZE:
                layout();
                return true;
            case WM_EXITSIZEMOVE:
                events_.onPlacementChanged(bounds());
                return true;
            case WM_CLOSE:
                hide();
                return true;
            case WM_NOTIFY:
                result = 0;
                return onNotify(reinterpret_cast<NMHDR*>(lParam), result);
            default:
                return false;
        }
    }

    NativeWindow& owner_;
    ListWindowEvents& events_;
    MenuItem* contextMenu_ = nullptr;
    HWND list_ = nullptr;
    HWND hintsLabel_ = nullptr;
    // The controls keep using them until the base destroys the window, just
    // after; nothing paints in between.
    win32::UniqueFont font_, boldFont_;
    size_t columnCount_ = 0;
    size_t rows_ = 0;
    bool settingSelection_ = false;
    std::wstring emptyText_, hints_, cellBuffer_;
};

}  // namespace

std::unique_ptr<ListWindow> createListWindow(NativeWindow& owner, const std::string& caption, ListWindowEvents& events) {
    return std::make_unique<Win32ListWindow>(owner, caption, events);
}

}  // namespace platform
