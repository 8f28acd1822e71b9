// The small windows and the pop-up menu, played from a timer inside their
// modal runs as the user would.
#include "platform/Forms.h"
#include "platform/Menu.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "backend_support.h"

using namespace platform;

namespace {

// Runs step once on the GUI thread as soon as it returns true.
std::unique_ptr<Timer> playUser(std::function<bool()> step) {
    // The flag is shared, so copies of the callback agree on whether the step is finished. It is
    // set only after step returns: a step that opens a modal loop of its own is entered again by
    // later ticks and has to guard itself. The caller keeps the returned timer for the whole modal
    // run.
    auto done = std::make_shared<bool>(false);
    return createTimer(50, [step = std::move(step), done] {
        if (!*done) *done = step();
    });
}

SIZE clientSizeOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

TEST(ValueEditor, EnterGivesTheTextEscapeGivesNothingOtherKeysDoNotClose) {
    struct Case {
        WPARAM key;
        std::optional<std::string> result;
    } cases[] = {{VK_RETURN, "12,5"}, {VK_ESCAPE, std::nullopt}};
    for (const Case& c : cases) {
        RECT placed{};
        // 99 is neither of the expected values, so 0 and 4 can only come from the EM_GETSEL
        // answer.
        DWORD selStart = 99, selEnd = 99;
        auto user = playUser([&] {
            // No focus yet means that the editor is not up; the step tries again at the next tick.
            HWND edit = GetFocus();
            if (!edit) return false;
            GetWindowRect(GetAncestor(edit, GA_ROOT), &placed);
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
            SetWindowTextW(edit, L"12,5");
            // Posted messages are taken in order, so Tab and the close request arrive before the
            // key of the case. The editor has to survive both for that key to decide the result.
            PostMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
            PostMessageW(GetAncestor(edit, GA_ROOT), WM_CLOSE, 0, 0);
            PostMessageW(edit, WM_KEYDOWN, c.key, 0);
            return true;
        });
        EXPECT_EQ(runValueEditor(Point{300, 200}, "1235"), c.result);
        EXPECT_EQ(placed.left, 300);
        EXPECT_EQ(placed.top, 200);
        EXPECT_EQ(placed.right - placed.left, 121);
        EXPECT_EQ(placed.bottom - placed.top, 21);
        // 0 to 4 covers all four characters of "1235": the text starts out selected, so typing
        // replaces it.
        EXPECT_EQ(selStart, 0u);
        EXPECT_EQ(selEnd, 4u);
    }
}

TEST(AxisProperties, OkWritesTheTextsBackCancelKeepsThem) {
    struct Case {
        bool pressEnter;  // Enter reaches the default button; otherwise Cancel is clicked
        bool accepted;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        std::string symbol = "x", unit = "mm";
        SIZE client{};
        auto user = playUser([&] {
            // #32770 is the window class of the system's dialogs. The title tells this one from
            // others, and an invisible dialog is not ready for input.
            HWND dialog = FindWindowW(L"#32770", L"Axis properties");
            if (!dialog || !IsWindowVisible(dialog)) return false;
            client = clientSizeOf(dialog);
            HWND symbolEdit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
            // The search goes on behind the first edit, so the symbol's field must come before the
            // unit's among the dialog's children.
            HWND unitEdit = FindWindowExW(dialog, symbolEdit, L"Edit", nullptr);
            SetWindowTextW(symbolEdit, L"\u03C4");
            SetWindowTextW(unitEdit, L"s");
            // Enter is posted so that it passes through the modal loop, where dialog keys are
            // handled. Sent directly, it would reach only the focused control.
            if (c.pressEnter) PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            else SendMessageW(FindWindowExW(dialog, nullptr, L"Button", L"Cancel"), BM_CLICK, 0, 0);
            return true;
        });
        EXPECT_EQ(runAxisPropertiesDialog(symbol, unit, {}), c.accepted);
        EXPECT_EQ(client.cx, 169);
        EXPECT_EQ(client.cy, 97);
        // The tau typed as UTF-16 comes back as the two UTF-8 bytes CF 84. After Cancel both
        // strings still hold what they held before.
        EXPECT_EQ(symbol, c.accepted ? "\xCF\x84" : "x");
        EXPECT_EQ(unit, c.accepted ? "s" : "mm");
    }
}

TEST(AxisProperties, ARefusedOkShowsItsBoxAndKeepsTheDialogOpen) {
    std::string symbol = "x", unit = "mm";
    // An empty answer accepts the texts; any other is shown as the reason of the refusal.
    const AxisTextsRefusal refusal = [](const std::string& s, const std::string&) {
        return s == "\xCF\x84" ? std::string("No tau here.") : std::string();
    };
    // 0 before the first OK, 1 while its box is open, 2 once the box is closed. SendMessageW does
    // not return while the box is up, yet the timer goes on firing; without state 1 such a tick
    // would go on to the second OK too early.
    int step = 0;
    std::wstring boxText;
    auto user = playUser([&] {
        HWND dialog = FindWindowW(L"#32770", L"Axis properties");
        if (!dialog || !IsWindowVisible(dialog)) return false;
        HWND symbolEdit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
        if (step == 0) {  // OK with a text that is refused
            step = 1;  // the box is open: this timer fires inside its loop too
            SetWindowTextW(symbolEdit, L"\u03C4");
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // returns when the box has been closed
            step = 2;
            // Leaves the step unfinished, so that a later tick can press OK again.
            return false;
        }
        if (step == 1) return false;
        SetWindowTextW(symbolEdit, L"t");  // the dialog is still there: OK again
        SendMessageW(FindWindowExW(dialog, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
        return true;
    });
    auto closeBox = playUser([&] {  // the box runs its own loop; this timer still fires
        HWND box = GetActiveWindow();
        // Until the box has come up, the active window is the dialog itself or none at all, and
        // both mean waiting.
        if (!box || box == FindWindowW(L"#32770", L"Axis properties")) return false;
        // A static control without text, such as one showing an icon, is passed over; the first
        // one with text holds the message.
        HWND label = FindWindowExW(box, nullptr, L"Static", nullptr);
        while (label && GetWindowTextLengthW(label) == 0) label = FindWindowExW(box, label, L"Static", nullptr);
        if (!label) return false;
        // One character more makes room for the terminating null that GetWindowTextW writes. The
        // second resize cuts the string to the characters copied, so the null does not take part
        // in the comparison.
        boxText.resize(static_cast<size_t>(GetWindowTextLengthW(label)) + 1);
        boxText.resize(static_cast<size_t>(GetWindowTextW(label, boxText.data(), static_cast<int>(boxText.size()))));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_TRUE(runAxisPropertiesDialog(symbol, unit, refusal));
    EXPECT_EQ(boxText, L"No tau here.");
    EXPECT_EQ(step, 2) << "the second OK went to the same dialog";
    EXPECT_EQ(symbol, "t");
    EXPECT_EQ(unit, "mm");
}

TEST(AboutBox, ATimerClosesItAlsoDuringAModalRun) {
    bool linkClicked = false;
    auto box = createAboutBox({"Velmora", "by", "Quintaloo", "v1.1", "quintaloo.example", [&] { linkClicked = true; }});
    box->show();
    EXPECT_TRUE(box->visible());
    HWND window = FindWindowW(L"#32770", L"About");
    ASSERT_TRUE(window);
    EXPECT_EQ(clientSizeOf(window).cx, 251);
    EXPECT_EQ(clientSizeOf(window).cy, 193);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

    auto link = playUser([&] {
        // Plays what a static control reports to its parent when clicked. The step ends after one
        // try even without a label; the check of linkClicked then fails.
        HWND label = FindWindowExW(window, nullptr, L"Static", L"quintaloo.example");
        if (label) SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
                                reinterpret_cast<LPARAM>(label));
        return true;
    });
    // Due at 300 against 50 for the link step, so the click comes first.
    auto splash = createTimer(300, [&] { box->close(); });
    box->showModal();  // returns only because the timer closed it
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(linkClicked);
}

TEST(PopupMenu, ShowsTheCurrentTreeAndClicksTheChosenItemAfterwards) {
    backend_test::RecordingEvents events;
    auto owner = createNativeWindow("VelmoraBackendMenuOwner", "Velmora test", events);
    MenuItem menu;
    menu.add("&Hidden").visible = false;
    int secondClicks = 0;
    bool menuGoneWhenClicked = false;
    // The reference is still used after more items are added, so add must leave earlier items
    // where they are.
    MenuItem& second = menu.add("&Second", [&] {
        ++secondClicks;
        // #32768 is the system's class for pop-up menus. A window that still exists but is hidden
        // counts as gone too.
        menuGoneWhenClicked = FindWindowW(L"#32768", nullptr) == nullptr || !IsWindowVisible(FindWindowW(L"#32768", nullptr));
    });
    second.autoCheck = true;
    menu.add("-");
    menu.add("&Third").enabled = false;
    menu.add("Sub").add("Inner");

    int count = -1;
    UINT thirdState = 0, secondState = 0;
    auto user = playUser([&] {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return false;
        HMENU native = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        count = GetMenuItemCount(native);
        // Positions count only the items shown: 0 is Second, 1 the separator, 2 Third and 3 Sub.
        secondState = GetMenuState(native, 0, MF_BYPOSITION);
        thirdState = GetMenuState(native, 2, MF_BYPOSITION);
        // Down highlights the first item, Second, and Enter chooses it. Both are posted for the
        // menu's own loop to take.
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    });
    popupMenu(*owner, menu, Point{400, 300});
    EXPECT_EQ(count, 4);  // the hidden item is left out
    // This state was taken while the menu was open. The check mark appears only with the click,
    // through autoCheck.
    EXPECT_FALSE(secondState & MF_CHECKED);
    EXPECT_TRUE(thirdState & MF_GRAYED);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_TRUE(second.checked);
    EXPECT_TRUE(menuGoneWhenClicked);
}
