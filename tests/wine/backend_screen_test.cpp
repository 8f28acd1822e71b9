// Monitors, screen capture and the main window on the virtual desktop.
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "backend_support.h"

using namespace platform;
using backend_test::allPixels;
using backend_test::fill;
using backend_test::pumpUntil;
using backend_test::RecordingEvents;

// Windows puts the top left corner of the primary monitor at 0, 0, and the two system metrics give
// the size of that monitor alone. Other monitors need only have an area.
TEST(Screen, MonitorsIncludeThePrimaryAtTheOrigin) {
    const std::vector<Rect> list = monitors();
    ASSERT_FALSE(list.empty());
    bool primary = false;
    for (const Rect& m : list) {
        EXPECT_GT(m.width(), 0);
        EXPECT_GT(m.height(), 0);
        if (m.left == 0 && m.top == 0) {
            primary = true;
            EXPECT_EQ(m.width(), GetSystemMetrics(SM_CXSCREEN));
            EXPECT_EQ(m.height(), GetSystemMetrics(SM_CYSCREEN));
        }
    }
    EXPECT_TRUE(primary);
}

TEST(Screen, CopyReadsTheColourOfAKnownWindow) {
    // COLORREF keeps red in the lowest byte, so this value is 0x569A12, while the bitmap is
    // expected to hold 0x129A56. Three different channels make a swap of red and blue show.
    constexpr COLORREF kColour = RGB(0x12, 0x9A, 0x56);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(kColour);
    wc.lpszClassName = L"VelmoraCaptureTarget";
    ASSERT_TRUE(RegisterClassW(&wc));
    // A popup without a frame is background all over, and topmost keeps other windows from
    // covering it.
    HWND target = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 130,
                                  90, 80, 50, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(target);
    UpdateWindow(target);

    Bitmap copy(80, 50);
    // The window may reach the screen some time after it is made, so the copy is repeated while
    // messages are handled.
    const bool seen = pumpUntil([&] {
        copyScreen(Rect::withSize(130, 90, 80, 50), copy);
        return allPixels(copy, 0x129A56);
    });
    EXPECT_TRUE(seen) << "first pixel " << std::hex << (copy.at(0, 0) & 0xFFFFFF);
    // A copy into memory not cleared first holds every pixel as well.
    const Bitmap fresh = copyOfScreen(Rect::withSize(130, 90, 80, 50));
    EXPECT_EQ(fresh.width(), 80);
    EXPECT_TRUE(allPixels(fresh, 0x129A56));

    // One pixel more to the left and above lies outside the window.
    Bitmap wider(81, 51);
    copyScreen(Rect::withSize(129, 89, 81, 51), wider);
    // The copy starts at 129, 89, so its last pixel is screen pixel 209, 139, which is also the
    // last one of the window.
    EXPECT_EQ(wider.at(80, 50) & 0xFFFFFF, 0x129A56u);
    EXPECT_NE(wider.at(0, 0) & 0xFFFFFF, 0x129A56u);

    // A window class can be unregistered only after its last window is gone.
    DestroyWindow(target);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    DeleteObject(wc.hbrBackground);
}

class NativeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = createNativeWindow("VelmoraBackendTestWindow", "Velmora test", events);
        events.window = window.get();
    }
    // Declared before the window, so it is destroyed after it: the window still has its events
    // object while it goes.
    RecordingEvents events;
    std::unique_ptr<NativeWindow> window;
};

TEST_F(NativeWindowTest, IsFoundByClassAndHandsTheLatestCopyDataToTheMainLoopByteForByte) {
    const auto found = findWindowByClass("VelmoraBackendTestWindow");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, window->nativeHandle());
    EXPECT_FALSE(findWindowByClass("VelmoraNoSuchWindowClass"));

    // A path in UTF-16 bytes with its final null. The zero bytes in between would cut it short if
    // it were handled as a C string.
    const std::vector<uint8_t> path = {'C', 0, ':', 0, '\\', 0, 0, 0};
    struct Case {
        std::vector<uint8_t> first, latest;
    };
    // The empty block is sent once first and once last: when it is the latest it has to replace
    // the path like any other, not be passed over.
    for (const Case& c : {Case{{}, path}, Case{path, {}}}) {
        events.copies.clear();
        EXPECT_TRUE(sendCopyData(*found, c.first));
        EXPECT_TRUE(sendCopyData(*found, c.latest));
        pumpUntil([] { return false; }, 100);  // a nested loop, as a dialog's: it delivers nothing
        EXPECT_TRUE(events.copies.empty());
        // The quit is posted beforehand so that runMessageLoop returns by itself, after handing
        // over the one copy that is kept.
        PostQuitMessage(0);
        runMessageLoop();
        ASSERT_EQ(events.copies.size(), 1u);
        EXPECT_EQ(events.copies[0], c.latest);
    }
}

TEST_F(NativeWindowTest, BorderChangesKeepTheOuterBounds) {
    const Rect outer = Rect::withSize(50, 60, 400, 300);
    window->setBounds(outer);
    EXPECT_EQ(window->bounds(), outer);
    EXPECT_EQ(window->borderStyle(), BorderStyle::Sizeable);
    const Size framed = window->clientSize();
    EXPECT_LT(framed.width, 400);
    EXPECT_LT(framed.height, 300);

    window->setBorderStyle(BorderStyle::None);
    EXPECT_EQ(window->borderStyle(), BorderStyle::None);
    EXPECT_EQ(window->bounds(), outer);
    // Without a border the client area fills the outer bounds. Its origin is then 50, 60, which
    // takes client point 5, 7 to 55, 67.
    EXPECT_EQ(window->clientSize(), (Size{400, 300}));
    EXPECT_EQ(window->clientToScreen(Point{5, 7}), (Point{55, 67}));

    window->setBorderStyle(BorderStyle::Sizeable);
    EXPECT_EQ(window->bounds(), outer);
    // Going back must restore the first client size, so repeated changes do not make the window
    // grow or shrink.
    EXPECT_EQ(window->clientSize(), framed);
}

TEST_F(NativeWindowTest, PresentedFrameCoversTheClientArea) {
    // With no border the client area has exactly the size of the frame, so the screen rectangle
    // below holds frame pixels only.
    window->setBorderStyle(BorderStyle::None);
    window->setBounds(Rect::withSize(220, 160, 120, 90));
    Bitmap frame(120, 90);
    fill(frame, 0x3366CC);
    events.frame = &frame;
    window->show();
    EXPECT_TRUE(window->visible());
    window->present(frame);

    Bitmap seen(120, 90);
    // What was presented may appear on the screen a little later, so the copy is tried again until
    // it matches.
    const bool shown = pumpUntil([&] {
        copyScreen(Rect::withSize(220, 160, 120, 90), seen);
        return allPixels(seen, 0x3366CC);
    });
    EXPECT_TRUE(shown) << "first pixel " << std::hex << (seen.at(0, 0) & 0xFFFFFF);
    window->hide();
    EXPECT_FALSE(window->visible());
}

TEST_F(NativeWindowTest, CloseIsAskedAndOnlyAnAllowedCloseEndsTheLoop) {
    const HWND hwnd = reinterpret_cast<HWND>(window->nativeHandle());
    window->close();
    // The events object was asked and did not allow it, so the window is still there.
    EXPECT_EQ(events.closeRequests, 1);
    EXPECT_TRUE(IsWindow(hwnd));

    events.allowClose = true;
    window->close();
    // A refusal is not remembered: the second close asks anew.
    EXPECT_EQ(events.closeRequests, 2);
    EXPECT_FALSE(IsWindow(hwnd));
    runMessageLoop();  // returns: the destruction posted the quit
}
